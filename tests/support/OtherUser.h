#pragma once
// A second local account for the length of a test (made with useradd, removed
// with userdel: tests run as root), to show what another user of the machine
// can reach. Where the account cannot be made the test skips with the reason.

#include <QString>

#include <sys/types.h>

namespace pellor::test {

class OtherUser
{
public:
    OtherUser();
    ~OtherUser();
    OtherUser(const OtherUser &) = delete;
    OtherUser &operator=(const OtherUser &) = delete;

    bool made() const { return m_made; }
    QString whyNot() const { return m_whyNot; }

    // Whether the other user can open the file for reading, or list the folder.
    bool canRead(const QString &path) const;

    // Lets every user pass through the test's own private root down to and
    // into `folder` (the test environment's folders are the test's alone), so
    // that only the modes the program sets below it stand in the other's way.
    static void openTheWayTo(const QString &folder);

private:
    QString m_name;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    bool m_made = false;
    QString m_whyNot;
};

} // namespace pellor::test

// Skips the test when the second account could not be made.
#define PELLOR_REQUIRE_OTHER_USER(user)                                                                                \
    if (!(user).made())                                                                                                \
    GTEST_SKIP() << "cannot make a second user: " << (user).whyNot().toStdString()

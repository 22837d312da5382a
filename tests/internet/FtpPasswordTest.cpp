// Base64 of stored passwords and their per-user protection.

#include "internet/FtpPassword.h"
#include "platform/protect/UserProtection.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pellor::internet;

TEST(Base64, EncodesAndWraps)
{
    const struct { QByteArray in; int wrap; QString out; } cases[] = {
        {"abc", 0, "YWJj"},
        {"ab", 0, "YWI="},
        {"a", 0, "YQ=="},
        {"", 0, ""},
        {"abcdefgh", 4, "YWJj\r\nZGVm\r\nZ2g="},
        {"abc", 3, "YWJ\r\nj"},
        {"abc", 4, "YWJj"}, // a last line exactly as long as the wrap gets no line end
        {QByteArray("\xff\x00\x80", 3), 0, "/wCA"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EncodeBase64(c.in, c.wrap), c.out) << c.in.toHex().constData() << " wrap " << c.wrap;
}

TEST(Base64, DecodesAndRefuses)
{
    const struct { QString in; QByteArray out; } cases[] = {
        {"YWJj", "abc"},
        {"YW Jj", "abc"},
        {"YWJj\r\n", "abc"},
        {"YWI=", "ab"},
        {"YQ==", "a"},
        {"/wCA", QByteArray("\xff\x00\x80", 3)},
        {"YWJ", ""},      // length 3
        {"YW*j", ""},     // outside the alphabet
        {"YW\tJj", ""},   // a tab is not skipped
        {"", ""},
        {" \r\n", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeBase64(c.in), c.out) << c.in.toStdString();
}

TEST(StoredPassword, IsProtectedForThisUserAndPlainFormsStillRead)
{
    const QString stored = ProtectPassword("s3cr\u00e9t \u20ac");
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_FALSE(DecodeBase64(stored).contains("s3cr")); // never the clear text
    EXPECT_FALSE(stored.contains('\n'));
    EXPECT_EQ(UnprotectPassword(stored), "s3cr\u00e9t \u20ac");
    EXPECT_NE(ProtectPassword("same"), ProtectPassword("same")); // a fresh nonce each time

    // The key is the user's alone.
    const QFileInfo key(pellor::platform::UserKeyFile());
    EXPECT_EQ(key.size(), 32);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(key.absoluteFilePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(key.absolutePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // The plain form: the Base64 of the password itself.
    EXPECT_EQ(UnprotectPassword(EncodeBase64("hunter2")), "hunter2");
    EXPECT_EQ(UnprotectPassword(""), "");
    EXPECT_EQ(UnprotectPassword("not*base64"), "");

    // A block sealed with another key (another user, another machine) is no
    // block this user can open: its bytes are taken as the plain form, so the
    // login fails rather than the program.
    QFile::remove(key.absoluteFilePath());
    const QString other = ProtectPassword("theirs");
    QFile::remove(key.absoluteFilePath());
    EXPECT_NE(UnprotectPassword(other), "theirs");
    EXPECT_EQ(UnprotectPassword(other), AnsiText(DecodeBase64(other)));
}

#pragma once
// An exclusive lock between processes of one machine, held on a lock file
// beside what it guards.
//
// Offers: taking the lock at once or within a wait, and giving it back when
// the object goes. The kernel drops the lock when its holder dies, so there
// is never a stale lock to detect or clean up, and taking it writes nothing
// to disk (start-up takes two of these and must not wait on the disk).
// Does not offer: shared locks, recursion (a second FileLock on the same file
// in one process is refused like another process), locks across machines.
// The lock file stays on disk after use: removing it would let two processes
// lock two different files of one name.

#include <QString>

namespace pellor::platform {

class FileLock
{
public:
    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock, trying for up to waitMs milliseconds; true when held.
    bool tryLock(int waitMs = 0);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    // After a failed tryLock: true when another holder has it, false when
    // the lock file itself could not be opened or made.
    bool heldElsewhere() const { return m_heldElsewhere; }
    QString path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_heldElsewhere = false;
};

} // namespace pellor::platform

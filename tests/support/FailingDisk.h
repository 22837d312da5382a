#pragma once
// A disk with a bad spot, for the test's own use: a tiny file system in user
// space (FUSE, mounted by the test: tests run as root) that holds one file
// whose bytes count 0, 1, 2, ... (mod 256), except that every read touching
// the bad range fails with an I/O error, as a failing disk does. Where the
// mount is refused the test skips with the reason.
//
// A child process serves it, not a thread: a test process that dies while it
// reads the disk still gets its last requests answered, and the child then
// unmounts the disk and ends, so nothing is left waiting.

#include <QString>
#include <QtGlobal>

#include <sys/types.h>

namespace pellor::test {

class FailingDisk
{
public:
    // Mounts the file system at a fresh folder named `name`; its one file
    // has `size` bytes, and the bytes at offsets badFrom..badFrom+badLength-1
    // cannot be read.
    FailingDisk(const QString &name, qint64 size, qint64 badFrom, qint64 badLength);
    ~FailingDisk();
    FailingDisk(const FailingDisk &) = delete;
    FailingDisk &operator=(const FailingDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString whyNot() const { return m_whyNot; }
    // The one file.
    QString file() const { return m_root + QStringLiteral("/disk.bin"); }
    // The byte the file holds at `offset` (when it can be read).
    static char byteAt(qint64 offset) { return char(offset & 0xFF); }

private:
    QString m_root;
    int m_life = -1; // closing it (or dying) tells the child to stop
    pid_t m_child = -1;
    bool m_mounted = false;
    QString m_whyNot;
};

} // namespace pellor::test

// Skips the test when the disk could not be mounted.
#define PELLOR_REQUIRE_FAILING_DISK(disk)                                                                              \
    if (!(disk).mounted())                                                                                             \
    GTEST_SKIP() << "cannot mount a file system in user space: " << (disk).whyNot().toStdString()

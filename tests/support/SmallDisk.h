#pragma once
// A small file system of the test's own (tmpfs, mounted by the test: tests
// run as root), to show what a write does on a really full disk. Where the
// mount is refused the test skips with the reason.

#include <QByteArray>
#include <QString>

namespace pellor::test {

class SmallDisk
{
public:
    // Mounts a file system of `kilobytes` at a fresh folder named `name`.
    explicit SmallDisk(const QString &name, int kilobytes = 256);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString whyNot() const { return m_whyNot; }
    QString path() const { return m_path; }

    // Fills the disk until it takes no more byte, then frees `spare` bytes
    // again; free() gives back everything fill took.
    void fill(qint64 spare = 0);
    void free();
    // Mounts it again read-only (or writable); false when refused.
    bool setReadOnly(bool readOnly);

    // Writes a sparse file of `size` bytes at `name` on the disk, holding
    // only `data` at `offset`: the rest is holes that take no room. Returns
    // its path, or an empty string when it could not be made.
    QString sparseFile(const QString &name, qint64 size, qint64 offset, const QByteArray &data) const;

private:
    QString m_path;
    bool m_mounted = false;
    QString m_whyNot;
};

} // namespace pellor::test

// Skips the test when the disk could not be mounted.
#define PELLOR_REQUIRE_SMALL_DISK(disk)                                                                                \
    if (!(disk).mounted())                                                                                             \
    GTEST_SKIP() << "cannot mount a small file system: " << (disk).whyNot().toStdString()

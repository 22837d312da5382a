// The one whole-file writer on a really full disk: every failure keeps the
// old file byte for byte and leaves no temporary file behind.

#include "platform/savefile/SaveFile.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using pellor::platform::WriteAllChecked;
using pellor::platform::WriteWholeFile;
using pellor::test::SmallDisk;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST(WholeFileWriter, AFullDiskKeepsTheOldFile)
{
    struct Case
    {
        const char *name;
        qint64 spare;     // bytes left free on the disk
        qsizetype length; // of the new text
    };
    // Small files are the dangerous ones: they fit the writer's buffer, so a
    // buffered write "succeeds" and only the flush at the end fails.
    const Case cases[] = {
        {"nothing free, small file", 0, 100},
        {"nothing free, larger than a buffer", 0, 40000},
        {"8 KB free, file larger than that", 8192, 12000},
    };
    SmallDisk disk(QStringLiteral("full"));
    PELLOR_REQUIRE_SMALL_DISK(disk);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = disk.path() + QStringLiteral("/doc.txt");
        const QByteArray old("the old text\r\n");
        ASSERT_TRUE(WriteWholeFile(path, old));
        disk.fill(c.spare);
        QString error;
        EXPECT_FALSE(WriteWholeFile(path, QByteArray(c.length, 'n'), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readAll(path), old);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files).size(), 1) << "a temporary file was left";
        disk.free();
        EXPECT_TRUE(WriteWholeFile(path, "fits again"));
        EXPECT_EQ(readAll(path), "fits again");
    }
}

TEST(WholeFileWriter, EveryWriteToAFailingDeviceIsSeen)
{
    // /dev/full fails every write with "no space left": whether the device
    // was opened buffered or not, the failure is reported, never success.
    for (const QIODevice::OpenMode mode : {QIODevice::OpenMode(QIODevice::WriteOnly), QIODevice::WriteOnly | QIODevice::Unbuffered}) {
        QFile device(QStringLiteral("/dev/full"));
        if (!device.open(mode))
            GTEST_SKIP() << "no /dev/full here";
        QString error;
        EXPECT_FALSE(WriteAllChecked(device, QByteArray(100, 'x'), &error)) << int(mode);
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(WholeFileWriter, ABlockThatCannotBeReadKeepsTheOldFile)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString dir = temp.path();
    const QString path = dir + QStringLiteral("/doc.bin");
    ASSERT_TRUE(WriteWholeFile(path, "old"));
    int calls = 0;
    QString error;
    // The second block cannot be read: what was written of the first must
    // not replace the file.
    EXPECT_FALSE(pellor::platform::WriteWholeFileInBlocks(
        path,
        [&](QString *failure) {
            if (++calls == 2)
                *failure = QStringLiteral("Input/output error");
            return calls == 1 ? QByteArray(4096, 'n') : QByteArray();
        },
        &error));
    EXPECT_EQ(error, "Input/output error");
    EXPECT_EQ(readAll(path), "old");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 1) << "a temporary file was left";
}

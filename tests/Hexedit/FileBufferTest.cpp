// The file's bytes: reading them safely, edits kept apart, the whole-file save, the search.
#include "Code/Hexedit/FileBuffer.h"
#include "tests/Hexedit/BinFixture.h"

#include "tests/support/FailingDisk.h"
#include "tests/support/SmallDisk.h"

#include <cerrno>
#include <cstring>

using veltobin::FileBuffer;
using namespace veltobin::test;

namespace {

QString folder(const char *name)
{
    return pellor::test::TestEnvironment::instance()->makeDir(QString::fromLatin1(name));
}

} // namespace

TEST(FileBuffer, LoadingRefusesEmptyAndMissingFilesAndKeepsWhatItHeld)
{
    const QString dir = folder("load");
    writeBytes(dir + "/a.bin", "abc");
    writeBytes(dir + "/empty.bin", "");
    FileBuffer buffer;
    ASSERT_EQ(buffer.load(dir + "/a.bin"), "");
    buffer.set(2, 'X');
    EXPECT_EQ(buffer.load(dir + "/empty.bin"), FileBuffer::kEmptyFile);
    EXPECT_FALSE(buffer.load(dir + "/missing.bin").isEmpty());
    EXPECT_EQ(buffer.size(), 3);
    EXPECT_EQ(buffer.bytes(1, 10), "aXc");
}

TEST(FileBuffer, EditsShowThroughEveryReadAndASetBackByteIsNoEdit)
{
    const QString dir = folder("edits");
    writeBytes(dir + "/a.bin", counting(100));
    FileBuffer buffer;
    ASSERT_EQ(buffer.load(dir + "/a.bin"), "");
    buffer.set(50, 0xEE);
    buffer.set(0, 1);    // outside the file: ignored
    buffer.set(101, 1);
    EXPECT_EQ(buffer.at(50), 0xEE);
    EXPECT_EQ(buffer.bytes(49, 3), QByteArray("\x30\xEE\x32"));
    EXPECT_EQ(buffer.bytes(99, 10).size(), 2);
    EXPECT_EQ(buffer.editCount(), 1);
    buffer.set(50, 49);
    EXPECT_EQ(buffer.editCount(), 0);
    EXPECT_EQ(readBytes(dir + "/a.bin"), counting(100)); // the file itself is never touched
}

TEST(FileBuffer, SavingReplacesTheFileWholeAndHoldsTheSavedBytes)
{
    const QString dir = folder("save");
    writeBytes(dir + "/a.bin", counting(100));
    FileBuffer buffer;
    ASSERT_EQ(buffer.load(dir + "/a.bin"), "");
    buffer.set(1, 0xFF);
    ASSERT_EQ(buffer.save(dir + "/a.bin"), "");
    QByteArray expected = counting(100);
    expected[0] = char(0xFF);
    EXPECT_EQ(readBytes(dir + "/a.bin"), expected);
    EXPECT_EQ(buffer.editCount(), 0);
    EXPECT_EQ(buffer.at(1), 0xFF);
}

TEST(FileBuffer, AFileCutShortByAnotherProgramHasItsLostBytesUnreadableAndIsNotSaved)
{
    const QString dir = folder("cut");
    writeBytes(dir + "/a.bin", QByteArray(3 * 4096 + 10, 'a'));
    FileBuffer buffer;
    ASSERT_EQ(buffer.load(dir + "/a.bin"), "");
    buffer.set(3 * 4096 + 5, 'E');
    buffer.set(20, 'E');
    QFile other(dir + "/a.bin");
    ASSERT_TRUE(other.resize(100));

    EXPECT_TRUE(buffer.truncatedOnDisk());
    bool readable = false;
    EXPECT_EQ(buffer.at(50, &readable), 'a');
    EXPECT_TRUE(readable);
    EXPECT_EQ(buffer.at(3 * 4096, &readable), 0);
    EXPECT_FALSE(readable);
    EXPECT_EQ(buffer.at(3 * 4096 + 5, &readable), 'E'); // an edit is the user's, whatever the file says
    EXPECT_TRUE(readable);

    QBitArray lost;
    QString failure;
    const QByteArray tail = buffer.bytes(90, 20000, &lost, &failure);
    EXPECT_EQ(tail.size(), 3 * 4096 + 10 - 89);
    EXPECT_EQ(tail.left(11), QByteArray(11, 'a'));
    EXPECT_EQ(lost.count(true), tail.size() - 11 - 1);
    EXPECT_FALSE(lost.testBit(10));
    EXPECT_TRUE(lost.testBit(11));
    EXPECT_FALSE(lost.testBit(3 * 4096 + 5 - 90));
    EXPECT_EQ(tail.at(3 * 4096 + 5 - 90), 'E');
    EXPECT_TRUE(failure.contains("cut this file short")) << failure.toStdString();

    // The search finds what lies before the cut, then stops at it and says why.
    qint64 from = 1;
    EXPECT_EQ(buffer.find("E", from, qint64(1) << 40), 20);
    from = 21;
    failure.clear();
    EXPECT_EQ(buffer.find("E", from, qint64(1) << 40, nullptr, &failure), FileBuffer::kUnreadable);
    EXPECT_EQ(from, 101);
    EXPECT_TRUE(failure.contains("cut this file short"));

    EXPECT_EQ(buffer.save(dir + "/b.bin"), FileBuffer::kTruncated);
    EXPECT_FALSE(QFile::exists(dir + "/b.bin"));
    EXPECT_EQ(buffer.editCount(), 2);
}

TEST(FileBuffer, HolesOfASparseFileOnAFullDiskReadAsTheZerosTheyHold)
{
    // A mapped hole on a full memory disk cannot be given a page: touching
    // it would end the program. Read through the descriptor it is zeros.
    pellor::test::SmallDisk disk(QStringLiteral("holes"), 1024);
    PELLOR_REQUIRE_SMALL_DISK(disk);
    const qint64 size = qint64(64) << 20;
    const QString sparse = disk.sparseFile("sparse.bin", size, size - 4, "tail");
    ASSERT_FALSE(sparse.isEmpty());
    FileBuffer buffer;
    ASSERT_EQ(buffer.load(sparse), "");
    disk.fill();

    QBitArray lost;
    QString failure;
    EXPECT_EQ(buffer.bytes(size / 2, 512, &lost, &failure), QByteArray(512, '\0'));
    EXPECT_EQ(lost.count(true), 0);
    EXPECT_EQ(failure, "");
    buffer.set(size / 2, 'x');
    EXPECT_EQ(buffer.at(size / 2), 'x');
    qint64 from = 1;
    EXPECT_EQ(buffer.find("tail", from, qint64(1) << 40, nullptr, &failure), size - 3);
}

TEST(FileBuffer, APageAFailingDiskCannotReadIsUnreadableAndTheRestReadsOn)
{
    constexpr qint64 size = 256 * 1024, bad = 128 * 1024; // one page at 128 KiB fails
    pellor::test::FailingDisk disk(QStringLiteral("failing"), size, bad, 4096);
    PELLOR_REQUIRE_FAILING_DISK(disk);
    FileBuffer buffer;
    ASSERT_EQ(buffer.load(disk.file()), "");
    buffer.set(bad + 100, 'E'); // a byte on the bad page, as the user typed it

    QBitArray lost;
    QString failure;
    const QByteArray around = buffer.bytes(bad - 9, 4096 + 20, &lost, &failure);
    ASSERT_EQ(around.size(), 4096 + 20);
    EXPECT_EQ(failure, QString::fromLocal8Bit(std::strerror(EIO)));
    EXPECT_EQ(lost.count(true), 4096 - 1);
    EXPECT_FALSE(lost.testBit(9));
    EXPECT_TRUE(lost.testBit(10));
    EXPECT_TRUE(lost.testBit(4105));
    EXPECT_FALSE(lost.testBit(4106)); // the page after the bad one reads again
    EXPECT_EQ(around.at(9), pellor::test::FailingDisk::byteAt(bad - 1));
    EXPECT_EQ(around.at(4106), pellor::test::FailingDisk::byteAt(bad + 4096));
    EXPECT_EQ(around.at(109), 'E');
    bool readable = true;
    buffer.at(bad + 1, &readable);
    EXPECT_FALSE(readable);

    qint64 from = 1;
    EXPECT_EQ(buffer.find(QByteArray("\xFE\xFF\x00", 3), from, qint64(1) << 40, nullptr, &failure), 255);
    from = bad - 1000;
    EXPECT_EQ(buffer.find("XX", from, qint64(1) << 40, nullptr, &failure), FileBuffer::kUnreadable);
    EXPECT_EQ(from, bad + 1);

    const QString copy = folder("failing-copy") + "/copy.bin";
    EXPECT_EQ(buffer.save(copy), QString::fromLocal8Bit(std::strerror(EIO)));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(buffer.editCount(), 1);
}

TEST(FileBuffer, AFullDiskKeepsTheOldFile)
{
    pellor::test::SmallDisk disk(QStringLiteral("full"), 256);
    PELLOR_REQUIRE_SMALL_DISK(disk);
    const QString big = folder("full-src") + "/big.bin";
    writeBytes(big, QByteArray(6 << 20, 'b')); // more than one block, more than the disk
    writeBytes(disk.path() + "/old.bin", "old");
    FileBuffer buffer;
    ASSERT_EQ(buffer.load(big), "");
    EXPECT_FALSE(buffer.save(disk.path() + "/old.bin").isEmpty());
    EXPECT_EQ(readBytes(disk.path() + "/old.bin"), "old");
    EXPECT_EQ(buffer.size(), 6 << 20);
}

TEST(FileBuffer, SearchFindsHitsAcrossChunksEditsAndFoldedBytes)
{
    const QString dir = folder("find");
    const qint64 size = (qint64(4) << 20) * 2 + 100; // more than two search chunks
    QByteArray bytes(size, 'a');
    const qint64 across = (qint64(4) << 20) - 1;     // a hit that straddles the first chunk's end
    bytes.replace(across, 4, "WXYZ");
    bytes.replace(size - 4, 4, "wxyz");
    writeBytes(dir + "/a.bin", bytes);
    FileBuffer buffer;
    ASSERT_EQ(buffer.load(dir + "/a.bin"), "");

    auto findAll = [&](const QByteArray &pattern, const unsigned char *fold = nullptr) {
        QList<qint64> hits;
        qint64 from = 1;
        for (;;) {
            const qint64 hit = buffer.find(pattern, from, qint64(1) << 40, fold);
            if (hit <= 0)
                break;
            hits << hit;
            from = hit + 1;
        }
        return hits;
    };
    EXPECT_EQ(findAll("WXYZ"), QList<qint64>{across + 1});

    unsigned char upper[256];
    for (int i = 0; i < 256; ++i)
        upper[i] = (i >= 'a' && i <= 'z') ? i - 32 : i;
    EXPECT_EQ(findAll("WXYZ", upper), (QList<qint64>{across + 1, size - 3}));

    buffer.set(across + 2, 'x');           // breaks the first hit
    buffer.set(10, 'W');
    buffer.set(11, 'X');
    buffer.set(12, 'Y');
    buffer.set(13, 'Z');
    EXPECT_EQ(findAll("WXYZ"), QList<qint64>{10});
    qint64 start = 1;
    EXPECT_EQ(buffer.find("aaa", start, 1), 1);

    // A small budget returns to the caller, which goes on where it stopped.
    qint64 from = 20;
    qint64 hit = -1;
    int calls = 0;
    while ((hit = buffer.find("wxyz", from, 1)) < 0)
        ++calls;
    EXPECT_EQ(hit, size - 3);
    EXPECT_GE(calls, 2);
}

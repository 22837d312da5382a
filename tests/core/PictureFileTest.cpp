#include "core/PictureFile.h"
#include "tests/support/TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool mapped(const char *fileName)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(fileName) != std::string::npos)
            return true;
    return false;
}

} // namespace

// A picture is read in the format its suffix names, without making every
// image format plug-in; a suffix that does not say what the file holds
// still gives the picture.
TEST(PictureFile, ReadsByItsSuffixWithoutWakingEveryPlugIn)
{
    if (!pellor::test::aloneInProcess())
        return; // an earlier case may have loaded the plug-ins
    // An 8 x 6 red PNG, written as bytes: saving one through the toolkit
    // would make the plug-ins this test is about.
    static const char kRedPng[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x08\x00\x00\x00\x06"
        "\x08\x06\x00\x00\x00\xfe\x05\xdf\xfb\x00\x00\x00\x12\x49\x44\x41\x54\x78\xda\x63\xf8\xcf\xc0\xf0"
        "\x1f\x1f\x66\x18\x0a\x0a\x00\xfd\xc2\x5f\xa1\x9f\x7a\x39\xa8\x00\x00\x00\x00\x49\x45\x4e\x44\xae"
        "\x42\x60\x82";
    QTemporaryDir dir;
    QFile png(dir.filePath("tag.png"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(kRedPng, sizeof kRedPng - 1);
    png.close();

    const QPixmap read = pellor::readPictureFile(dir.filePath("tag.png"));
    EXPECT_EQ(read.size(), QSize(8, 6));
    EXPECT_EQ(read.toImage().pixelColor(3, 3), QColor(Qt::red));
    EXPECT_FALSE(mapped("imageformats/")) << "no image format plug-in for a PNG";

    ASSERT_TRUE(QFile::copy(dir.filePath("tag.png"), dir.filePath("tag.dat")));
    EXPECT_EQ(pellor::readPictureFile(dir.filePath("tag.dat")).size(), QSize(8, 6));
    EXPECT_TRUE(pellor::readPictureFile(dir.filePath("missing.png")).isNull());
}

// Pictures read ahead are handed out only while their files are unchanged.
TEST(PictureFile, APictureReadAheadIsUsedOnlyWhileItsFileIsUnchanged)
{
    QTemporaryDir dir;
    const auto save = [&dir](const char *name, QSize size, Qt::GlobalColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image.save(dir.filePath(name), "PNG");
    };
    ASSERT_TRUE(save("kept.png", {8, 6}, Qt::red));
    ASSERT_TRUE(save("changed.png", {8, 6}, Qt::red));

    pellor::prefetchPictureFiles({dir.filePath("kept.png"), dir.filePath("changed.png"), dir.filePath("missing.png")});
    const QPixmap kept = pellor::readPictureFile(dir.filePath("./kept.png")); // waits for the thread
    EXPECT_EQ(kept.size(), QSize(8, 6));
    EXPECT_EQ(kept.toImage().pixelColor(1, 1), QColor(Qt::red));

    ASSERT_TRUE(save("changed.png", {4, 4}, Qt::blue));
    const QPixmap changed = pellor::readPictureFile(dir.filePath("changed.png"));
    EXPECT_EQ(changed.size(), QSize(4, 4));
    EXPECT_EQ(changed.toImage().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_TRUE(pellor::readPictureFile(dir.filePath("missing.png")).isNull());
}

// Loaded ahead on a thread, the format plug-ins are in the process before
// any picture is read the usual way, and such a read then works as ever.
TEST(PictureFile, FormatPlugInsLoadAheadOnAThread)
{
    if (!pellor::test::aloneInProcess())
        return; // an earlier case may have loaded the plug-ins
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats"));
    if (plugins.entryList({QStringLiteral("*.so")}, QDir::Files).isEmpty())
        GTEST_SKIP() << "no image format plug-in installed";
    ASSERT_FALSE(mapped("imageformats/"));

    pellor::loadImageFormatsAhead();
    pellor::loadImageFormatsAhead(); // a second call while the first works changes nothing
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!mapped("imageformats/") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(mapped("imageformats/"));

    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    EXPECT_EQ(QImage::fromData(bytes).size(), QSize(5, 4)) << "read without naming its format";
}

/*
 * Checks where the application's folders lie and how the user's data root is filled from the data
 * shipped beside the program. The plain cases compare paths with the test environment's data and
 * config homes. The seeding cases point AppPaths at a fake program folder, call seedDataRoot and
 * read the result back from disk. Root name and program folder are static settings that outlive a
 * case, so whoever changes one sets it back with an empty string. The seeding cases need a data
 * root without a marker at their start, and SetUp does not clear it itself.
 */
#include "platform/paths/AppPaths.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <gtest/gtest.h>

using pellor::platform::AppPaths;

namespace {

// Replaces an existing file, as WriteOnly truncates. The ASSERT leaves only this helper, so after
// a failed open the calling case still runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile does not create missing parent folders, so they are made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The "<missing>" text keeps a file that cannot be opened apart from an empty one and shows up in
// the failure message.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A fake program folder with a shipped data/ tree.
class SeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("program"));
        // The slash is passed on purpose: shippedData() is later expected to be program + "/data",
        // with a single slash.
        AppPaths::setProgramFolder(program + QStringLiteral("/"));
        writeFile(program + QStringLiteral("/data/language/html.lan"), "shipped html\r\n");
        writeFile(program + QStringLiteral("/data/appdata/categ.dat"), "General\r\n");
        writeFile(program + QStringLiteral("/data/TemplateFiles/Html.htm"), "<html>\r\n");
    }
    // Runs after a failed ASSERT too, so the fake folder does not leak into later cases.
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    QString program;
};

} // namespace

// Callers join names according to these endings: languageFolder() + "html.lan" needs the trailing
// slash, while templateFilesFolder() + "/Html.htm" brings its own.
TEST(AppPaths, FoldersKeepTheirSpellingAndTrailingSlashes)
{
    const QString root = pellor::test::TestEnvironment::instance()->dataHome() + QStringLiteral("/Pellor");
    EXPECT_EQ(AppPaths::dataRoot(), root);
    EXPECT_EQ(AppPaths::configRoot(),
              pellor::test::TestEnvironment::instance()->configHome() + QStringLiteral("/Pellor"));

    // Both category files sit in appdata: categ.dat holds the note categories and catnote.dat the
    // task categories, so the second name is easily taken for the wrong one.
    const struct { QString actual, expected; } cases[] = {
        {AppPaths::lookupFolder(), root + "/lookup/"},
        {AppPaths::languageFolder(), root + "/language/"},
        {AppPaths::libraryFolder(), root + "/library/"},
        {AppPaths::appDataFolder(), root + "/appdata/"},
        {AppPaths::scriptsFolder(), root + "/scripts"},
        {AppPaths::templatesFolder(), root + "/templates"},
        {AppPaths::templateFilesFolder(), root + "/TemplateFiles"},
        {AppPaths::tempFolder(), root + "/temp"},
        {AppPaths::autosaveFolder(), root + "/temp/autosave"},
        {AppPaths::ftpFolder(), root + "/FTP"},
        {AppPaths::consoleFolder(), root + "/Console"},
        {AppPaths::assistantsFolder(), root + "/Assistants"},
        {AppPaths::docsFolder(), root + "/docs"},
        {AppPaths::noteCategoriesFile(), root + "/appdata/categ.dat"},
        {AppPaths::taskCategoriesFile(), root + "/appdata/catnote.dat"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(AppPaths, ACompanionProgramKeepsItsOwnRoots)
{
    const auto *env = pellor::test::TestEnvironment::instance();
    AppPaths::setRootName(QStringLiteral("Veltobin"));
    EXPECT_EQ(AppPaths::dataRoot(), env->dataHome() + "/Veltobin");
    EXPECT_EQ(AppPaths::configRoot(), env->configHome() + "/Veltobin");
    EXPECT_EQ(AppPaths::tempFolder(), env->dataHome() + "/Veltobin/temp");
    // The checks above are EXPECTs, so this reset is reached even when one fails. An ASSERT there
    // could leave the other root name set for later cases.
    AppPaths::setRootName(QString());
    EXPECT_EQ(AppPaths::dataRoot(), env->dataHome() + "/Pellor");
}

TEST(AppPaths, ProgramFolderIsTheExecutablesFolder)
{
    // On Linux this link leads to the running binary, which gives an expected folder that does not
    // depend on AppPaths. Both sides are made canonical so that symbolic links in the path do not
    // matter.
    const QString exeFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    EXPECT_EQ(QFileInfo(AppPaths::programFolder()).canonicalFilePath(), exeFolder);
    EXPECT_FALSE(AppPaths::programFolder().endsWith(QLatin1Char('/')));
    EXPECT_EQ(AppPaths::shippedData(), AppPaths::programFolder() + "/data");
    EXPECT_EQ(AppPaths::pluginsFolder(), AppPaths::programFolder() + "/plugins");
    EXPECT_EQ(AppPaths::componentsFolder(), AppPaths::programFolder() + "/components");
}

TEST_F(SeedTest, FirstStartCopiesShippedDataAndMakesEveryFolder)
{
    EXPECT_EQ(AppPaths::shippedData(), program + "/data");
    ASSERT_TRUE(AppPaths::seedDataRoot());
    EXPECT_EQ(readFile(AppPaths::languageFolder() + "html.lan"), "shipped html\r\n");
    EXPECT_EQ(readFile(AppPaths::noteCategoriesFile()), "General\r\n");
    EXPECT_EQ(readFile(AppPaths::templateFilesFolder() + "/Html.htm"), "<html>\r\n");
    // None of these folders has a counterpart in the fake data tree, so copying alone would not
    // make them.
    for (const QString &folder : {AppPaths::tempFolder(), AppPaths::autosaveFolder(), AppPaths::ftpFolder(),
                                  AppPaths::consoleFolder(), AppPaths::scriptsFolder(), AppPaths::docsFolder()})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << qPrintable(folder);
    EXPECT_TRUE(QFileInfo::exists(AppPaths::dataRoot() + "/" + AppPaths::seedMarkerFile()));
}

TEST_F(SeedTest, SeedsOnceAndNeverOverwritesTheUsersFiles)
{
    ASSERT_TRUE(AppPaths::seedDataRoot());
    writeFile(AppPaths::languageFolder() + "html.lan", "my own html\r\n");
    QFile::remove(AppPaths::noteCategoriesFile()); // the user deleted it on purpose
    // Added to the shipped tree after the first seed. Its absence below shows that a marked root
    // is not copied into at all, rather than just having its existing files skipped.
    writeFile(program + "/data/language/new.lan", "added later\r\n");

    ASSERT_TRUE(AppPaths::seedDataRoot());
    EXPECT_EQ(readFile(AppPaths::languageFolder() + "html.lan"), "my own html\r\n");
    EXPECT_FALSE(QFileInfo::exists(AppPaths::noteCategoriesFile()));
    EXPECT_FALSE(QFileInfo::exists(AppPaths::languageFolder() + "new.lan"));
}

TEST_F(SeedTest, AnInterruptedSeedIsFinishedWithoutOverwriting)
{
    // A root with a user file but no marker (an earlier seed that failed half-way).
    writeFile(AppPaths::languageFolder() + "html.lan", "kept\r\n");
    ASSERT_TRUE(AppPaths::seedDataRoot());
    // Without a marker the copy runs again file by file: html.lan is already there and keeps its
    // text, while the absent categ.dat is filled in.
    EXPECT_EQ(readFile(AppPaths::languageFolder() + "html.lan"), "kept\r\n");
    EXPECT_EQ(readFile(AppPaths::noteCategoriesFile()), "General\r\n");
}

TEST_F(SeedTest, MissingShippedDataFailsButStillMakesTheFoldersAndRetriesLater)
{
    QDir(program + "/data").removeRecursively();
    EXPECT_FALSE(AppPaths::seedDataRoot());
    EXPECT_TRUE(QFileInfo(AppPaths::autosaveFolder()).isDir());
    // A marker written here would make the next call take the root as seeded, and the retry below
    // would copy nothing.
    EXPECT_FALSE(QFileInfo::exists(AppPaths::dataRoot() + "/" + AppPaths::seedMarkerFile()));

    writeFile(program + "/data/language/html.lan", "shipped html\r\n");
    EXPECT_TRUE(AppPaths::seedDataRoot());
    EXPECT_EQ(readFile(AppPaths::languageFolder() + "html.lan"), "shipped html\r\n");
}

TEST_F(SeedTest, TempFilesLeftOpenByEarlierVersionsAreClosedAtStart)
{
    pellor::test::OtherUser other;
    PELLOR_REQUIRE_OTHER_USER(other);
    // The layout an earlier version left: folders 0755, files 0644.
    const QString autosaveCopy = AppPaths::autosaveFolder() + "/session-1/New Document 1.auto";
    const QString download = AppPaths::tempFolder() + "/ftp/web/site/index.htm";
    const QString outside = pellor::test::TestEnvironment::instance()->makeDir("elsewhere") + "/open.txt";
    writeFile(autosaveCopy, "unsaved");
    writeFile(download, "downloaded");
    writeFile(outside, "not ours");
    // The link sits inside the temp folder but its target does not. Changing permissions through
    // it would close the outside file and fail the last check.
    ASSERT_TRUE(QFile::link(outside, AppPaths::tempFolder() + "/link"));
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    for (const QString &file : {autosaveCopy, download, outside})
        QFile::setPermissions(file, open);
    pellor::test::OtherUser::openTheWayTo(AppPaths::dataRoot());
    pellor::test::OtherUser::openTheWayTo(QFileInfo(outside).path());
    // Without this check the later canRead failures could come from a parent folder that had shut
    // the other user out all along.
    ASSERT_TRUE(other.canRead(autosaveCopy)); // what the fix is for

    ASSERT_TRUE(AppPaths::seedDataRoot());
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The list reaches down to the innermost folders, so closing only the top level is not enough.
    for (const QString &folder : {AppPaths::tempFolder(), AppPaths::autosaveFolder(), AppPaths::tempFolder() + "/ftp",
                                  QFileInfo(download).path(), QFileInfo(autosaveCopy).path()}) {
        // Qt also reports what the current user may do in the User bits. They are masked out,
        // leaving owner, group and others: a 0700 folder compares equal to the three owner bits.
        EXPECT_EQ(QFile::permissions(folder) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), owner)
            << folder.toStdString();
        EXPECT_FALSE(other.canRead(folder)) << folder.toStdString();
    }
    for (const QString &file : {autosaveCopy, download}) {
        // The mode is compared as well because canRead alone would also be false when just the
        // folder above is closed. The expected mode is 0600.
        EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner)
            << file.toStdString();
        EXPECT_FALSE(other.canRead(file)) << file.toStdString();
    }
    // A link inside is not followed out of the folder.
    EXPECT_TRUE(other.canRead(outside));
}

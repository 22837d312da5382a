// Icon keys, the picture store, file patterns and volume kinds.

#include "Explorer Controls/FolderFileList.h"
#include "Explorer Controls/FolderFileTree.h"
#include "Explorer Controls/SystemImageList.h"
#include "platform/components/ComponentFactory.h"
#include "platform/paths/AppPaths.h"
#include "tests/Explorer Controls/ExplorerFixture.h"

using namespace pellor::explorer;
using pellor::test::ExplorerTest;

TEST(IconKeys, KeysOfEveryControl)
{
    struct Case { const char *name, *key, *systemKey; };
    const Case cases[] = {
        {"readme.TXT", "TXT", "TXT"},
        {"page.htm", "htm", "htm"},
        {"archive.tar.gz", "gz", "gz"},
        {"Setup.EXE", "Setup.EXE", "Setup.EXE"},
        {"/tools/setup.exe", "setup.exe", "setup.exe"},
        {"/tools/Font.FnT", "Font.FnT", "Font.FnT"},
        {"Makefile", "Base", "Makefile"},
        {"/src/Makefile", "Base", "/src/Makefile"},
        {"/my.dir/Makefile", "dir/Makefile", "dir/Makefile"},
        {"notes.", "Base", "Base"},
        {"", "Base", "Base"},
    };
    FolderFileTree tree;
    FolderFileList list;
    SystemImageList system;
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(GetIconKey(name), c.key) << c.name;
        EXPECT_EQ(tree.IconKey(name), c.key) << c.name;
        EXPECT_EQ(list.IconKey(name), c.key) << c.name;
        EXPECT_EQ(system.IconKey(name), c.systemKey) << c.name;
    }
}

TEST(IconKeys, LastPartOrBase)
{
    EXPECT_EQ(GetLastPartOrBase("/web/index.htm", "/"), "index.htm");
    EXPECT_EQ(GetLastPartOrBase("/web/", "/"), "Base");
    EXPECT_EQ(GetLastPartOrBase("notes", "/"), "notes");
    EXPECT_EQ(GetLastPartOrBase("", "/"), "Base");
}

TEST_F(ExplorerTest, PicturesAreStoredOncePerKeyAndOnlyForFilesThatExist)
{
    FolderFileTree tree;
    const int builtIn = tree.imageList()->count();
    EXPECT_EQ(builtIn, 8);
    EXPECT_FALSE(tree.imageList()->contains("Base")); // only the icon list has it built in

    EXPECT_EQ(tree.GetIcon(dir + "/missing.txt"), 0);
    EXPECT_EQ(tree.imageList()->count(), builtIn);

    tree.GetIcon(make("a.txt"));
    tree.GetIcon(make("b.txt"));
    tree.GetIcon(make("c.TXT"));
    EXPECT_EQ(tree.imageList()->count(), builtIn + 2); // "txt" and "TXT"
    EXPECT_EQ(icons->fileIconCalls, 3); // the missing file, "txt" once, "TXT"

    // A file whose key is a built-in one keeps the built-in picture.
    const QIcon drive = tree.imageList()->icon("cd");
    tree.GetIcon(make("image.cd"));
    EXPECT_EQ(tree.imageList()->icon("cd").cacheKey(), drive.cacheKey());
}

TEST_F(ExplorerTest, SystemIconListKeepsDotlessPathsAsTheirOwnKeys)
{
    SystemImageList system;
    EXPECT_TRUE(system.imageList()->contains("Base"));
    EXPECT_TRUE(system.isHidden());
    EXPECT_EQ(system.size(), QSize(0, 0));

    const QString makefile = make("Makefile");
    system.GetIcon(makefile);
    EXPECT_TRUE(system.imageList()->contains(system.IconKey(makefile)));
    EXPECT_EQ(system.IconKey(makefile), makefile);

    const QIcon base = system.icon("Base");
    system.GetIcon(make("notes."));
    EXPECT_EQ(system.icon("Base").cacheKey(), base.cacheKey());
}

TEST(FilePatterns, MatchIgnoringCaseWithStarDotStarMatchingAll)
{
    struct Case { const char *pattern, *name; bool match; };
    const Case cases[] = {
        {"*.*", "Makefile", true},   {"*.*", "a.txt", true},      {"*.*;*", "x", true},
        {"*.htm", "INDEX.HTM", true}, {"*.htm", "index.html", false}, {"*.html;*.htm", "a.htm", true},
        {"?.c", "a.c", true},         {"?.c", "ab.c", false},      {"", "a", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FilePattern(c.pattern).matches(c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Volumes, KindFollowsTheFileSystem)
{
    struct Case { const char *type, *image, *description; };
    const Case cases[] = {
        {"nfs4", "network", "Network Disc"}, {"cifs", "network", "Network Disc"},
        {"iso9660", "cd", "Compact Disc"},   {"tmpfs", "fixed", "RAM Disc"},
        {"ext4", "fixed", "Hard Disc"},      {"strangefs", "fixed", "Disc"},
    };
    for (const Case &c : cases) {
        const VolumeKind kind = VolumeKindOf(c.type, "none", "/mnt/x");
        EXPECT_EQ(kind.image, c.image) << c.type;
        EXPECT_EQ(kind.description, c.description) << c.type;
    }
    EXPECT_EQ(VolumeKindOf("vfat", "none", "/media/user/STICK").image, "floppy");

    const QVector<Volume> volumes = ListVolumes();
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_EQ(volumes.front().key, "/");
    EXPECT_TRUE(volumes.front().label.endsWith(" (/)")) << volumes.front().label.toStdString();
}

TEST(ExplorerLibrary, ControlsAreMadeByTheirIdentifiers)
{
    // As the program finds it: in the components folder beside the programs.
    pellor::platform::AppPaths::setProgramFolder(pellor::test::binDir());
    QWidget host;
    QString error;
    QObject *tree = pellor::platform::ComponentFactory::create("QvExplorer.FolderFileTree", &host, &error);
    EXPECT_TRUE(qobject_cast<FolderFileTree *>(tree)) << error.toStdString();
    EXPECT_EQ(tree ? tree->parent() : nullptr, &host);
    EXPECT_TRUE(qobject_cast<FolderFileList *>(pellor::platform::ComponentFactory::create("QvExplorer.FolderFileList", &host)));
    EXPECT_TRUE(qobject_cast<SystemImageList *>(pellor::platform::ComponentFactory::create("QvExplorer.systemimagelist", &host)));
    EXPECT_EQ(pellor::platform::ComponentFactory::create("QvExplorer.FileExplorer", &host), nullptr);
    pellor::platform::AppPaths::setProgramFolder(QString());
}

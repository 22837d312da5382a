// The folder tree as a user and a host drive it: its root forms, lazy
// expansion, paths, rebuilding, unreadable folders and new folders.

#include "Explorer Controls/FolderFileTree.h"
#include "tests/Explorer Controls/ExplorerFixture.h"

#include <QSignalSpy>
#include <QTreeView>

using namespace pellor::explorer;
using Kind = FolderFileTree::NodeKind;

namespace {

class TreeTest : public pellor::test::ExplorerTest
{
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        tree.resize(300, 400);
        tree.show();
    }
    bool settled() { return QTest::qWaitFor([&] { return !tree.busy(); }, 5000); }
    // Clicks a node as the user does: selects it on press, clicks on release.
    void click(const QString &key, Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_TRUE(tree.selectKey(key) || button != Qt::LeftButton);
        QTreeView *view = tree.TV();
        const QRect at = view->visualRect(view->currentIndex());
        QTest::mouseClick(view->viewport(), button, {}, at.center());
    }

    FolderFileTree tree;
};

} // namespace

TEST_F(TreeTest, RootForms)
{
    // A root with or without its trailing "/" gives the same key; no name gives "Root (...)".
    tree.InitAll(dir, "", false);
    EXPECT_EQ(tree.rootKey(), dir + "/");
    EXPECT_EQ(tree.nodeText(dir + "/"), "Root (" + dir + "/)");
    EXPECT_EQ(tree.nodeImage(dir + "/"), "mydoc");
    tree.InitAll(dir + "/", "Project", false);
    EXPECT_EQ(tree.rootKey(), dir + "/");
    EXPECT_EQ(tree.nodeText(dir + "/"), "Project");
    EXPECT_EQ(tree.Path(), dir + "/");
    EXPECT_EQ(tree.pattern(), "*.*");

    // A blank root changes only the pattern.
    tree.InitAll("  ", "", true, "*.htm");
    EXPECT_EQ(tree.rootKey(), dir + "/");
    EXPECT_EQ(tree.pattern(), "*.htm");

    // No arguments: My Computer with "/" among its volumes.
    tree.InitAll();
    EXPECT_EQ(tree.rootKey(), "ROOT_MYCOMPUTER");
    EXPECT_EQ(tree.nodeText("ROOT_MYCOMPUTER"), "My Computer");
    EXPECT_TRUE(tree.isExpanded("ROOT_MYCOMPUTER"));
    const QStringList drives = tree.childKeys("ROOT_MYCOMPUTER");
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(drives.front(), "/");
    EXPECT_EQ(tree.nodeKind("/"), Kind::Drive);
    EXPECT_EQ(tree.Path(), "ROOT");
    EXPECT_EQ(tree.pattern(), "*.htm"); // kept
}

TEST_F(TreeTest, ExpansionListsFilesBeforeFoldersInNameOrderOnce)
{
    make("b.txt");
    make("A.html");
    make(".hidden");
    make("full/inner.txt");
    makeDir("empty");
    makeDir("Sub/deeper");
    make("x.cd"); // a file, whatever its picture key says
    tree.InitAll(dir, "Project", true, "", false);
    ASSERT_TRUE(settled());
    const QString root = dir + "/";
    EXPECT_EQ(tree.childKeys(root), QStringList({root + "A.html", root + "b.txt", root + "x.cd", root + "empty/",
                                                 root + "full/", root + "Sub/"}));
    EXPECT_EQ(tree.nodeText(root + "A.html"), "A"); // extensions off
    EXPECT_EQ(tree.nodeImage(root + "A.html"), "html");
    EXPECT_EQ(tree.nodeKind(root + "x.cd"), Kind::File);
    EXPECT_EQ(tree.nodeImage(root + "Sub/"), "closefolder");
    // Only folders with something to show get an expand button.
    EXPECT_EQ(tree.childKeys(root + "empty/").size(), 0);
    EXPECT_EQ(tree.childKeys(root + "full/"), QStringList({""}));

    // With a pattern, a folder of non-matching files has nothing to show.
    tree.InitAll(dir, "Project", true, "*.htm*");
    ASSERT_TRUE(settled());
    EXPECT_EQ(tree.childKeys(root), QStringList({root + "A.html", root + "empty/", root + "full/", root + "Sub/"}));
    EXPECT_EQ(tree.childKeys(root + "full/").size(), 0);

    // Expanding reads the folder once: collapsing keeps it, new files wait for a refresh.
    tree.setExpanded(root + "Sub/", true);
    ASSERT_TRUE(settled());
    EXPECT_EQ(tree.childKeys(root + "Sub/"), QStringList({root + "Sub/deeper/"}));
    make("Sub/later.htm");
    tree.setExpanded(root + "Sub/", false);
    tree.setExpanded(root + "Sub/", true);
    ASSERT_TRUE(settled());
    EXPECT_EQ(tree.childKeys(root + "Sub/").size(), 1);
}

TEST_F(TreeTest, PathAndClicksOfEachKindOfNode)
{
    const QString file = make("sub/page.htm");
    tree.InitAll(dir, "P", true);
    ASSERT_TRUE(settled());
    tree.setExpanded(dir + "/sub/", true);
    ASSERT_TRUE(settled());

    QSignalSpy fileClick(&tree, &FolderFileTree::FileClick);
    QSignalSpy folderClick(&tree, &FolderFileTree::FolderClick);
    QSignalSpy pathChanged(&tree, &FolderFileTree::PathChanged);
    QSignalSpy fileDbl(&tree, &FolderFileTree::FileDblClick);
    click(file);
    EXPECT_EQ(tree.Path(), dir + "/sub/");
    ASSERT_EQ(fileClick.size(), 1);
    EXPECT_EQ(fileClick[0][0].toString(), file);
    EXPECT_EQ(pathChanged.last()[0].toString(), dir + "/sub/");

    // Enter on a file is a double click, unless the host takes the key.
    tree.TV()->setFocus();
    QTest::keyClick(tree.TV(), Qt::Key_Return);
    ASSERT_EQ(fileDbl.size(), 1);
    EXPECT_EQ(fileDbl[0][0].toString(), file);
    auto taker = QObject::connect(&tree, &FolderFileTree::KeyDown, [](int &code, int) { code = 0; });
    QTest::keyClick(tree.TV(), Qt::Key_Return);
    EXPECT_EQ(fileDbl.size(), 1);
    QObject::disconnect(taker);

    click(dir + "/sub/");
    EXPECT_EQ(folderClick.last()[0].toString(), dir + "/sub/");

    // My Computer is "ROOT" for clicks and paths.
    tree.InitAll("ROOT", "", false);
    click("ROOT_MYCOMPUTER");
    EXPECT_EQ(folderClick.last()[0].toString(), "ROOT");
    EXPECT_EQ(tree.Path(), "ROOT");

    tree.clear();
    EXPECT_TRUE(tree.Path().isNull());
    EXPECT_EQ(tree.nodeCount(), 0);
}

TEST_F(TreeTest, RefreshReopensNodesAndSelectionAndDropsWhatIsGone)
{
    make("a/b/c/deep.txt");
    make("gone/g.txt");
    tree.InitAll(dir, "P", true);
    ASSERT_TRUE(settled());
    const QString root = dir + "/";
    for (const QString &key : {root + "a/", root + "a/b/", root + "gone/"}) {
        tree.setExpanded(key, true);
        ASSERT_TRUE(settled());
    }
    ASSERT_TRUE(tree.selectKey(root + "a/b/c/"));
    make("a/b/new.txt");
    QDir(root + "gone").removeRecursively();

    tree.Refresh();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(tree.isExpanded(root + "a/"));
    EXPECT_TRUE(tree.isExpanded(root + "a/b/"));
    EXPECT_FALSE(tree.hasNode(root + "gone/"));
    EXPECT_TRUE(tree.hasNode(root + "a/b/new.txt"));
    EXPECT_EQ(tree.selectedKey(), root + "a/b/c/");
}

TEST_F(TreeTest, AFolderThatCannotBeReadSaysSoAndCanBeTriedAgain)
{
    make("later/x.txt");
    tree.InitAll(dir, "P", true);
    ASSERT_TRUE(settled());
    const QString later = dir + "/later/";
    QDir(later).removeRecursively();

    tree.setExpanded(later, true);
    ASSERT_TRUE(settled());
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts->asked[0].title, "Cannot Open");
    EXPECT_EQ(prompts->asked[0].text, "Unable to read from the device. The device or directory is unavailable.");
    EXPECT_EQ(prompts->asked[0].style, pellor::platform::vbInformation);
    EXPECT_FALSE(tree.isExpanded(later));
    EXPECT_EQ(tree.childKeys(later), QStringList({""})); // the placeholder stays
    EXPECT_EQ(tree.MousePointer(), 0);

    make("later/y.txt");
    tree.setExpanded(later, true);
    ASSERT_TRUE(settled());
    EXPECT_EQ(tree.childKeys(later), QStringList({later + "y.txt"}));
}

TEST_F(TreeTest, CreateFolderAsksForANameAndMakesItInTheSelectedFolder)
{
    const QString file = make("sub/f.txt");
    tree.InitAll(dir, "P", true);
    ASSERT_TRUE(settled());
    tree.setExpanded(dir + "/sub/", true);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(tree.selectKey(file));

    // Beside the selected file, and the tree shows it with the file still selected.
    prompts->answerText(QStringLiteral("made"));
    tree.CreateFolder();
    ASSERT_TRUE(settled());
    ASSERT_EQ(prompts->askedOf("inputText").size(), 1);
    const auto asked = prompts->askedOf("inputText")[0];
    EXPECT_EQ(asked.text, "Type the name of the folder to create");
    EXPECT_EQ(asked.title, "Create Folder");
    EXPECT_EQ(asked.initial, "New Folder");
    EXPECT_EQ(asked.status, "Current Path: " + dir + "/sub/");
    EXPECT_TRUE(QFileInfo(dir + "/sub/made").isDir());
    EXPECT_TRUE(tree.hasNode(dir + "/sub/made/"));
    EXPECT_EQ(tree.selectedKey(), file);

    // A name that leads elsewhere, or one already there, is refused with a message.
    for (const char *name : {"../out", "made"}) {
        prompts->answerText(QString::fromUtf8(name));
        tree.CreateFolder();
        EXPECT_TRUE(prompts->askedOf("messageBox").last().text.startsWith("Unable to create the folder. ")) << name;
    }
    EXPECT_FALSE(QFileInfo(dir + "/out").exists());

    // Cancelled: nothing. My Computer selected: not even a question.
    tree.CreateFolder();
    tree.InitAll();
    const int questions = prompts->askedOf("inputText").size();
    tree.CreateFolder();
    EXPECT_EQ(prompts->askedOf("inputText").size(), questions);
}

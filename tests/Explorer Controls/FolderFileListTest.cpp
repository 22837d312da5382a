// The file list: what FillPath lists for each form of path, folder rows, the
// user's clicks and keys, and the view menu.

#include "Explorer Controls/FolderFileList.h"
#include "tests/Explorer Controls/ExplorerFixture.h"

#include <QListView>
#include <QMenu>
#include <QSignalSpy>

using namespace pellor::explorer;

namespace {

class ListTest : public pellor::test::ExplorerTest
{
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        list.resize(400, 300);
        list.show();
    }
    bool settled() { return QTest::qWaitFor([&] { return !list.busy(); }, 5000); }
    QStringList keys() const
    {
        QStringList result;
        for (int i = 0; i < list.rowCount(); ++i)
            result << list.rowKey(i);
        return result;
    }
    QPoint rowCentre(const QString &key)
    {
        EXPECT_TRUE(list.selectKey(key));
        return list.LV()->visualRect(list.LV()->currentIndex()).center();
    }

    FolderFileList list;
};

} // namespace

TEST_F(ListTest, FillPathForms)
{
    make("b.txt");
    make("a.htm");
    make(".hidden");
    makeDir("sub");

    // Without a trailing "/" and without a pattern: every file, "*.*", the path kept as given.
    QSignalSpy changed(&list, &FolderFileList::PathChanged);
    QString path = dir;
    QString pattern;
    list.FillPath(path, pattern, false);
    EXPECT_EQ(path, dir + "/");
    EXPECT_EQ(pattern, "*.*");
    ASSERT_TRUE(settled());
    EXPECT_EQ(keys(), QStringList({dir + "/a.htm", dir + "/b.txt"}));
    EXPECT_EQ(list.rowImage(0), "htm");
    EXPECT_EQ(list.GetPath(), dir);
    EXPECT_EQ(changed.last()[0].toString(), dir);
    list.Refresh();
    ASSERT_TRUE(settled());
    EXPECT_EQ(list.GetPath(), dir + "/");

    // A pattern given once stays for later folders.
    list.FillPath(dir + "//", "*.HTM", false);
    ASSERT_TRUE(settled());
    EXPECT_EQ(keys(), QStringList({dir + "/a.htm"}));
    list.FillPath(dir, "", true);
    ASSERT_TRUE(settled());
    EXPECT_EQ(list.pattern(), "*.HTM");
    // Folder rows follow the files, keyed without a trailing "/".
    EXPECT_EQ(keys(), QStringList({dir + "/a.htm", dir + "/sub"}));
    EXPECT_TRUE(list.rowIsFolder(1));
    EXPECT_EQ(list.rowText(1), "sub");
    EXPECT_EQ(list.rowImage(1), "closefolder");

    // "ROOT", with blanks around it too, lists the volumes whatever IfFolder says.
    for (const QString &root : {QStringLiteral("ROOT"), QStringLiteral(" ROOT ")}) {
        list.FillPath(root, "", true);
        ASSERT_TRUE(settled());
        ASSERT_GE(list.rowCount(), 1);
        EXPECT_EQ(list.rowKey(0), "/");
        EXPECT_TRUE(list.rowIsFolder(0));
    }
    // A folder that cannot be read leaves the list empty and keeps the path.
    list.FillPath(dir + "/missing", "", false);
    ASSERT_TRUE(settled());
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.GetPath(), dir + "/missing");
}

TEST_F(ListTest, DoubleClicksEnterAndMouseButtons)
{
    const QString file = make("f.txt");
    make("sub/inner.txt");
    makeDir("sub/deeper");
    list.FillPath(dir, "", true);
    ASSERT_TRUE(settled());

    QSignalSpy fileDbl(&list, &FolderFileList::FileDblClick);
    QSignalSpy folderDbl(&list, &FolderFileList::FolderDblClick);
    QSignalSpy right(&list, &FolderFileList::RightClick);
    QSignalSpy fileClick(&list, &FolderFileList::FileClick);

    QTest::mouseClick(list.LV()->viewport(), Qt::LeftButton, {}, rowCentre(file));
    EXPECT_EQ(fileClick.size(), 1);
    EXPECT_EQ(right.size(), 0);
    QTest::mouseClick(list.LV()->viewport(), Qt::RightButton, {}, rowCentre(file));
    ASSERT_EQ(right.size(), 1);
    EXPECT_EQ(right[0][0].toString(), file);

    list.LV()->setFocus();
    ASSERT_TRUE(list.selectKey(file));
    QTest::keyClick(list.LV(), Qt::Key_Return);
    ASSERT_EQ(fileDbl.size(), 1);
    EXPECT_EQ(fileDbl[0][0].toString(), file);

    // Into a folder: its files only, no folder rows.
    const QPoint sub = rowCentre(dir + "/sub");
    QTest::mouseClick(list.LV()->viewport(), Qt::LeftButton, {}, sub);
    QTest::mouseDClick(list.LV()->viewport(), Qt::LeftButton, {}, sub);
    ASSERT_EQ(folderDbl.size(), 1);
    ASSERT_TRUE(settled());
    EXPECT_EQ(keys(), QStringList({dir + "/sub/inner.txt"}));
    EXPECT_FALSE(list.ifFolder());

    // Right button over empty space: the view menu.
    QTest::mouseClick(list.LV()->viewport(), Qt::RightButton, {}, QPoint(390, 290));
    EXPECT_TRUE(list.viewMenu()->isVisible());
    list.viewMenu()->close();
    EXPECT_EQ(right.size(), 1);
}

TEST_F(ListTest, MenuRefreshRebuildsWithoutFolderRowsAndViewsSwitch)
{
    make("f.txt");
    makeDir("sub");
    list.FillPath(dir, "*.txt", true);
    ASSERT_TRUE(settled());
    ASSERT_EQ(list.rowCount(), 2);
    make("g.txt");

    QMenu *menu = list.viewMenu();
    QStringList captions;
    for (QAction *action : menu->actions())
        captions << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(captions, QStringList({"&View List", "View &Small Icons", "-", "&Refresh"}));

    menu->findChild<QAction *>("mnuRefresh")->trigger();
    ASSERT_TRUE(settled());
    EXPECT_EQ(keys(), QStringList({dir + "/f.txt", dir + "/g.txt"}));
    list.Refresh();
    ASSERT_TRUE(settled());
    EXPECT_EQ(list.rowCount(), 2); // folder rows stay off

    menu->findChild<QAction *>("mnuSmall")->trigger();
    EXPECT_EQ(list.LV()->flow(), QListView::LeftToRight);
    menu->findChild<QAction *>("mnuList")->trigger();
    EXPECT_EQ(list.LV()->flow(), QListView::TopToBottom);
}

// Every name is shown whole, in the list and in the small icons view,
// however short the last name is (the rows share one size).
TEST_F(ListTest, EveryNameIsShownWholeWhateverTheLastRow)
{
    for (const char *name : {"compile.bat", "main.c", "README.markdown", "z"})
        make(name);
    makeDir("src");
    for (bool folders : {false, true}) {
        list.FillPath(dir, "", folders);
        ASSERT_TRUE(settled());
        for (QAction *view : {list.findChild<QAction *>("mnuList"), list.findChild<QAction *>("mnuSmall")}) {
            view->trigger();
            QCoreApplication::processEvents();
            QStringList cut;
            QAbstractItemModel *model = list.LV()->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                const QString text = index.data().toString();
                const int needed = list.LV()->fontMetrics().horizontalAdvance(text) + list.LV()->iconSize().width();
                if (list.LV()->visualRect(index).width() < needed)
                    cut << text;
            }
            EXPECT_EQ(cut.join(", ").toStdString(), "") << view->objectName().toStdString() << " folders " << folders;
        }
    }
}

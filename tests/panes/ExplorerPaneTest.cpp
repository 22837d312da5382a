// The explorer pane: the splitter's limits while dragged and when released,
// the division kept over resizes, and the file-type filter kept as the user
// moves from folder to folder.

#include "Explorer Controls/FolderFileList.h"
#include "core/ProgramFilters.h"
#include "panes/FileExplorer.h"
#include "tests/Explorer Controls/ExplorerFixture.h"
#include "tests/panes/TreeWalk.h"

#include <QComboBox>
#include <QListView>
#include <QTest>

using pellor::panes::layoutExplorerPane;
using pellor::panes::splitterBarTop;

namespace {

class ExplorerPaneTest : public pellor::test::ExplorerTest
{
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        ResetProgramFilters();
        pane = std::make_unique<FileExplorer>();
        pane->resize(300, 6000 / 15);
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }
    void TearDown() override
    {
        pane.reset();
        ExplorerTest::TearDown();
    }
    QStringList listed()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->aFile->busy(); }, 5000));
        QStringList names;
        for (int i = 0; i < pane->aFile->rowCount(); ++i)
            names << pane->aFile->rowText(i);
        return names;
    }
    // Chooses filter entry `index` with the keyboard, from the first entry.
    void chooseFilter(int index)
    {
        pane->cmbMain->setFocus();
        QTest::keyClick(pane->cmbMain, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(pane->cmbMain, Qt::Key_Down);
        ASSERT_EQ(pane->cmbMain->currentIndex(), index);
    }
    void chooseFolder(const QString &folder)
    {
        ASSERT_TRUE(pellor::test::reveal(*pane->aFolder, folder));
        pellor::test::clickNode(*pane->aFolder, folder);
        ASSERT_EQ(pane->aFolder->Path(), folder);
    }

    std::unique_ptr<FileExplorer> pane;
};

} // namespace

TEST(ExplorerPaneLayout, DivisionKeptAThousandTwipsFromEitherEdge)
{
    struct Case { const char *what; int height; int y; int division; };
    const Case cases[] = {
        {"above the top limit", 6000, 200, 1000},
        {"below the bottom limit", 6000, 5500, 5000},
        {"in between", 6000, 3035, 3035},
        {"a pane lower than 2000: the bottom limit wins", 1500, 3000, 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto o = layoutExplorerPane(c.height, 3000, 600, 300, c.y);
        EXPECT_EQ(o.division, c.division);
        EXPECT_EQ(o.folderTop + o.folderHeight, c.division); // the tree ends at the division
        EXPECT_EQ(o.splitterTop, c.division - 50);
        EXPECT_EQ(o.fileTop, c.division + 75);
        EXPECT_EQ(o.fileTop + o.fileHeight, c.height); // the list reaches the bottom edge
    }
    // While dragged the bar keeps 500 twips from either edge.
    EXPECT_EQ(splitterBarTop(-300, 6000), 500);
    EXPECT_EQ(splitterBarTop(5800, 6000), 5500);
    EXPECT_EQ(splitterBarTop(2000, 6000), 2000);
}

TEST_F(ExplorerPaneTest, DraggingTheSplitterStopsAtItsLimitsAndResizesKeepTheDivision)
{
    EXPECT_EQ(pane->division(), 3035); // where a new pane puts it

    // Dragged far above the top: the bar stops 500 twips down, the views stay.
    const QRect treeBefore = pane->aFolder->geometry();
    QTest::mousePress(pane->imgSplitter, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_TRUE(pane->picSplitter->isVisible());
    QTest::mouseMove(pane->imgSplitter, QPoint(20, -1000));
    EXPECT_EQ(pane->dragBarTop(), 500);
    EXPECT_EQ(pane->picSplitter->y(), 500 / 15);
    EXPECT_EQ(pane->aFolder->geometry(), treeBefore);

    // Released there, the division comes to rest 1000 twips down.
    QTest::mouseRelease(pane->imgSplitter, Qt::LeftButton, {}, QPoint(20, -1000));
    EXPECT_FALSE(pane->picSplitter->isVisible());
    EXPECT_EQ(pane->division(), 1000);
    EXPECT_EQ(pane->aFile->y(), (1000 + 75 + 7) / 15);

    // Resized again and again, the pane keeps the user's division.
    for (int height : {500, 330, 700, 400}) {
        pane->resize(300, height);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane->height() == height; }));
        EXPECT_EQ(pane->division(), 1000) << height;
    }

    // Dragged below the bottom: 500 twips above it, then 1000 on release.
    QTest::mousePress(pane->imgSplitter, Qt::LeftButton, {}, QPoint(20, 5));
    QTest::mouseMove(pane->imgSplitter, QPoint(20, 2000));
    EXPECT_EQ(pane->dragBarTop(), 400 * 15 - 500);
    QTest::mouseRelease(pane->imgSplitter, Qt::LeftButton, {}, QPoint(20, 2000));
    EXPECT_EQ(pane->division(), 400 * 15 - 1000);

    // A click without a move leaves it where it is.
    const int division = pane->division();
    QTest::mouseClick(pane->imgSplitter, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(pane->division(), division);
}

TEST_F(ExplorerPaneTest, TheChosenFilterStaysAsTheUserMovesBetweenFolders)
{
    make("a.txt");
    make("b.html");
    make("c.cpp");
    make("sub/d.txt");
    make("sub/e.htm");
    make("sub/f.TXT");

    ASSERT_EQ(pane->cmbMain->itemText(0), "All Files");
    ASSERT_EQ(pane->cmbMain->itemText(1), "Text Files");
    ASSERT_EQ(pane->cmbMain->itemText(2), "Html Files");

    chooseFolder(dir + "/");
    EXPECT_EQ(listed(), QStringList({"a.txt", "b.html", "c.cpp"}));

    chooseFilter(1);
    EXPECT_EQ(listed(), QStringList({"a.txt"}));
    chooseFolder(dir + "/sub/");
    EXPECT_EQ(listed(), QStringList({"d.txt", "f.TXT"})); // letter case does not matter

    chooseFilter(2); // patterns separated by ";"
    EXPECT_EQ(listed(), QStringList({"e.htm"}));
    chooseFolder(dir + "/");
    EXPECT_EQ(listed(), QStringList({"b.html"}));

    chooseFilter(0);
    EXPECT_EQ(listed(), QStringList({"a.txt", "b.html", "c.cpp"}));

    // The computer node lists the volumes.
    pellor::test::clickNode(*pane->aFolder, pane->aFolder->rootKey());
    EXPECT_EQ(pane->aFile->GetPath(), "ROOT");
    const QStringList volumes = listed();
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_TRUE(pane->aFile->rowIsFolder(0));
}

TEST_F(ExplorerPaneTest, ARightClickedFileGetsTheContextMenuAndTheListFollowsWhatItDid)
{
    make("a.txt");
    chooseFolder(dir + "/");
    ASSERT_EQ(listed(), QStringList({"a.txt"}));

    QStringList asked;
    bool ranAction = false;
    pane->fileContextMenu = [&](QWidget *view, const QString &path, double, double, int) {
        EXPECT_EQ(view, pane->aFile->LV());
        asked << path;
        if (ranAction)
            make("renamed.txt"); // what a desktop action might leave behind
        return ranAction;
    };
    auto rightClick = [&] {
        ASSERT_TRUE(pane->aFile->selectKey(dir + "/a.txt"));
        const QPoint at = pane->aFile->LV()->visualRect(pane->aFile->LV()->currentIndex()).center();
        QTest::mouseClick(pane->aFile->LV()->viewport(), Qt::RightButton, {}, at);
    };

    // Dismissed: the list stays as it was.
    make("unseen.txt");
    rightClick();
    EXPECT_EQ(asked, QStringList({dir + "/a.txt"}));
    EXPECT_EQ(listed(), QStringList({"a.txt"}));

    // An action ran: the folder is read again.
    ranAction = true;
    rightClick();
    EXPECT_EQ(listed(), QStringList({"a.txt", "renamed.txt", "unseen.txt"}));
}

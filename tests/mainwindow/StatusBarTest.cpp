// The status bar as the user sees it while editing.
#include "platform/editor/CodeEditor.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QTabBar>
#include <QTest>

using namespace pellor;

namespace {

using StatusBarTest = test::FrameFixture;

bool focusOn(QWidget *widget)
{
    widget->setFocus();
    return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; });
}

} // namespace

// The Insert key switches the editor between inserting and overwriting; the
// "INS" panel follows it, per document.
TEST_F(StatusBarTest, InsertPanelFollowsTheEditorsMode)
{
    QLabel *ins = frame->statusPanel(5);
    ASSERT_NE(ins, nullptr);
    frmDoc *first = openDoc("a.txt", "abc\n");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(focusOn(first->rt));
    EXPECT_TRUE(ins->isEnabled());

    test::pressKeys("Ins");
    ASSERT_TRUE(QTest::qWaitFor([ins] { return !ins->isEnabled(); }));
    EXPECT_TRUE(first->rt->overwriteMode());
    test::typeKeys("X");
    EXPECT_EQ(first->rt->text(), "Xbc\n"); // the panel says what the keys do

    frmDoc *second = openDoc("b.txt", "def\n");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(focusOn(second->rt));
    ASSERT_TRUE(QTest::qWaitFor([ins] { return ins->isEnabled(); }));

    ASSERT_TRUE(focusOn(first->rt));
    ASSERT_TRUE(QTest::qWaitFor([ins] { return !ins->isEnabled(); }));
    test::pressKeys("Ins");
    ASSERT_TRUE(QTest::qWaitFor([ins] { return ins->isEnabled(); }));
    EXPECT_EQ(frame->statusPanel(4)->text(), "CAPS");
    EXPECT_EQ(frame->statusPanel(6)->text(), "NUM");
}

// Panel 1 names the document in front with its file's picture beside the
// text, follows the document brought forward and drops the picture once the
// last one closes.
TEST_F(StatusBarTest, StatusPanelShowsTheFilesPictureBesideItsName)
{
    // The picture the window's tab shows for a file: the file's own picture.
    const auto tabPicture = [this](const QString &name) {
        for (int i = 0; i < frame->tbFiles->count(); ++i)
            if (frame->tbFiles->tabText(i).endsWith(name))
                return frame->tbFiles->tabIcon(i);
        return QIcon();
    };
    const auto shows = [](const QIcon &shown, const QIcon &expected) {
        return !shown.isNull() && shown.pixmap(16).toImage() == expected.pixmap(16).toImage();
    };
    QLabel *panel = frame->statusPanel(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(frame->statusPicture().isNull());

    frmDoc *page = openDoc("page.htm", "<p>x</p>\n");
    ASSERT_NE(page, nullptr);
    frmDoc *code = openDoc("main.cpp", "int x;\n");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(panel->text(), "Editing main.cpp");
    EXPECT_TRUE(shows(frame->statusPicture(), tabPicture("main.cpp")));
    EXPECT_GE(panel->contentsMargins().left(), 16); // the text starts after the picture

    ASSERT_TRUE(focusOn(page->rt));
    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->text() == "Editing page.htm"; }));
    EXPECT_TRUE(shows(frame->statusPicture(), tabPicture("page.htm")));

    ASSERT_TRUE(test::chooseMenuItem(*frame, "mnuCloseDocument"));
    ASSERT_TRUE(test::chooseMenuItem(*frame, "mnuCloseDocument"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame->statusPicture().isNull(); }));
    EXPECT_EQ(panel->text(), "Ready");
    EXPECT_LT(panel->contentsMargins().left(), 16);
}

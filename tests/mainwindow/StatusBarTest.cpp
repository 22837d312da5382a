// The status bar as the user sees it while editing.
#include "platform/editor/CodeEditor.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/UserActions.h"

#include <QLabel>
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

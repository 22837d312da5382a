// Enter in the Recent list (where File > Open Recent puts the keyboard)
// opens the file, as a double click does.
#include "documents/frmDoc.h"
#include "panes/frmOutput.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/UserActions.h"
#include "tests/support/realinput/RealInput.h"

#include <QTreeWidget>

using namespace pellor::test;

using RecentList = FrameFixture;

// The file is opened and closed again to get it into the list, then reopened from there by
// keyboard alone.
TEST_F(RecentList, EnterInTheRecentListOpensTheFile)
{
    const QString path = file(QStringLiteral("recent.txt"), "recent text\n");
    frmDoc *doc = open(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->Unload());
    QCoreApplication::processEvents();
    // With no document left in front, a document that appears after Return can only come from the
    // list.
    ASSERT_EQ(ActiveDocument(), nullptr);
    ASSERT_TRUE(realx::bringToFront(frame.get()));

    ASSERT_TRUE(chooseMenuItem(*frame, QStringLiteral("mnuRecent")));
    QTreeWidget *recent = frame->assistantPane->lstRec();
    // Return is sent to the focused widget, so the list must have the keyboard first.
    ASSERT_TRUE(QTest::qWaitFor([recent] { return recent->hasFocus(); }, 3000));
    ASSERT_GE(recent->topLevelItemCount(), 1);
    realx::pressKeys(QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([] { return ActiveDocument() != nullptr; }, 3000));
    // The path shows that the current row was this file and not another entry.
    EXPECT_EQ(ActiveDocument()->Filename, path);
}

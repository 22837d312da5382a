// The console line of the assistant pane offers the last command selected
// after Enter, so the next command typed replaces it.
#include "panes/frmOutput.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/realinput/RealInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace pellor::test;

using ConsoleLine = FrameFixture;

// The test types two commands with real key presses and never clears the line between them, so
// what reaches ran second shows whether the first was replaced.
TEST_F(ConsoleLine, TheConsoleLineOffersTheLastCommandSelected)
{
    frmOutput *pane = frame->assistantPane;
    ASSERT_NE(pane, nullptr);
    QStringList ran;
    // Records each submitted line in place of the pane's own handler.
    pane->consoleTyped = [&ran](const QString &typed) {
        ran << typed;
        return true;
    };
    ASSERT_TRUE(realx::bringToFront(frame.get()));
    pane->selectTab(frmOutput::TabOutput);
    ASSERT_TRUE(QTest::qWaitFor([pane] { return pane->txtCom->isVisible(); }, 3000));
    realx::click(pane->txtCom->lineEdit());
    // Keys go to whichever widget has the focus, so typing waits for it.
    ASSERT_TRUE(QTest::qWaitFor([pane] { return pane->txtCom->lineEdit()->hasFocus(); }, 3000));

    realx::typeText(QStringLiteral("echo hi"));
    realx::pressKeys(QStringLiteral("Return"));
    EXPECT_EQ(pane->txtCom->lineEdit()->selectedText(), QStringLiteral("echo hi"));
    // If "echo hi" were no longer selected, these letters would join it and ran would not end in a
    // plain "ls".
    realx::typeText(QStringLiteral("ls"));
    realx::pressKeys(QStringLiteral("Return"));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("echo hi"), QStringLiteral("ls")}));
}

// Zindle's command box offers the last command selected after Enter, so the
// next command typed replaces it.
#include "tests/pad/PadFixture.h"
#include "tests/support/realinput/RealInput.h"

#include <QComboBox>
#include <QLineEdit>

using namespace pellor;
using namespace pellor::test;

using PadCommandBox = PadFixture;

TEST_F(PadCommandBox, TheCommandBoxOffersTheLastCommandSelected)
{
    if (!pad->mnuConsole->isChecked())
        pad->mnuConsole->trigger();
    ASSERT_TRUE(realx::bringToFront(pad.get()));
    realx::click(pad->txtCom->lineEdit());
    ASSERT_TRUE(QTest::qWaitFor([this] { return pad->txtCom->lineEdit()->hasFocus(); }, 3000));
    realx::typeText(QStringLiteral("echo hi"));
    realx::pressKeys(QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return pad->txtCom->count() > 0; }, 3000));
    EXPECT_EQ(pad->txtCom->lineEdit()->selectedText(), QStringLiteral("echo hi"));
    realx::typeText(QStringLiteral("ls"));
    EXPECT_EQ(pad->txtCom->currentText(), QStringLiteral("ls"));
}

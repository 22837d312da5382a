// The assistant pane as the frame docks it: its activation and unload run
// though it is no window of its own.
#include "core/modReg.h"
#include "panes/frmOutput.h"
#include "platform/panels/PanelContainer.h"
#include "tests/support/FrameFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>

using namespace pellor::test;

namespace {

class AssistantPaneInFrame : public FrameFixture
{
protected:
    frmOutput *pane() const { return frame->assistantPane; }
    void showPane()
    {
        if (!frame->ttMain->Panels(QStringLiteral("outpanel"))->Visible())
            frame->ExecM(QStringLiteral("assistant_pane"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane()->isVisible(); }));
    }
    void clickTab(int tab)
    {
        QTest::mouseClick(pane()->tbMain, Qt::LeftButton, {}, pane()->tbMain->tabRect(tab - 1).center());
    }
};

} // namespace

TEST_F(AssistantPaneInFrame, ExitSavesTheTabTheUserLeftItOn)
{
    showPane();
    clickTab(frmOutput::TabNotes);
    ASSERT_EQ(pane()->selectedTab(), frmOutput::TabNotes);
    frame->ExecM(QStringLiteral("exit"));
    EXPECT_EQ(GetInterfaceSetting(QStringLiteral("outpanel"), QStringLiteral("Pane"), QString()).toString(),
              QStringLiteral("3"));

    // The next start opens the pane on that tab.
    ClosingAllWindows = true;
    frame.reset();
    ClosingAllWindows = false;
    frame = std::make_unique<frmMain>();
    frame->Form_Load();
    EXPECT_EQ(pane()->selectedTab(), frmOutput::TabNotes);
}

TEST_F(AssistantPaneInFrame, FocusEnteringTheDockedPaneAppliesTheConsoleLook)
{
    SaveInterfaceSetting(QStringLiteral("Console"), QStringLiteral("0"), 255);      // red text
    SaveInterfaceSetting(QStringLiteral("Console"), QStringLiteral("1"), 0xFFFF00); // cyan back
    SaveInterfaceSetting(QStringLiteral("Console"), QStringLiteral("FontBold"), 1);
    SaveInterfaceSetting(QStringLiteral("Console"), QStringLiteral("Fontsize"), 14);
    showPane();
    ASSERT_NE(pane()->txtOp->palette().color(QPalette::Text), QColor(Qt::red));

    QTest::mouseClick(pane()->txtOp->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane()->isAncestorOf(QApplication::focusWidget()); }));
    EXPECT_EQ(pane()->txtOp->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(pane()->txtOp->palette().color(QPalette::Base), QColor(Qt::cyan));
    EXPECT_EQ(pane()->txtCom->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(pane()->txtOp->font().bold()); // stored as "FontBold", read as "Fontbold"
    EXPECT_EQ(pane()->txtOp->font().pointSize(), 14);
    EXPECT_EQ(pane()->txtCom->font(), pane()->txtOp->font());
}

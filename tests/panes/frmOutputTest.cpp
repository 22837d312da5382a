/*
 * Checks the pane that holds the output box with its command line, the task, note and recent
 * lists, and controls added by assistants. The layout tests feed plain numbers to layoutOutputPane
 * and compare rectangles in twips, with no widget involved. The others build a real pane and drive
 * it through tab choices, resizes, menus, focus and closing. Tabs are numbered from 1, with the
 * four built-in ones first and assistants from 5 on. The chosen tab outlives a pane in the
 * interface settings: it is read when a pane is built and written when the pane unloads.
 */
#include "panes/frmOutput.h"

#include "core/modReg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace pellor::panes;

namespace {

// L and T are the space kept free at the left and top; W and H are the totals taken off the width
// and height. The strip height, for example, is 4000 - 330 = 3670.
OutputLayoutInput workedExample(bool toolbarShown)
{
    OutputLayoutInput in;
    in.innerWidth = 6000;
    in.innerHeight = 4000;
    in.L = 30;
    in.T = 300;
    in.W = 60;
    in.H = 330;
    in.listToolbarShown = toolbarShown;
    in.toolbarWidth = 330;
    // The output height is measured from this earlier top, not from the new one: 4000 - 350 - 800
    // = 2850.
    in.outputTop = 350; // laid out before: T + 50
    in.commandHeight = 315;
    in.runWidth = 405;
    in.runHeight = 300;
    return in;
}

// Names the controls that belong to the chosen tab. The tab strip and the focus relay are there on
// all tabs, so they are left out. The names are sorted, so expected lists must be in alphabetical
// order.
QStringList shownControls(const frmOutput &pane)
{
    QStringList shown;
    for (QWidget *w : pane.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // isHidden looks at the child's own state, so this also works on a pane that was never
        // shown, where isVisible would be false for all its children.
        if (!w->isHidden() && !w->objectName().isEmpty() && w != pane.tbMain && w != pane.picFocus
            && !qobject_cast<QMenu *>(w))
            shown << w->objectName();
    }
    shown.sort();
    return shown;
}

} // namespace

TEST(frmOutputLayout, WorkedExampleOnTheOutputTab)
{
    const OutputLayout o = layoutOutputPane(workedExample(false));
    EXPECT_EQ(o.tabStrip, (TwipsRect{30, 300, 5930, 3670}));
    EXPECT_EQ(o.output, (TwipsRect{90, 350, 5770, 2850}));
    EXPECT_EQ(o.command.left, 90);
    // The command line starts 50 below the output box: 350 + 2850 + 50 = 3250.
    EXPECT_EQ(o.command.top, 3250);
    EXPECT_EQ(o.command.width, 5265);
    EXPECT_EQ(o.command.height, 315);
    // The run button follows the command line after the same gap, 90 + 5265 + 50 = 5405, and ends
    // at 5810, which is 50 short of the output box's right edge at 5860.
    EXPECT_EQ(o.run, (TwipsRect{5405, 3250, 405, 300}));
    // Lists have no command line under them, so they are taller than the output box. They end at
    // 350 + 3230 = 3580, level with the toolbars at 300 + 3280.
    EXPECT_EQ(o.lists, (TwipsRect{90, 350, 5770, 3230}));
    EXPECT_EQ(o.toolbars, (TwipsRect{30, 300, 330, 3280})); // beside the lists, above the tabs
}

TEST(frmOutputLayout, WorkedExampleWithAListToolbarShown)
{
    const OutputLayout o = layoutOutputPane(workedExample(true));
    // The views move right of the toolbar; the tabs stay where they were.
    EXPECT_EQ(o.tabStrip, (TwipsRect{30, 300, 5930, 3670}));
    EXPECT_EQ(o.toolbars, (TwipsRect{30, 300, 330, 3280}));
    // The left edge moves by the toolbar width, 90 + 330 = 420, and the width shrinks by the same
    // 330, so the right edge stays at 5860.
    EXPECT_EQ(o.output, (TwipsRect{420, 350, 5440, 2850}));
    EXPECT_EQ(o.lists, (TwipsRect{420, 350, 5440, 3230}));
    EXPECT_EQ(o.command.left, 420);
    EXPECT_EQ(o.command.width, 4935);
    // Only the command line gives up width: 420 + 4935 + 50 is still 5405, so the run button
    // doesn't move.
    EXPECT_EQ(o.run.left, 5405);
}

TEST(frmOutputLayout, FirstLayoutMeasuresFromTheDesignTopThenSettles)
{
    OutputLayoutInput in = workedExample(false);
    in.outputTop = 120; // the design top
    const OutputLayout first = layoutOutputPane(in);
    // Measured from 120 the height is 3080, which is 230 more than the settled 2850.
    EXPECT_EQ(first.output.height, 4000 - 120 - 800);
    // Each result's top is the next call's input, as in a live pane. From the second call on the
    // top no longer changes, so the third result equals the second.
    in.outputTop = first.output.top;
    const OutputLayout second = layoutOutputPane(in);
    EXPECT_EQ(second.output.height, 2850);
    in.outputTop = second.output.top;
    EXPECT_EQ(layoutOutputPane(in).output, second.output);
}

// Choosing a tab never moves the tabs: the strip and every tab keep their
// places, and a list's toolbar stays above them.
TEST(frmOutput, TheTabsStayInPlaceWhicheverTabIsChosen)
{
    frmOutput pane;
    pane.resize(900, 240);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    // Declared after the pane, so it is destroyed first and leaves its parent. The other way
    // round, the pane would delete an object on the stack.
    QWidget assistantControl;
    pane.addAssistant(QStringLiteral("Tic"), &assistantControl);
    QRect strip;
    QList<QRect> tabs;
    // Goes through all five tabs and back to the first, so a shift on the way back would show as
    // well.
    for (int tab : {1, 2, 3, 4, 5, 1}) {
        pane.selectTab(tab);
        QCoreApplication::processEvents();
        QList<QRect> now;
        // tabRect counts from the strip's own corner. Adding the strip's position gives places in
        // the pane, which can be compared even if the strip had moved.
        for (int i = 0; i < pane.tbMain->count(); ++i)
            now << pane.tbMain->tabRect(i).translated(pane.tbMain->pos());
        // The first pass records the places that all later passes must match.
        if (strip.isNull()) {
            strip = pane.tbMain->geometry();
            tabs = now;
        }
        EXPECT_EQ(pane.tbMain->geometry(), strip) << "tab " << tab;
        EXPECT_EQ(now, tabs) << "tab " << tab;
        for (QToolBar *bar : {pane.tbTasks(), pane.tbNotes(), pane.tbRec()})
            if (bar->isVisible()) {
                EXPECT_FALSE(bar->geometry().intersects(strip)) << "tab " << tab;
            }
    }
}

TEST(frmOutput, ControlsAndTabs)
{
    frmOutput pane;
    EXPECT_EQ(pane.windowTitle(), QStringLiteral("Assistant Pane"));
    ASSERT_EQ(pane.tabCount(), 4);
    const char *tabs[][2] = {{"Output", "Output Window"}, {"Tasks", "Tasks Pane"}, {"Notes", "Notes Pane"},
                             {"Recent", "Recent Files"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pane.tbMain->tabText(i), QString::fromLatin1(tabs[i][0]));
        EXPECT_EQ(pane.tbMain->tabToolTip(i), QString::fromLatin1(tabs[i][1]));
    }
    EXPECT_TRUE(pane.txtOp->isReadOnly());
    EXPECT_EQ(pane.txtOp->font().family(), QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(pane.txtOp->font().pointSizeF(), 8.25);
    EXPECT_EQ(pane.txtCom->toolTip(), QStringLiteral("You can execute console commands here.  eg: dir c:\\"));
    EXPECT_EQ(pane.cmdRun->text(), QStringLiteral(">"));
    EXPECT_EQ(pane.cmdRun->toolTip(), QStringLiteral("Click here to run this command"));
    EXPECT_EQ(pane.lstTodo()->columnCount(), 6);
    EXPECT_EQ(pane.lstTodo()->headerItem()->text(5), QStringLiteral("Modified At"));
    EXPECT_EQ(pane.lstNotes()->columnCount(), 4);
    EXPECT_EQ(pane.lstRec()->columnCount(), 3);
    EXPECT_EQ(pane.lstRec()->topLevelItemCount(), 0);
    // Toolbar actions are looked up by object name, which serves as their key.
    EXPECT_NE(pane.tbTasks()->findChild<QAction *>(QStringLiteral("del")), nullptr);
    EXPECT_NE(pane.tbRec()->findChild<QAction *>(QStringLiteral("remall")), nullptr);
}

TEST(frmOutput, EachTabShowsItsView)
{
    frmOutput pane;
    pane.resize(400, 260);
    QWidget assistantControl;
    assistantControl.setObjectName(QStringLiteral("assistant1"));
    // The first assistant gets index 0 and so tab 5. The returned index is not a tab number.
    EXPECT_EQ(pane.addAssistant(QStringLiteral("Tic"), &assistantControl), 0);
    // Each list must hold exactly the chosen tab's controls, so a view left over from the tab
    // before would fail too. Output comes last to check the way back from an assistant.
    const struct { int tab; QStringList shown; } cases[] = {
        {2, {"lstTodo", "tbTasks"}},
        {3, {"lstNotes", "tbNotes"}},
        {4, {"lstRec", "tbRec"}},
        {5, {"assistant1"}},
        {1, {"cmdRun", "txtCom", "txtOp"}},
    };
    for (const auto &c : cases) {
        pane.selectTab(c.tab);
        EXPECT_EQ(pane.selectedTab(), c.tab);
        EXPECT_EQ(shownControls(pane), c.shown) << c.tab;
    }
    // The assistant control is laid out where the lists are.
    pane.selectTab(5);
    // The recent list is hidden here but keeps the geometry from the layout, so the two can be
    // compared.
    EXPECT_EQ(assistantControl.geometry(), pane.lstRec()->geometry());
    // Takes the control away from the pane before the check on a released one.
    assistantControl.setParent(nullptr);

    // An assistant control its owner released leaves an empty tab, not a crash.
    auto *released = new QWidget;
    const int n = pane.addAssistant(QStringLiteral("Diary"), released);
    delete released;
    // Four built-in tabs, counted from 1, come before the assistants, hence 5 + n.
    pane.selectTab(5 + n);
    EXPECT_EQ(pane.assistant(n), nullptr);
    EXPECT_TRUE(shownControls(pane).isEmpty());
}

TEST(frmOutput, LaysOutInsideThePanelsClientArea)
{
    frmOutput pane;
    // The rectangle only carries four numbers, L, T, W and H of the worked example; it is not an
    // area on screen. In pixels the output box then starts at 90 / 15 = 6 and 350 / 15 = 23.3,
    // which becomes 23.
    pane.panelInsets = [] { return QRect(30, 300, 60, 330); };
    pane.resize(400, 266);
    // The first layouts measure the output box's height from its earlier top;
    // after that it settles.
    pane.Form_Resize();
    pane.Form_Resize();
    // 15 twips to the pixel: the output box starts at (90, 350) twips.
    EXPECT_EQ(pane.txtOp->geometry().topLeft(), QPoint(6, 23));
    const QRect op = pane.txtOp->geometry();
    EXPECT_EQ(pane.txtCom->geometry().left(), op.left());
    EXPECT_GT(pane.txtCom->geometry().top(), op.bottom());
    EXPECT_EQ(pane.cmdRun->geometry().top(), pane.txtCom->geometry().top());
    EXPECT_EQ(pane.lstRec()->geometry().left(), op.left());
    // The tabs run along the bottom of the working area, below the output box
    // and the command line, and stay whole inside the window.
    EXPECT_GT(pane.tbMain->geometry().top(), pane.txtCom->geometry().bottom());
    // QRect's bottom is the last row inside the rectangle, so the lowest one allowed is height -
    // 1.
    EXPECT_LE(pane.tbMain->geometry().bottom(), pane.height() - 1);
    // Repeated layouts with unchanged sizes place everything identically.
    const QRect before = pane.txtOp->geometry();
    pane.Form_Resize();
    pane.Form_Resize();
    EXPECT_EQ(pane.txtOp->geometry(), before);
}

TEST(frmOutput, SavedStartTabIsRestored)
{
    // Only 2 to 4 come back as stored. A 5 would be an assistant's tab, which a new pane doesn't
    // have, so it falls back to 1 like text, an empty value or a number out of range.
    const struct { const char *stored; int tab; } cases[] = {
        {"2", 2}, {"3", 3}, {"4", 4}, {"5", 1}, {"0", 1}, {"abc", 1}, {"", 1}, {"-1", 1},
    };
    for (const auto &c : cases) {
        // Must come before the pane is built, since the pane picks its start tab while being
        // constructed.
        SaveInterfaceSetting(QStringLiteral("outpanel"), QStringLiteral("Pane"), QString::fromLatin1(c.stored));
        frmOutput pane;
        EXPECT_EQ(pane.selectedTab(), c.tab) << c.stored;
        // The number alone isn't enough: the tab's controls must be showing as well.
        EXPECT_EQ(shownControls(pane).isEmpty(), false) << c.stored;
    }
}

TEST(frmOutput, UnloadTogglesThePanelAndSavesTheSelectedTab)
{
    // Declared outside the block so that it outlives the pane and also catches a command sent
    // while the pane is destroyed.
    std::vector<QString> sent;
    {
        frmOutput pane;
        pane.execM = [&](const QString &t) {
            sent.push_back(t);
            return QString();
        };
        pane.selectTab(frmOutput::TabNotes);
        pane.show();
        // A close the user asks for is refused; the pane stays.
        ASSERT_NE(pane.windowHandle(), nullptr);
        // What the window system sends for the close box.
        QCloseEvent closeBox;
        // Sent to the window handle rather than the pane, so Qt passes it on as a spontaneous
        // close. The close() call further down is not spontaneous, and that one goes through.
        QApplication::sendEvent(pane.windowHandle(), &closeBox);
        QApplication::processEvents();
        EXPECT_TRUE(pane.isVisible());
        // A refused close must not toggle the panel either.
        EXPECT_TRUE(sent.empty());
        // The program's close at exit goes through.
        EXPECT_TRUE(pane.close());
        EXPECT_FALSE(pane.isVisible());
    }
    // One command in all, although the pane was both closed and destroyed.
    EXPECT_EQ(sent, std::vector<QString>{QStringLiteral("assistant_pane")});
    EXPECT_EQ(GetInterfaceSetting(QStringLiteral("outpanel"), QStringLiteral("Pane"), QString()).toString(),
              QStringLiteral("3"));
}

TEST(frmOutput, RightClickOnTheTabsOffersTheViewsOnly)
{
    frmOutput pane;
    pane.resize(400, 260);
    pane.show();
    const QPoint at = pane.tbMain->rect().center();
    // The event is sent directly, so the menu is already open when sendEvent returns.
    QMouseEvent press(QEvent::MouseButtonPress, at, pane.tbMain->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(pane.tbMain, &press);
    EXPECT_TRUE(pane.mnuView->isVisible());
    for (QAction *v : pane.mnuV)
        EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(pane.mnuListView->menuAction()->isVisible());
    // The same menu also holds the task and note submenus. menuAction is a submenu's entry in its
    // parent, so its visibility tells whether the entry is offered.
    EXPECT_FALSE(pane.mnuSTasks->menuAction()->isVisible());
    EXPECT_FALSE(pane.mnuSNotes->menuAction()->isVisible());
    EXPECT_FALSE(pane.mnuBreak->isVisible());
    pane.mnuView->hide();

    // mnuV counts from 0 and tabs from 1, so entry 2 chooses tab 3, the notes.
    pane.mnuV[2]->trigger();
    EXPECT_EQ(pane.selectedTab(), int(frmOutput::TabNotes));
    pane.mnuV[0]->trigger();
    EXPECT_EQ(pane.selectedTab(), int(frmOutput::TabOutput));
}

TEST(frmOutput, ListAndDetailsViewsLeaveTheRecentListAlone)
{
    frmOutput pane;
    pane.viewMenu();
    pane.mnuList->trigger();
    EXPECT_TRUE(pane.lstTodo()->isHeaderHidden());
    EXPECT_TRUE(pane.lstNotes()->isHeaderHidden());
    // The list view hides the further columns as well as the header.
    EXPECT_TRUE(pane.lstNotes()->isColumnHidden(1));
    EXPECT_FALSE(pane.lstRec()->isHeaderHidden());
    pane.mnuDetails->trigger();
    EXPECT_FALSE(pane.lstTodo()->isHeaderHidden());
    // Column 5 is the last of the six, so the details view has to bring the columns back right to
    // the end.
    EXPECT_FALSE(pane.lstTodo()->isColumnHidden(5));
}

TEST(frmOutput, FocusRelayMovesOnToTheCommandLineOnlyWhenItShows)
{
    frmOutput pane;
    pane.resize(400, 260);
    pane.show();
    // The application has a focus widget only while one of its windows is active.
    pane.activateWindow();
    pane.picFocus->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), pane.txtCom);

    pane.selectTab(frmOutput::TabTasks);
    pane.picFocus->setFocus();
    QApplication::processEvents();
    // The command line is hidden on the Tasks tab, so the relay keeps the focus instead of handing
    // it on.
    EXPECT_EQ(QApplication::focusWidget(), pane.picFocus);
}

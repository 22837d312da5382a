#include "mainwindow/OutputServices.h"
#include "panes/frmOutput.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTabBar>
#include <gtest/gtest.h>

using namespace pellor::mainwindow;

TEST(OutputServices, TextRules)
{
    const struct { const char *name; QString message; bool brk, prompt; std::optional<QString> appended; } cases[] = {
        {"blanks only", "   ", false, false, std::nullopt},
        {"empty", "", true, true, std::nullopt},
        {"line breaks alone are written", "\r\n", false, false, "\r\n\r\n"},
        {"blanks are kept", " a ", false, false, " a \r\n"},
        {"two breaks become one", "a\r\n\r\nb", false, false, "a\r\nb\r\n"},
        {"three become two", "a\r\n\r\n\r\nb", false, false, "a\r\n\r\nb\r\n"},
        {"four become two", "a\r\n\r\n\r\n\r\nb", false, false, "a\r\n\r\nb\r\n"},
        {"break before", "x", true, false, "\r\nx\r\n"},
        {"prompt, lone LF", "a\nb", false, true, "-> a\r\nb\r\n"},
        {"prompt, CR LF gains a CR", "a\r\nb", false, true, "-> a\r\r\nb\r\n"},
        {"prompt and break", "s", true, true, "\r\n-> s\r\n"},
        {"LF without prompt stays", "a\nb", false, false, "a\nb\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(putStatusText(c.message, c.brk, c.prompt), c.appended) << c.name;
}

namespace {

// The frame's side of the output services, with the View menu's item and the
// assistant_pane body that toggles the pane by that item's check.
struct Frame
{
    frmOutput pane;
    QAction mnuOutput;
    int assistorCalls = 0;
    bool paneCanShow = true;
    OutputServices services;

    Frame()
    {
        mnuOutput.setCheckable(true);
        OutputServices::Hooks hooks;
        hooks.pane = [this] { return &pane; };
        hooks.paneItemChecked = [this] { return mnuOutput.isChecked(); };
        hooks.assistorPane = [this] {
            ++assistorCalls;
            if (!paneCanShow)
                return;
            pane.setVisible(!mnuOutput.isChecked());
            mnuOutput.setChecked(pane.isVisible());
        };
        services.setHooks(hooks);
        pane.resize(400, 260);
    }
};

} // namespace

TEST(OutputServices, PutStatusAppendsWithoutRewritingTheBox)
{
    Frame f;
    f.services.PutStatus(QStringLiteral("dir"), false, true);
    f.services.PutStatus(QStringLiteral("done"), true, false);
    EXPECT_EQ(f.pane.outputText(), QStringLiteral("-> dir\r\n\r\ndone\r\n"));

    f.pane.txtOp->clear();
    f.services.PutStatus(QStringLiteral("y"));
    f.services.PutStatus(QStringLiteral("x"), true, false);
    EXPECT_EQ(f.pane.outputText(), QStringLiteral("y\r\n\r\nx\r\n"));
    // The caret ends at the end of the box.
    EXPECT_TRUE(f.pane.txtOp->textCursor().atEnd());
}

TEST(OutputServices, HiddenPaneIsShownOnItsOutputTabFirst)
{
    Frame f;
    f.pane.selectTab(frmOutput::TabTasks);
    ASSERT_FALSE(f.pane.isVisible());

    f.services.PutStatus(QStringLiteral("   "));
    EXPECT_FALSE(f.pane.isVisible());
    EXPECT_EQ(f.assistorCalls, 0);
    EXPECT_EQ(f.pane.selectedTab(), int(frmOutput::TabTasks));

    f.services.PutStatus(QStringLiteral("x"));
    EXPECT_TRUE(f.pane.isVisible());
    EXPECT_TRUE(f.mnuOutput.isChecked());
    EXPECT_EQ(f.pane.selectedTab(), int(frmOutput::TabOutput));
    EXPECT_FALSE(f.pane.txtOp->isHidden());
    EXPECT_EQ(f.pane.outputText(), QStringLiteral("x\r\n"));

    // Shown and checked: the toggle is not run again (it would hide the pane).
    f.services.PutStatus(QStringLiteral("y"));
    EXPECT_EQ(f.assistorCalls, 1);
    EXPECT_TRUE(f.pane.isVisible());
}

TEST(OutputServices, MessageIsKeptWhenThePaneCannotBeShown)
{
    Frame f;
    f.paneCanShow = false;
    f.services.PutStatus(QStringLiteral("kept"));
    EXPECT_EQ(f.assistorCalls, 1);
    EXPECT_EQ(f.pane.outputText(), QStringLiteral("kept\r\n"));
}

TEST(OutputServices, FullBoxDropsItsOldestLinesAndKeepsTheNewOne)
{
    using pellor::panes::kOutputLineLimit;
    Frame f;
    const int lines = kOutputLineLimit + kOutputLineLimit / 10 + 50;
    for (int i = 0; i < lines; ++i)
        f.services.PutStatus(QStringLiteral("line %1").arg(i));
    f.services.PutStatus(QStringLiteral("newest"));

    const QString text = f.pane.outputText();
    EXPECT_TRUE(text.endsWith(QStringLiteral("line %1\r\nnewest\r\n").arg(lines - 1)));
    EXPECT_FALSE(text.contains(QStringLiteral("\nline 0\r\n")) || text.startsWith(QStringLiteral("line 0\r\n")));
    const int blocks = f.pane.txtOp->document()->blockCount();
    EXPECT_GE(blocks, kOutputLineLimit);
    EXPECT_LE(blocks, kOutputLineLimit + kOutputLineLimit / 10 + 1);
}

TEST(OutputServices, LinesReachTheBoxAtTheNextEventLoopTurnOrWithinABurst)
{
    Frame f;
    f.services.PutStatus(QStringLiteral("first"));
    QApplication::processEvents();
    EXPECT_EQ(f.pane.txtOp->toPlainText(), QStringLiteral("first\n"));
    EXPECT_TRUE(f.pane.txtOp->textCursor().atEnd());

    // A burst that never yields still reaches the box every so many lines.
    for (int i = 0; i < pellor::panes::kFlushLines; ++i)
        f.services.PutStatus(QStringLiteral("burst %1").arg(i));
    EXPECT_TRUE(f.pane.txtOp->toPlainText().contains(QStringLiteral("burst %1\n").arg(pellor::panes::kFlushLines - 1)));

    f.services.PutStatus(QStringLiteral("waiting"));
    f.pane.clearOutput();
    QApplication::processEvents();
    EXPECT_EQ(f.pane.outputText(), QString());
}

TEST(OutputServices, ExecCommandSwitchesToOutputBeforeTheLineRuns)
{
    Frame f;
    f.pane.selectTab(frmOutput::TabNotes);
    int tabWhenRun = 0;
    QString line;
    f.pane.consoleRunner = [&](const QString &l) {
        tabWhenRun = f.pane.selectedTab();
        line = l;
    };
    f.services.ExecCommand(QStringLiteral("dir"));
    EXPECT_EQ(line, QStringLiteral("dir"));
    EXPECT_EQ(tabWhenRun, int(frmOutput::TabOutput));
    EXPECT_TRUE(f.pane.isVisible());

    // Without a console runner the line goes nowhere, and nothing is pretended.
    f.pane.consoleRunner = nullptr;
    f.services.ExecCommand(QStringLiteral("dir"));
    EXPECT_EQ(f.pane.outputText(), QString());
}

/*
 * Tests the path a menu caption takes to a command. The text is normalised to a key, the key finds
 * a table entry, and ExecM runs the body registered under that entry's body name, or the design
 * control's command when the view mode is 1. The result is an empty string or a failure
 * description, and most entries then give the focus back to the active child. ExecM also leaves a
 * guard set that swallows the next direct ExecCmd, so the order of calls on one dispatcher
 * matters. Most tests use a Recorder, whose counters show which of these steps happened.
 */
#include "mainwindow/CommandTable.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace pellor::mainwindow;

namespace {

// A dispatcher whose every body records its own name, with a host that
// records where the focus went and what the design control was sent.
struct Recorder
{
    CommandDispatcher dispatcher;
    std::vector<QString> ran;
    int focusCalls = 0;
    // Read through the host at dispatch, so a test can change it after construction; 0 stands for
    // the code view and 1 for the design view.
    int viewMode = 0;
    std::vector<std::pair<int, int>> designCommands;
    // Returned by the design command; empty means success.
    QString designFailure;

    // The lambdas hold this, so a Recorder must stay where it was built and not be copied or
    // moved.
    Recorder()
    {
        for (const CommandEntry &e : commandTable()) {
            // An empty body name marks an entry that is found but runs nothing, such as "toolbar".
            if (!*e.body)
                continue;
            const QString body = QString::fromLatin1(e.body);
            // The name is captured by value because the lambda outlives the loop. Two entries may
            // share a body, as "help_center" and "general_help" do; the second registration then
            // just replaces an identical one.
            dispatcher.setBody(body, [this, body] {
                ran.push_back(body);
                return QString();
            });
        }
        // updateText stays unset, so the design view tests on a Recorder also cover a host without
        // it.
        DispatchHost host;
        host.viewMode = [this] { return viewMode; };
        host.focusActiveChild = [this] { ++focusCalls; };
        host.designExecCommand = [this](int c, int o) {
            designCommands.emplace_back(c, o);
            return designFailure;
        };
        dispatcher.setHost(host);
    }
};

} // namespace

TEST(CommandTable, NormalisationDropsStopsAndAmpersandsAndLowersCase)
{
    // "&Goto Line..." loses the ampersand and three stops, turns its blank into an underscore and
    // becomes "goto_line". Blanks at the ends are not trimmed, and a tab, hyphen, slash or bracket
    // passes through unchanged.
    const struct { const char *text; const char *key; } cases[] = {
        {"&Goto Line...", "goto_line"},
        {"Save A&ll", "save_all"},
        {"new document", "new_document"},
        {"new_document ", "new_document_"},
        {"&Help Center (HTML)", "help_center_(html)"},
        {"Date/Time", "date/time"},
        {"&EXIT", "exit"},
        {"Delete", "delete"},
        {"Tile Horrizontal", "tile_horrizontal"},
        {"  a-b\t", "__a-b\t"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normaliseCommandText(QString::fromUtf8(c.text)), QString::fromUtf8(c.key)) << c.text;
}

TEST(CommandTable, CallerTextsReachTheirBodies)
{
    // A null body means that nothing may run, whether the name is unknown or its entry has no
    // body.
    const struct { const char *text; const char *body; bool focusBack; } cases[] = {
        {"&Goto Line...", "Goto_Line", true},
        {"Date/Time", "datetimefile", true},
        {"&Exit", "Exit", true},
        {"&EXIT", "Exit", true},
        {"new document", "New_Document", true},
        {"Save A&ll", "Save_All", true},
        {"Delete", "deletefile", true},
        {"new_document ", nullptr, true},       // trailing blank: no such name
        {"&Help Center (HTML)", nullptr, true}, // no such name, the focus still goes back
        {"help_center", "General_Help", true},
        {"general_help", "General_Help", true},
        {"toolbar", nullptr, true},             // matches and does nothing
        {"file_associations", nullptr, true},
        {"run_with_associated_program", "Run_With_Program", false},
        {"show_file_in_browser", "Show_File_in_Browser", false},
        {"binary_editor", "Binary_Editor", false},
    };
    for (const auto &c : cases) {
        // A new recorder per case, so that the counts below belong to one dispatch only.
        Recorder r;
        EXPECT_EQ(r.dispatcher.ExecM(QString::fromUtf8(c.text)), QString()) << c.text;
        if (c.body) {
            ASSERT_EQ(r.ran.size(), 1u) << c.text;
            EXPECT_EQ(r.ran.front(), QString::fromLatin1(c.body)) << c.text;
        } else {
            EXPECT_TRUE(r.ran.empty()) << c.text;
        }
        EXPECT_EQ(r.focusCalls, c.focusBack ? 1 : 0) << c.text;
    }
}

TEST(CommandTable, EveryEntryIsReachedByItsOwnNameAndRunsOnlyItsBody)
{
    const auto table = commandTable();
    // The size and the names at index 0, 28 and 65 pin the table's order as well as its length;
    // adding or moving an entry means changing them here.
    ASSERT_EQ(table.size(), 66u);
    EXPECT_STREQ(table.front().name, "new_project");
    EXPECT_STREQ(table[28].name, "date/time");
    EXPECT_STREQ(table.back().name, "exit");

    std::set<QString> names;
    int noFocus = 0;
    // Must be a reference: findCommand's pointer is compared with the entry's own address, which a
    // copy would not have.
    for (const CommandEntry &e : table) {
        const QString name = QString::fromLatin1(e.name);
        EXPECT_TRUE(names.insert(name).second) << "duplicate " << e.name;
        // A name that normalising would change could not be reached, since the caller's text is
        // normalised before the lookup.
        EXPECT_EQ(normaliseCommandText(name), name) << e.name;
        EXPECT_EQ(findCommand(name), &e) << e.name;
        noFocus += e.focusBack ? 0 : 1;

        Recorder r;
        r.dispatcher.ExecM(name);
        if (*e.body) {
            ASSERT_EQ(r.ran.size(), 1u) << e.name;
            EXPECT_EQ(r.ran.front(), QString::fromLatin1(e.body)) << e.name;
        } else {
            EXPECT_TRUE(r.ran.empty()) << e.name;
        }
        EXPECT_EQ(r.focusCalls, e.focusBack ? 1 : 0) << e.name;
    }
    // These are the three entries with a false focusBack in the caller texts test above.
    EXPECT_EQ(noFocus, 3);
}

TEST(CommandTable, DesignViewRunsTheDesignControlsCommandInstead)
{
    // The command and option are the two arguments the design control must receive, in that order.
    const struct { const char *name; int command; int option; } designed[] = {
        {"cut", 5003, 2}, {"copy", 5002, 2}, {"paste", 5032, 2},
        {"delete", 5004, 2}, {"select_all", 5035, 2}, {"find", 5008, 1},
    };
    int withDesign = 0;
    for (const CommandEntry &e : commandTable())
        withDesign += e.hasDesignAction() ? 1 : 0;
    // Keeps the list above complete: a further entry with a design action fails here until it is
    // added.
    EXPECT_EQ(withDesign, 6);

    for (const auto &d : designed) {
        Recorder design;
        design.viewMode = 1;
        design.dispatcher.ExecM(QString::fromLatin1(d.name));
        EXPECT_TRUE(design.ran.empty()) << d.name;
        ASSERT_EQ(design.designCommands.size(), 1u) << d.name;
        EXPECT_EQ(design.designCommands.front(), std::make_pair(d.command, d.option)) << d.name;

        // The same name with the view mode left at 0 runs the body and sends the design control
        // nothing.
        Recorder code;
        code.dispatcher.ExecM(QString::fromLatin1(d.name));
        EXPECT_EQ(code.ran.size(), 1u) << d.name;
        EXPECT_TRUE(code.designCommands.empty()) << d.name;
    }

    // Commands without a design action run their body in the design view too.
    Recorder undo;
    undo.viewMode = 1;
    undo.dispatcher.ExecM(QStringLiteral("undo"));
    EXPECT_EQ(undo.ran, std::vector<QString>{QStringLiteral("undofile")});
    EXPECT_TRUE(undo.designCommands.empty());
}

TEST(CommandTable, DesignViewTextIsCopiedBeforeTheCommandRuns)
{
    QString designText = QStringLiteral("<p>shown</p>");
    QString codeText = QStringLiteral("<p>stale</p>");
    QString seen;
    CommandDispatcher d;
    DispatchHost host;
    host.viewMode = [] { return 1; };
    // Were this called after the body, seen would hold the stale text.
    host.updateText = [&] { codeText = designText; };
    d.setHost(host);
    d.setBody(QStringLiteral("Save_Document"), [&] {
        seen = codeText;
        return QString();
    });
    d.ExecM(QStringLiteral("&Save Document"));
    EXPECT_EQ(seen, designText);
}

TEST(CommandTable, ResultIsTheFailingBodysDescription)
{
    Recorder r;
    // Replaces the body the recorder registered under this name.
    r.dispatcher.setBody(QStringLiteral("Binary_Editor"),
                         [] { return QStringLiteral("File not found: veltobin"); });
    EXPECT_EQ(r.dispatcher.ExecM(QStringLiteral("binary_editor")), QStringLiteral("File not found: veltobin"));

    // An exception does not leave ExecM; its what() text becomes the result. The lambda needs its
    // return type spelled out because it returns nothing to deduce it from.
    r.dispatcher.setBody(QStringLiteral("Options"), []() -> QString { throw std::runtime_error("broken"); });
    EXPECT_EQ(r.dispatcher.ExecM(QStringLiteral("editor_options")), QStringLiteral("broken"));

    r.viewMode = 1;
    r.designFailure = QStringLiteral("Command refused");
    EXPECT_EQ(r.dispatcher.ExecM(QStringLiteral("cut")), QStringLiteral("Command refused"));
}

TEST(CommandTable, AbsentBodiesAndNoWindowDoNothingAndReportNothing)
{
    // A frame that registered nothing yet and has no child window.
    CommandDispatcher bare;
    EXPECT_EQ(bare.ExecM(QStringLiteral("undo")), QString());
    // "cut" has a design action as well, so this also covers a dispatcher with no host to ask for
    // the view mode.
    EXPECT_EQ(bare.ExecM(QStringLiteral("cut")), QString());

    // A host whose view-mode read fails counts as the code view.
    CommandDispatcher d;
    DispatchHost host;
    host.viewMode = []() -> int { throw std::runtime_error("no active child"); };
    bool ran = false;
    d.setHost(host);
    d.setBody(QStringLiteral("cutfile"), [&] {
        ran = true;
        return QString();
    });
    EXPECT_EQ(d.ExecM(QStringLiteral("Cu&t")), QString());
    EXPECT_TRUE(ran);
}

TEST(CommandTable, GuardMakesTheFirstDirectCallAfterExecMDoNothing)
{
    Recorder r;
    EXPECT_FALSE(r.dispatcher.CommandGuard());
    // Before any ExecM, a direct call dispatches.
    r.dispatcher.ExecCmd(QStringLiteral("undo"));
    EXPECT_EQ(r.ran.size(), 1u);

    r.dispatcher.ExecM(QStringLiteral("redo"));
    EXPECT_TRUE(r.dispatcher.CommandGuard());
    EXPECT_EQ(r.ran.size(), 2u);
    const int focusBefore = r.focusCalls;

    // The guard is used up here: the call runs nothing, returns an empty result and clears the
    // guard, so the next direct call runs.
    EXPECT_EQ(r.dispatcher.ExecCmd(QStringLiteral("undo")), QString());
    EXPECT_EQ(r.ran.size(), 2u);
    EXPECT_EQ(r.focusCalls, focusBefore); // the focus is not moved either
    EXPECT_FALSE(r.dispatcher.CommandGuard());

    r.dispatcher.ExecCmd(QStringLiteral("undo"));
    EXPECT_EQ(r.ran.size(), 3u);

    // The frame's activation clears the guard between ExecM and a direct call.
    r.dispatcher.ExecM(QStringLiteral("undo"));
    r.dispatcher.setCommandGuard(false);
    r.dispatcher.ExecCmd(QStringLiteral("undo"));
    // ExecM made it 4 and the direct call 5; with the guard still set it would have stayed at 4.
    EXPECT_EQ(r.ran.size(), 5u);

    // Calls through ExecM always dispatch.
    r.dispatcher.ExecM(QStringLiteral("undo"));
    r.dispatcher.ExecM(QStringLiteral("undo"));
    // The guard left by the first ExecM does not stop the second, so both add to the 5.
    EXPECT_EQ(r.ran.size(), 7u);
}

TEST(CommandTable, NestedDispatchRunsBothAndLeavesTheGuardSet)
{
    Recorder r;
    // A body that runs another command, as a script run from a menu does.
    r.dispatcher.setBody(QStringLiteral("Options"), [&r] {
        // This body replaces the recording one, so it must record itself, and does so before the
        // inner call to show the order.
        r.ran.push_back(QStringLiteral("Options"));
        EXPECT_EQ(r.dispatcher.ExecM(QStringLiteral("&Goto Line...")), QString());
        return QStringLiteral("outer failed");
    });
    // The inner command's empty result does not overwrite the outer body's description.
    EXPECT_EQ(r.dispatcher.ExecM(QStringLiteral("editor_options")), QStringLiteral("outer failed"));
    EXPECT_EQ(r.ran, (std::vector<QString>{QStringLiteral("Options"), QStringLiteral("Goto_Line")}));
    EXPECT_TRUE(r.dispatcher.CommandGuard());
    // One return of the focus for each of the two dispatches.
    EXPECT_EQ(r.focusCalls, 2);
}

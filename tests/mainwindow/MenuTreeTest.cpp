#include "mainwindow/CommandTable.h"
#include "mainwindow/MenuTree.h"
#include "platform/paths/AppPaths.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace pellor::mainwindow;

namespace {

QString itemId(const MenuItem &m)
{
    return m.index < 0 ? m.name : QStringLiteral("%1(%2)").arg(m.name).arg(m.index);
}

// Every item that goes through the dispatcher, with the command it must reach
// ("" where it goes through the dispatcher and no command bears its name).
const std::map<QString, QString> &dispatched()
{
    static const std::map<QString, QString> table = {
        {"mnuNew", "new_document"}, {"mnuOpen", "open_document"}, {"mnuCloseDocument", "close_document"},
        {"mnuNewProject", "new_project"}, {"Web", "open_project_folder"}, {"cproj", "close_project_folder"},
        {"openftp", "open_from_ftp"}, {"saveto", "save_to_ftp"}, {"save", "save_document"},
        {"saveas", "save_document_as"}, {"saveall", "save_all"}, {"Printnow", "print"},
        {"printsetup", "printer_setup"}, {"mnuRefreshLib", "refresh_library_folder"},
        {"properties", "active_document_properties"}, {"mnuexit", "exit"},
        {"undo", "undo"}, {"redo", "redo"}, {"Cut", "cut"}, {"Copy", "copy"}, {"paste", "paste"},
        {"Delete", "delete"}, {"FindHT", "find"}, {"selectall", "select_all"}, {"selectline", "select_line"},
        {"mnuESel", "export_selection_to_library"}, {"mnuExportFile", "export_file_to_library"},
        {"mnuClear", "clear_output_window"}, {"datetime", "date/time"},
        {"Find", "find"}, {"findnext", "find_next"}, {"findprev", "find_previous"}, {"replace", "replace"},
        {"mgoto", "goto_line"},
        {"mnuLookup", "lookup_toolbox"}, {"mnuOutput", "assistant_pane"}, {"manager", "show_workdesk"},
        {"mnuWindowTabs", "window_tabs"}, {"statusbar2", "status_bar"}, {"mnuBrowser", "browser"},
        {"mnuLabels", ""}, {"whitespace", "white_spaces"},
        {"mnuExecuteBatch", "compile_using_batch_file"}, {"mnuPrRun", "run_with_associated_program"},
        {"inbrowser", "show_file_in_browser"},
        {"mnuHome", "home"}, {"mnuBack", "go_back"}, {"mnuForward", "go_forward"}, {"mnuStop", "stop"},
        {"mnuRefresh", "refresh"},
        {"mnuOptions", "editor_options"}, {"mnuConsoleColor", "console_color_options"},
        {"mnuAutosave", "enable_autosave"},
        {"tilehor", "tile_horrizontal"}, {"tilever", "tile_vertical"}, {"arrangeicons", "arrange_icons"},
        {"cascade", "casade"}, {"closeall", "close_all_windows"},
        {"about", "about_pellor"},
        // Opening these menus passes their captions; nothing runs.
        {"mnuSearch", ""}, {"view", ""}, {"language", ""}, {"mnuTools", ""}, {"window", ""},
    };
    return table;
}

// Items that act by themselves. Some have captions that would reach a
// command, which is why they must not be dispatched.
const std::set<QString> &ownActions()
{
    static const std::set<QString> names = {
        "mnuReopen", "mnuRecent", "mnuRefreshlook", "mnuComment", "mnuUncomment", "mnuEditScript(0)",
        "mnuBM", "mnuBMU", "mnuBMN", "mnuBMP", "mnuLook(0)", "mnuAutoLookup", "mnuViewIndentation",
        "mnuGrid", "mnuDetails", "tb(0)", "tb(1)", "tb(2)", "mnuViewF(0)", "mnuViewF(6)",
        "InsertSub(0)", "InsertSub(1)", "InsertHTML", "InsOther(0)", "mnuFont", "mnuBold", "mnuFR",
        "FormatSub(0)", "FormatSub(15)", "TableSub(0)", "TableSub(11)", "D2DSub(0)", "D2DSub(8)",
        "LangCommand(0)", "lang(0)", "mnuLangEdit", "task(0)", "task(2)", "note(0)", "note(2)",
        "Plugin(0)", "mnuScriptsSub(0)", "mnuRefreshScripts", "mnuHelpChm", "genhelp", "mnuQst",
        "mnuSubFolder", "mnuAff", "mnuHWebsite", "mnuCredits", "mnuZ(0)", "mnuZ(6)",
        "Insert", "Format", "Table", "D2D",
    };
    return names;
}

struct Built
{
    QMenuBar bar;
    std::vector<QString> execTexts;
    std::vector<std::pair<QString, int>> owns;

    Built()
    {
        MenuCallbacks cb;
        cb.execM = [this](const QString &t) { execTexts.push_back(t); };
        cb.own = [this](const QString &n, int i) { owns.emplace_back(n, i); };
        buildMenuBar(&bar, cb);
    }
};

} // namespace

TEST(MenuTree, EveryCaptionReachesItsCommandOrIsAnOwnAction)
{
    std::set<QString> seenDispatched;
    std::set<QString> seenOwn;
    std::set<QString> ids;
    forEachMenuItem([&](const MenuItem &item, const MenuItem *) {
        const QString id = itemId(item);
        EXPECT_TRUE(ids.insert(id).second) << "two controls named " << id.toStdString();
        switch (item.action) {
        case MenuAction::Dispatch:
        case MenuAction::DispatchText: {
            const auto it = dispatched().find(id);
            ASSERT_NE(it, dispatched().end()) << id.toStdString() << " dispatches but should not";
            seenDispatched.insert(id);
            const QString text = item.action == MenuAction::Dispatch ? item.caption : item.text;
            const CommandEntry *entry = findCommand(normaliseCommandText(text));
            if (it->second.isEmpty()) {
                EXPECT_EQ(entry, nullptr) << id.toStdString();
            } else {
                ASSERT_NE(entry, nullptr) << id.toStdString() << " '" << text.toStdString() << "'";
                EXPECT_EQ(QString::fromLatin1(entry->name), it->second) << id.toStdString();
            }
            break;
        }
        case MenuAction::Own:
            EXPECT_FALSE(item.isSeparator()) << id.toStdString();
            seenOwn.insert(id);
            break;
        case MenuAction::None:
            // Only separators, submenu holders and the inert "Open File With.." have no action.
            EXPECT_TRUE(item.isSeparator() || item.isMenu() || id == QLatin1String("mnuOpenwith"))
                << id.toStdString();
            break;
        }
    });
    for (const auto &[id, command] : dispatched())
        EXPECT_TRUE(seenDispatched.count(id)) << id.toStdString() << " missing or not dispatched";
    for (const QString &id : ownActions())
        EXPECT_TRUE(seenOwn.count(id)) << id.toStdString() << " missing or not an own action";
}

TEST(MenuTree, BarHoldsTheTopLevelMenusInOrder)
{
    Built b;
    const QStringList expected = {"&File", "&Edit", "&Search", "&View", "&Insert", "F&ormat", "T&able",
                                  "&Design", "&Run", "&Language", "&Browser", "&Tools", "&Plug-ins",
                                  "&Window", "&Help", "&Zoom"};
    QStringList titles;
    for (QAction *a : b.bar.actions())
        titles << a->text();
    EXPECT_EQ(titles, expected);
    EXPECT_FALSE(findMenu(&b.bar, QStringLiteral("mnuZoom"))->menuAction()->isVisible());
    ASSERT_NE(findMenu(&b.bar, QStringLiteral("mnuLookuptabs")), nullptr);
    EXPECT_EQ(findMenu(&b.bar, QStringLiteral("mnuLookuptabs"))->title(), QStringLiteral("&Lookup Tabs"));
}

TEST(MenuTree, StartStatesAndShortcuts)
{
    Built b;
    const struct {
        const char *name;
        int index;
        const char *caption;
        const char *shortcut;
        bool checked, enabled, visible;
    } cases[] = {
        {"mnuNew", -1, "&New Document", "Ctrl+N", false, true, true},
        {"mnuexit", -1, "&Exit", "Ctrl+Q", false, true, true},
        {"Delete", -1, "&Delete", "Del", false, true, true},
        {"mnuComment", -1, "&Comment Block", "Shift+F8", false, false, true},
        {"mnuUncomment", -1, "&Uncomment Block", "Shift+F9", false, false, true},
        {"mnuEditScript", 0, "Edit Menu Scripts", "", false, false, true},
        {"mnuClear", -1, "&Clear Output Window", "Ctrl+F11", false, true, true},
        {"datetime", -1, "Date/Time", "F7", false, true, true},
        {"mgoto", -1, "&Goto Line...", "Ctrl+G", false, true, true},
        {"mnuBM", -1, "&Set/Unset Bookmark", "Ctrl+Shift+F3", false, true, true},
        {"mnuLookup", -1, "&Lookup Toolbox", "F4", true, true, true},
        {"mnuLook", 0, "&No Tabs Found", "", false, false, true},
        {"mnuOutput", -1, "&Assistant Pane", "Shift+F4", false, true, true},
        {"manager", -1, "&Show Workdesk", "Ctrl+R", true, true, true},
        {"mnuWindowTabs", -1, "&Window Tabs", "", true, true, true},
        {"statusbar2", -1, "&Status Bar", "", true, true, true},
        {"mnuAutoLookup", -1, "Auto Change &Lookup", "", true, true, true},
        {"mnuLabels", -1, "&Button Labels", "", true, true, false},
        {"whitespace", -1, "&White Spaces", "", false, true, true},
        {"mnuViewIndentation", -1, "Allow &Language Indentation", "", false, true, true},
        {"mnuGrid", -1, "Designer &Grid", "", false, true, false},
        {"mnuDetails", -1, "&Designer Details", "", false, true, false},
        {"mnuViewF", 5, "&Project Templates Folder", "", false, true, true},
        {"InsertSub", 1, "Hyperlink...", "Ctrl+J", false, true, true},
        {"D2DSub", 0, "Set  Absolute", "", false, true, true},
        {"mnuExecuteBatch", -1, "&Compile Using Batch File", "Ctrl+F5", false, true, true},
        {"mnuPrRun", -1, "&Run With Associated Program", "F6", false, true, true},
        {"mnuOpenwith", -1, "&Open File With..", "", false, true, false},
        {"lang", 0, "Normal Text", "", false, true, true},
        {"mnuBack", -1, "&Go Back", "Shift+F1", false, true, true},
        {"Plugin", 0, "No Plugins Found", "", false, false, true},
        {"mnuScriptsSub", 0, "No Scripts Found", "", false, false, true},
        {"cascade", -1, "&Casade", "", false, true, true},
        {"mnuHelpChm", -1, "&Help Center (CHM)", "F1", false, true, true},
        {"about", -1, "&About Pellor", "Ctrl+F1", false, true, true},
        {"mnuZ", 6, "&500%", "", false, true, true},
    };
    for (const auto &c : cases) {
        QAction *a = findMenuItem(&b.bar, QString::fromLatin1(c.name), c.index);
        ASSERT_NE(a, nullptr) << c.name << "(" << c.index << ")";
        EXPECT_EQ(a->text(), QString::fromLatin1(c.caption)) << c.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut))) << c.name;
        EXPECT_EQ(a->isChecked(), c.checked) << c.name;
        EXPECT_EQ(a->isVisible(), c.visible) << c.name;
        // Qt disables a hidden item (its shortcut must not fire); it comes back
        // enabled when shown.
        a->setVisible(true);
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.name;
    }
    // The separator of the Language array is an item of the array too.
    QAction *langSep = findMenuItem(&b.bar, QStringLiteral("lang"), 1);
    ASSERT_NE(langSep, nullptr);
    EXPECT_TRUE(langSep->isSeparator());
    EXPECT_EQ(findMenuItem(&b.bar, QStringLiteral("FormatSub"), 15)->text(), QString());
}

TEST(MenuTree, ItemsHandTheirCaptionAtClickTimeAndNeverFlipTheirOwnCheck)
{
    Built b;
    QAction *lookup = findMenuItem(&b.bar, QStringLiteral("mnuLookup"));
    lookup->trigger();
    EXPECT_EQ(b.execTexts, std::vector<QString>{QStringLiteral("&Lookup Toolbox")});
    EXPECT_TRUE(lookup->isChecked()); // the command, not the click, sets the mark

    // The caption as it reads at the time of the click.
    QAction *labels = findMenuItem(&b.bar, QStringLiteral("mnuLabels"));
    labels->setText(QStringLiteral("&Goto Line..."));
    labels->trigger();
    EXPECT_EQ(b.execTexts.back(), QStringLiteral("&Goto Line..."));

    findMenuItem(&b.bar, QStringLiteral("FindHT"))->trigger();
    EXPECT_EQ(b.execTexts.back(), QStringLiteral("Find"));
    QAction *autosave = findMenuItem(&b.bar, QStringLiteral("mnuAutosave"));
    autosave->trigger();
    EXPECT_EQ(b.execTexts.back(), QStringLiteral("enable_autosave"));
    EXPECT_FALSE(autosave->isChecked());

    const size_t dispatchedSoFar = b.execTexts.size();
    QAction *autoLookup = findMenuItem(&b.bar, QStringLiteral("mnuAutoLookup"));
    autoLookup->trigger();
    findMenuItem(&b.bar, QStringLiteral("mnuViewF"), 3)->trigger();
    findMenuItem(&b.bar, QStringLiteral("mnuRefreshlook"))->trigger();
    findMenuItem(&b.bar, QStringLiteral("mnuOpenwith"))->trigger();
    EXPECT_EQ(b.execTexts.size(), dispatchedSoFar);
    EXPECT_TRUE(autoLookup->isChecked());
    EXPECT_EQ(b.owns, (std::vector<std::pair<QString, int>>{{QStringLiteral("mnuAutoLookup"), -1},
                                                          {QStringLiteral("mnuViewF"), 3},
                                                          {QStringLiteral("mnuRefreshlook"), -1}}));
}

TEST(MenuTree, OpeningATopLevelMenuRunsNoCommand)
{
    // Through a real dispatcher whose every body records that it ran.
    CommandDispatcher dispatcher;
    std::vector<QString> ran;
    for (const CommandEntry &e : commandTable()) {
        const QString body = QString::fromLatin1(e.body);
        if (!body.isEmpty())
            dispatcher.setBody(body, [&ran, body] {
                ran.push_back(body);
                return QString();
            });
    }
    QMenuBar bar;
    std::vector<QString> texts;
    std::vector<QString> owns;
    MenuCallbacks cb;
    cb.execM = [&](const QString &t) {
        texts.push_back(t);
        dispatcher.ExecM(t);
    };
    cb.own = [&](const QString &n, int) { owns.push_back(n); };
    buildMenuBar(&bar, cb);

    for (const char *name : {"File", "mnuSearch", "view", "language", "mnuTools", "window", "help", "Insert"})
        emit findMenu(&bar, QString::fromLatin1(name))->aboutToShow();
    EXPECT_EQ(texts, (std::vector<QString>{"&Search", "&View", "&Language", "&Tools", "&Window"}));
    EXPECT_EQ(owns, std::vector<QString>{QStringLiteral("Insert")});
    EXPECT_TRUE(ran.empty());

    // Edit's Find and Search's Find reach the same command.
    findMenuItem(&bar, QStringLiteral("FindHT"))->trigger();
    findMenuItem(&bar, QStringLiteral("Find"))->trigger();
    EXPECT_EQ(ran, (std::vector<QString>{QStringLiteral("findfile"), QStringLiteral("findfile")}));
}

TEST(MenuTree, HelpPagesFoldersAndPrintedHandlers)
{
    using pellor::platform::AppPaths;
    const struct { const char *item; QString path; } pages[] = {
        {"mnuHelpChm", AppPaths::docsFolder() + "/hc/qvhelp.chm"},
        {"genhelp", AppPaths::docsFolder() + "/hc/default.htm"},
        {"mnuQst", AppPaths::docsFolder() + "/hc/qst.htm"},
        {"mnuSubFolder", AppPaths::docsFolder() + "/aboutfolders.htm"},
        {"mnuAff", AppPaths::docsFolder() + "/hc/affil.htm"},
        {"mnuHWebsite", QString()},
        {"about", QString()},
    };
    for (const auto &p : pages)
        EXPECT_EQ(helpPagePath(QString::fromLatin1(p.item)), p.path) << p.item;

    EXPECT_EQ(viewFolderPath(0), AppPaths::libraryFolder());
    EXPECT_EQ(viewFolderPath(3), AppPaths::pluginsFolder());
    EXPECT_EQ(viewFolderPath(5), AppPaths::templatesFolder());
    EXPECT_EQ(viewFolderPath(6), AppPaths::consoleFolder());
    EXPECT_EQ(viewFolderPath(7), QString());

    Built b;
    const QString text = printMenusText(&b.bar);
    EXPECT_TRUE(text.contains("Private Sub mnuNew_Click()\r\n    ' mnuNew: New Document\r\n    ExecM \"&New Document\"\r\nEnd Sub\r\n"));
    EXPECT_TRUE(text.contains("Private Sub mnuViewF_Click(Index As Integer)"));
    EXPECT_FALSE(text.contains("Sub bar1_Click"));
    EXPECT_TRUE(text.contains("\r\nEnd Sub\r\n\r\nPrivate Sub "));
}

TEST(MenuTree, AnItemTakenOutOfItsMenuIsNoLongerFound)
{
    // Menus that are rebuilt take their old items out and delete them later;
    // until then a lookup must find the new item of the same name and index.
    QMenuBar bar;
    QMenu *menu = bar.addMenu(QStringLiteral("Language"));
    auto *old = new QAction(QStringLiteral("C"), menu);
    old->setObjectName(QStringLiteral("lang"));
    old->setProperty("index", 2);
    menu->addAction(old);
    EXPECT_EQ(findMenuItem(&bar, QStringLiteral("lang"), 2), old);

    menu->removeAction(old);
    old->deleteLater();
    auto *fresh = new QAction(QStringLiteral("C++"), menu);
    fresh->setObjectName(QStringLiteral("lang"));
    fresh->setProperty("index", 2);
    menu->addAction(fresh);
    EXPECT_EQ(findMenuItem(&bar, QStringLiteral("lang"), 2), fresh);
    EXPECT_EQ(indexMenuItems(&bar).value(menuItemKey(QStringLiteral("lang"), 2)), fresh);
}

#include "core/FileIcon.h"
#include "mainwindow/StatusPanels.h"

#include <gtest/gtest.h>

using namespace pellor;
using namespace pellor::mainwindow;

TEST(FileIcon, KeyByExtension)
{
    const struct { const char *file; const char *key; } cases[] = {
        {"index.Html", "HTM"}, {"a.htm", "HTM"}, {"global.asa", "text"}, {"page.asp", "ASP"},
        {"app.js", "ASP"}, {"page.JSP", "ASP"}, {"data.xml", "xml"}, {"icon.ico", "Image"},
        {"arrow.cur", "Image"}, {"shot.PNG", "Image"}, {"a.tga", "Image"}, {"a.jpeg", "Image"},
        {"q.sql", "sql"}, {"main.cpp", "c/c++"}, {"main.c", "c/c++"}, {"App.java", "java"},
        {"notes.txt", "text"}, {"README", "text"}, {"name.", "DOC"}, {"", "DOC"},
        {"style.css", "text"}, {"/srv/www/dir.v2/page.HTML", "HTM"}, {"C:\\web\\a.b\\file", "text"},
        {"defs.h", "h"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FileIcon(QString::fromLatin1(c.file), false), QString::fromLatin1(c.key)) << c.file;
        EXPECT_EQ(FileIcon(QString::fromLatin1(c.file), true), QString::fromLatin1(c.key)) << c.file;
        EXPECT_FALSE(fileIconThemeName(FileIcon(QString::fromLatin1(c.file))).isEmpty()) << c.file;
    }
    EXPECT_EQ(fileIconThemeName(QStringLiteral("h")), fileIconThemeName(QStringLiteral("c/c++")));
}

TEST(StatusPanels, PanelsAndTheirPopups)
{
    const auto panels = statusPanels();
    ASSERT_EQ(panels.size(), 6u);
    EXPECT_STREQ(panels[0].text, "Welcome to Pellor");
    EXPECT_STREQ(panels[0].toolTip, "Shows Status");
    EXPECT_STREQ(panels[2].text, "Language");
    EXPECT_STREQ(panels[3].text, "CAPS");
    const struct { int panel; const char *menu; } cases[] = {
        {1, "window"}, {2, "mnuSearch"}, {3, "language"}, {4, ""}, {5, ""}, {6, ""}, {0, ""}, {7, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(statusPanelPopup(c.panel), QString::fromLatin1(c.menu)) << c.panel;
}

TEST(StandardToolbar, ButtonsAndClicks)
{
    const auto buttons = standardToolbar();
    ASSERT_EQ(buttons.size(), 31u);
    int gaps = 0, needDocument = 0;
    for (const ToolbarButton &b : buttons) {
        gaps += b.isGap() ? 1 : 0;
        needDocument += QLatin1String(b.tag) == QLatin1String("w") ? 1 : 0;
    }
    EXPECT_EQ(gaps, 10);
    EXPECT_EQ(needDocument, 13);
    EXPECT_STREQ(buttons[17].key, "Delete");

    const struct { const char *key; int viewMode; int designCommand; const char *exec; } clicks[] = {
        {"undo", 1, 5049, ""}, {"redo", 1, 5033, ""}, {"undo", 0, 0, "undo"}, {"redo", 0, 0, "redo"},
        {"Delete", 0, 0, "Delete"}, {"  save_all ", 0, 0, "save_all"}, {"cut", 1, 0, "cut"},
    };
    for (const auto &c : clicks) {
        const ToolbarClick click = toolbarButtonClick(QString::fromLatin1(c.key), c.viewMode);
        EXPECT_EQ(click.designCommand, c.designCommand) << c.key << c.viewMode;
        if (c.designCommand)
            EXPECT_EQ(click.designOption, 2);
        EXPECT_EQ(click.execText, QString::fromLatin1(c.exec)) << c.key;
    }

    EXPECT_EQ(buttonMenuClick(QString(), QStringLiteral("TXT")).newDocumentTag, QStringLiteral("TXT"));
    const ButtonMenuClick sep = buttonMenuClick(QStringLiteral("br1"), QString());
    EXPECT_TRUE(sep.newDocumentTag.isEmpty());
    EXPECT_EQ(sep.execText, QStringLiteral("br1"));
    EXPECT_EQ(openButtonMenu().size(), 3u);
    EXPECT_EQ(coolBands().size(), 4u);
    EXPECT_FALSE(coolBands()[3].shownAtDesign);
    EXPECT_EQ(browserToolbar().size(), 6u);
}

TEST(WindowTabs, ClickFollowsTheOneShotFlags)
{
    const struct {
        const char *name;
        const char *key;
        bool skip, window;
        TabClickAction action;
        int slot;
        bool skipAfter, windowAfter;
    } cases[] = {
        {"document tab", "key7", false, false, TabClickAction::FocusSlot, 7, false, false},
        {"two digits", "key12", false, false, TabClickAction::FocusSlot, 12, false, false},
        {"skip clears only itself", "key7", true, true, TabClickAction::None, -1, false, true},
        {"skip on the browser tab", "Browser", true, false, TabClickAction::None, -1, false, false},
        {"browser ignores WindowFlag", "Browser", false, true, TabClickAction::ShowBrowser, -1, false, true},
        {"WindowFlag is cleared", "key3", false, true, TabClickAction::None, -1, false, false},
        {"not a number", "keyx", false, false, TabClickAction::None, -1, false, false},
        {"beyond the slots", "key101", false, false, TabClickAction::None, -1, false, false},
        {"beyond 16 bits", "key70000", false, false, TabClickAction::None, -1, false, false},
    };
    for (const auto &c : cases) {
        bool skip = c.skip, window = c.window;
        const TabClick click = tabClick(QString::fromLatin1(c.key), skip, window);
        EXPECT_EQ(click.action, c.action) << c.name;
        if (c.action == TabClickAction::FocusSlot)
            EXPECT_EQ(click.slot, c.slot) << c.name;
        EXPECT_EQ(skip, c.skipAfter) << c.name;
        EXPECT_EQ(window, c.windowAfter) << c.name;
    }
}

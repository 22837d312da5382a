// The script menus: Plug-ins > Scripts ("*.vbs", numbered) and the Edit
// menu's scripts ("*.evbs"), their empty states, "&Refresh Scripts", and the
// name a chosen script runs under.

#include "automation/ScriptMenus.h"
#include "mainwindow/MenuTree.h"
#include "platform/paths/AppPaths.h"
#include "tests/automation/AutomationFixture.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

using pellor::automation::ScriptMenu;
using pellor::mainwindow::findMenu;
using pellor::mainwindow::findMenuItem;
using pellor::platform::AppPaths;
using pellor::test::AutomationTest;
using pellor::test::writeFile;

namespace {

// Shows the name the script runs under (the runner's caption).
const QByteArray kShowName = "Sub Main\r\n  For Each f In QV_FORMS\r\n"
                             "    If f.objectName = \"frmScript\" Then MsgBox f.windowTitle\r\n  Next\r\nEnd Sub\r\n";

class ScriptMenusTest : public AutomationTest
{
protected:
    static QString script(const QString &name) { return AppPaths::scriptsFolder() + u'/' + name; }

    // The captions of a menu's actions from the one named `from` to the one
    // named `to`, both included ("-" for a separator).
    QStringList captions(const QString &menu, const QString &from, const QString &to) const
    {
        QStringList out;
        bool inside = false;
        const QMenu *owner = findMenu(frame.get(), menu);
        if (!owner)
            return {QStringLiteral("<no menu ") + menu + u'>'};
        for (QAction *a : owner->actions()) {
            inside = inside || a->objectName() == from;
            if (!inside)
                continue;
            out << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
            if (a->objectName() == to)
                break;
        }
        return out;
    }
    QStringList scriptsMenu() const { return captions("mnuScripts", "mnuScriptsSub", "mnuRefreshScripts"); }
    QStringList editScripts() const { return captions("mnuEdit", "mnuEBb0", "mnuEBb1"); }

    static QStringList emptyScriptsMenu() { return {"No Scripts Found (off)", "-", "&Refresh Scripts"}; }
    static QStringList emptyEditScripts() { return {"-", "Edit Menu Scripts (off)", "-"}; }
};

TEST_F(ScriptMenusTest, WithoutScriptsBothMenusShowTheirEmptyState)
{
    // The folder is missing, then present and empty.
    QDir(AppPaths::scriptsFolder()).removeRecursively();
    frame->mnuRefreshScripts_Click();
    EXPECT_EQ(scriptsMenu(), emptyScriptsMenu());
    EXPECT_EQ(editScripts(), emptyEditScripts());
    QDir().mkpath(AppPaths::scriptsFolder());
    frame->mnuRefreshScripts_Click();
    EXPECT_EQ(scriptsMenu(), emptyScriptsMenu());
    EXPECT_EQ(editScripts(), emptyEditScripts());
}

TEST_F(ScriptMenusTest, EachKindIsListedInItsOwnMenu)
{
    writeFile(script("Wrap Lines.vbs"), kShowName);
    writeFile(script("a.b.vbs"), kShowName);
    writeFile(script("Tidy.evbs"), kShowName);
    writeFile(script("notes.txt"), "x");
    QDir().mkpath(script("folder.vbs"));
    frame->mnuRefreshScripts_Click();
    EXPECT_EQ(scriptsMenu(), QStringList({"&1 a.b Script", "&2 Wrap Lines Script", "-", "&Refresh Scripts"}));
    EXPECT_EQ(editScripts(), QStringList({"-", "Tidy", "-"}));
    EXPECT_EQ(findMenuItem(frame.get(), "mnuScriptsSub", 1)->data().toString(), QStringLiteral("Wrap Lines.vbs"));
    EXPECT_EQ(findMenuItem(frame.get(), "mnuEditScript", 0)->data().toString(), QStringLiteral("Tidy.evbs"));
}

TEST_F(ScriptMenusTest, TheFrameLoadListsTheScripts)
{
    writeFile(script("One.vbs"), kShowName);
    writeFile(script("Two.evbs"), kShowName);
    frmMain second;
    second.Form_Load();
    EXPECT_EQ(findMenuItem(&second, "mnuScriptsSub", 0)->text(), QStringLiteral("&1 One Script"));
    EXPECT_EQ(findMenuItem(&second, "mnuEditScript", 0)->text(), QStringLiteral("Two"));
}

TEST_F(ScriptMenusTest, ChosenScriptsRunUnderTheirDisplayNames)
{
    writeFile(script("Wrap Lines.vbs"), kShowName);
    writeFile(script("Zed.vbs"), kShowName);
    writeFile(script("Tidy.evbs"), kShowName);
    frame->mnuRefreshScripts_Click();
    findMenuItem(frame.get(), "mnuScriptsSub", 1)->trigger(); // an item made at run time
    EXPECT_TRUE(frame->scriptMenuAction("mnuScriptsSub", 0)); // item 0 comes through the frame
    EXPECT_TRUE(frame->scriptMenuAction("mnuEditScript", 0));
    EXPECT_EQ(boxTexts(), QStringList({"Zed Script", "Wrap Lines Script", "Tidy"}));
    EXPECT_FALSE(frame->scriptMenuAction("tb", 0));
}

TEST_F(ScriptMenusTest, TheTenthItemIsNumberedTenWithAccessKeyOne)
{
    for (char c = 'a'; c <= 'j'; ++c)
        writeFile(script(QString(QChar(c)) + ".vbs"), c == 'j' ? QByteArray() : kShowName);
    frame->mnuRefreshScripts_Click();
    QAction *tenth = findMenuItem(frame.get(), "mnuScriptsSub", 9);
    ASSERT_NE(tenth, nullptr);
    EXPECT_EQ(tenth->text(), QStringLiteral("&10 j Script"));
    EXPECT_EQ(QKeySequence::mnemonic(tenth->text()), QKeySequence(Qt::ALT | Qt::Key_1));
    tenth->trigger(); // j.vbs is empty
    EXPECT_EQ(boxTexts(), QStringList({"No code found for the script 'j Script'"}));
}

TEST_F(ScriptMenusTest, RefreshAfterTheLastScriptWentRestoresTheEmptyStates)
{
    writeFile(script("A.vbs"), kShowName);
    writeFile(script("B.vbs"), kShowName);
    writeFile(script("C.evbs"), kShowName);
    writeFile(script("D.evbs"), kShowName);
    frame->mnuRefreshScripts_Click();
    ASSERT_EQ(scriptsMenu().size(), 4);
    for (const char *name : {"A.vbs", "B.vbs", "C.evbs", "D.evbs"})
        QFile::remove(script(name));
    frame->mnuRefreshScripts_Click();
    EXPECT_EQ(scriptsMenu(), emptyScriptsMenu());
    EXPECT_EQ(editScripts(), emptyEditScripts());
    EXPECT_EQ(findMenuItem(frame.get(), "mnuScriptsSub", 1), nullptr);
    EXPECT_EQ(findMenuItem(frame.get(), "mnuEditScript", 1), nullptr);
    // The empty state's item runs nothing.
    frame->mnuScriptsSub_Click(0);
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(ScriptMenusTest, AScriptGoneSinceTheListWasBuiltRunsAsTheEmptyText)
{
    writeFile(script("Gone.vbs"), kShowName);
    writeFile(script("Gone.evbs"), kShowName);
    frame->mnuRefreshScripts_Click();
    QFile::remove(script("Gone.vbs"));
    QFile::remove(script("Gone.evbs"));
    frame->mnuScriptsSub_Click(0);
    frame->mnuEditScript_Click(0);
    EXPECT_EQ(boxTexts(), QStringList({"No code found for the script 'Gone Script'", "No code found for the script 'Gone'"}));
}

TEST(ScriptMenuCaptions, CaptionsAndDisplayNames)
{
    struct Case
    {
        ScriptMenu menu;
        int n;
        const char *file, *caption, *display;
    };
    const Case cases[] = {
        {ScriptMenu::Plugins, 1, "Wrap Lines.vbs", "&1 Wrap Lines Script", "Wrap Lines Script"},
        {ScriptMenu::Plugins, 12, "a.b.vbs", "&12 a.b Script", "a.b Script"},
        {ScriptMenu::Edit, 3, "Tidy.evbs", "Tidy", "Tidy"},
        {ScriptMenu::Edit, 1, "x.y.evbs", "x.y", "x.y"},
    };
    for (const Case &c : cases) {
        const QString caption = pellor::automation::ScriptItemCaption(c.menu, c.n, QString::fromUtf8(c.file));
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.file;
        EXPECT_EQ(pellor::automation::ScriptDisplayName(c.menu, caption), QString::fromUtf8(c.display)) << c.file;
    }
}

} // namespace

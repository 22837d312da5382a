// The script menus' items: Plug-ins > Scripts, the Edit menu's scripts and
// "&Refresh Scripts". The lists themselves are built by the automation
// subsystem (LoadScripts, LoadMenuScripts).

#include "mainwindow/frmMain.h"

#include "automation/ScriptMenus.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/modPlugins.h"

#include <QMenuBar>

using pellor::automation::RunScriptItem;
using pellor::automation::ScriptMenu;

bool frmMain::scriptMenuAction(const QString &name, int index)
{
    if (name == QLatin1String("mnuScriptsSub"))
        mnuScriptsSub_Click(index);
    else if (name == QLatin1String("mnuEditScript"))
        mnuEditScript_Click(index);
    else if (name == QLatin1String("mnuRefreshScripts"))
        mnuRefreshScripts_Click();
    else
        return false;
    return true;
}

namespace {
// The item as it stands now: the script menus are rebuilt under the
// remembered items, so they are looked up afresh.
QAction *scriptItem(const QMenuBar *bar, ScriptMenu menu, int index)
{
    return pellor::mainwindow::findMenuItem(bar, pellor::automation::scriptMenuSpec(menu).arrayName, index);
}
} // namespace

void frmMain::mnuScriptsSub_Click(int Index) { RunScriptItem(scriptItem(menuBar(), ScriptMenu::Plugins, Index), ScriptMenu::Plugins); }

void frmMain::mnuEditScript_Click(int Index) { RunScriptItem(scriptItem(menuBar(), ScriptMenu::Edit, Index), ScriptMenu::Edit); }

void frmMain::mnuRefreshScripts_Click()
{
    LoadScripts();
    LoadMenuScripts();
}

void frmMain::LoadScripts()
{
    ::LoadScripts(*this);
    forgetMenuItems();
}

void frmMain::LoadMenuScripts()
{
    ::LoadMenuScripts(*this);
    forgetMenuItems();
}

// The script menus' items: Plug-ins > Scripts, the Edit menu's scripts and
// "&Refresh Scripts". The lists themselves are built by the automation
// subsystem (LoadScripts, LoadMenuScripts).

#include "mainwindow/frmMain.h"

#include "automation/ScriptMenus.h"
#include "automation/modPlugins.h"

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

void frmMain::mnuScriptsSub_Click(int Index) { RunScriptItem(menuBar(), ScriptMenu::Plugins, Index); }

void frmMain::mnuEditScript_Click(int Index) { RunScriptItem(menuBar(), ScriptMenu::Edit, Index); }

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

#include "automation/modPlugins.h"

#include "automation/ScriptMenus.h"
#include "mainwindow/frmMain.h"

#include <QMenuBar>

using pellor::automation::FillScriptMenu;
using pellor::automation::ScriptMenu;

// The plug-in host fills this menu; until it exists the menu keeps its
// "No Plugins Found" item.
void LoadPlugins(frmMain &) {}

void LoadScripts(frmMain &frame)
{
    FillScriptMenu(frame.menuBar(), ScriptMenu::Plugins, [&frame](int index) { frame.mnuScriptsSub_Click(index); });
}

void LoadMenuScripts(frmMain &frame)
{
    FillScriptMenu(frame.menuBar(), ScriptMenu::Edit, [&frame](int index) { frame.mnuEditScript_Click(index); });
}

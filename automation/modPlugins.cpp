#include "automation/modPlugins.h"

#include "automation/PluginMenu.h"
#include "automation/ScriptMenus.h"
#include "platform/paths/AppPaths.h"
#include "mainwindow/frmMain.h"

#include <QMenuBar>

using pellor::automation::FillScriptMenu;
using pellor::automation::ScriptMenu;

void LoadPlugins(frmMain &frame)
{
    using namespace pellor::automation;
    FillPluginMenu(frame.menuBar(), ListPlugins(pellor::platform::AppPaths::pluginsFolder()),
                   [&frame](int index) { frame.Plugin_Click(index); });
    frame.forgetMenuItems();
}

void LoadScripts(frmMain &frame)
{
    FillScriptMenu(frame.menuBar(), ScriptMenu::Plugins, [&frame](int index) { frame.mnuScriptsSub_Click(index); });
}

void LoadMenuScripts(frmMain &frame)
{
    FillScriptMenu(frame.menuBar(), ScriptMenu::Edit, [&frame](int index) { frame.mnuEditScript_Click(index); });
}

#include "mainwindow/modPlugins.h"

#include "automation/PluginMenu.h"
#include "automation/ScriptMenus.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/frmMain.h"
#include "platform/paths/AppPaths.h"

#include <QMenuBar>

using pellor::automation::FillScriptMenu;
using pellor::automation::ScriptMenu;
using pellor::automation::scriptMenuSpec;
using pellor::mainwindow::findMenuItem;

void LoadPlugins(frmMain &frame)
{
    using namespace pellor::automation;
    FillPluginMenu(findMenuItem(frame.menuBar(), QStringLiteral("Plugin"), 0),
                   ListPlugins(pellor::platform::AppPaths::pluginsFolder()),
                   [&frame](int index) { frame.Plugin_Click(index); });
    frame.forgetMenuItems();
}

void LoadScripts(frmMain &frame)
{
    FillScriptMenu(findMenuItem(frame.menuBar(), scriptMenuSpec(ScriptMenu::Plugins).arrayName, 0), ScriptMenu::Plugins,
                   [&frame](int index) { frame.mnuScriptsSub_Click(index); });
}

void LoadMenuScripts(frmMain &frame)
{
    FillScriptMenu(findMenuItem(frame.menuBar(), scriptMenuSpec(ScriptMenu::Edit).arrayName, 0), ScriptMenu::Edit,
                   [&frame](int index) { frame.mnuEditScript_Click(index); });
}

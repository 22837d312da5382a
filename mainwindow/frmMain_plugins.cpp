// The Plug-ins menu's entries and what the host object asks of the frame.

#include "automation/HostFrame.h"
#include "automation/PluginMenu.h"
#include "mainwindow/frmMain.h"
#include "platform/components/ComponentFactory.h"
#include "platform/script/ScriptControl.h"

#include <QAction>

void frmMain::wirePlugins()
{
    pellor::automation::HostFrame &host = pellor::automation::hostFrame();
    host.execM = [this](const QString &command) { return ExecM(command); };
    host.putStatus = [this](const QString &text, bool ifBreak, bool ifPrompt) { PutStatus(text, ifBreak, ifPrompt); };
    host.execCommand = [this](const QString &line) { output.ExecCommand(line); };
    host.window = [this]() -> QWidget * { return this; };
    // Scripts create the program's components by identifier too.
    pellor::platform::ScriptControl::setClassResolver(
        [](const QString &progId) { return pellor::platform::ComponentFactory::create(progId); });
}

void frmMain::Plugin_Click(int Index)
{
    QAction *item = menuItem(QStringLiteral("Plugin"), Index);
    if (!item || !item->isEnabled() || item->isSeparator())
        return; // "No Plugins Found" runs nothing
    pellor::automation::RunPlugin(item->data().toString());
}

bool frmMain::pluginMenuAction(const QString &name, int index)
{
    if (name != QLatin1String("Plugin"))
        return false;
    Plugin_Click(index);
    return true;
}

// The docked panes and the bars: which are shown, the View menu items that
// mirror them, and their persistence between runs.

#include "mainwindow/frmMain.h"

#include "platform/text/modUtils.h"
#include "core/modMain.h"
#include "core/modReg.h"
#include "platform/Twips.h"
#include "panes/frmWork.h"
#include "platform/panels/PanelContainer.h"

#include <QAction>
#include <QTabBar>

using pellor::platform::kTwipsPerPixel;

namespace {

// View menu items that mirror the panels.
struct PanelMenuItem
{
    const char *item;
    const char *key;
};
constexpr PanelMenuItem kPanelItems[] = {
    {"manager", "workpanel"},
    {"mnuOutput", "outpanel"},
    {"mnuLookup", "lookpanel"},
};
} // namespace

void frmMain::ms_ControlSize()
{
    // The strip's room is the band above the documents, which docked panes
    // make narrower than the frame; a strip wider than its band would hide
    // its own scroll buttons and the tabs beyond the band's edge.
    const int room = qMin(width() - 200 / kTwipsPerPixel, picFiles->width());
    tbFiles->setGeometry(0, 0, qMax(0, room), picFiles->height());
}

void frmMain::SetMenuChecks()
{
    if (!ttMain)
        return;
    for (const PanelMenuItem &entry : kPanelItems) {
        QAction *item = menuItem(QString::fromLatin1(entry.item));
        pellor::platform::Panel *panel = ttMain->Panels(QString::fromLatin1(entry.key));
        if (item && panel) // each step on its own
            item->setChecked(panel->Visible());
    }
}

void frmMain::TTSavePanels()
{
    if (!ttMain)
        return;
    for (int i = 1; i <= ttMain->count(); ++i) {
        const pellor::platform::Panel *panel = ttMain->Panels(i);
        SaveInterfaceSetting(QStringLiteral("QvBars"), panel->Key(), panel->Visible());
    }
}

void frmMain::TTLoadPanels()
{
    if (!ttMain)
        return;
    for (int i = 1; i <= ttMain->count(); ++i) {
        if (!GetInterfaceBool(QStringLiteral("QvBars"), ttMain->Panels(i)->Key(), true))
            ttMain->HidePanel(i);
    }
    const QString folder = GetInterfaceSetting(QStringLiteral("Workdir"), QStringLiteral("Path"), QString()).toString();
    if (!folder.trimmed().isEmpty()) {
        workDesk->setProjectPath(folder);
        pellor::ChangeDirFromCommand(QStringLiteral("cd ") + folder);
    }
}

void frmMain::RefreshPanel(const QString &key)
{
    pellor::platform::Panel *panel = ttMain ? ttMain->Panels(key) : nullptr;
    if (!panel)
        return;
    const int state = panel->State();
    if (panel->Visible()) {
        ttMain->HidePanel(key);
        ttMain->ShowPanel(key);
    }
    panel->setState(state);
}

void frmMain::LoadViewSettings()
{
    ShowWhiteSpaces = LoadWhitespaceSetting();
    if (QAction *item = menuItem(QStringLiteral("whitespace")))
        item->setChecked(ShowWhiteSpaces);
    HighlightCurrentLine = LoadHighlightLineSetting();
}

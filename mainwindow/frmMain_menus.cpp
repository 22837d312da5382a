// Menu items of the File, View and Window menus that act by themselves:
// Open Recent, the Folders submenu, Auto Change Lookup, the window list and
// the Tools menu's task and note items.

#include "mainwindow/frmMain.h"

#include "core/modShell.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "languages/frmLookup.h"
#include "mainwindow/MenuTree.h"
#include "panes/frmOutput.h"
#include "platform/panels/PanelContainer.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTreeWidget>

namespace {

constexpr const char *kWindowListItem = "mnuWindowList";

} // namespace

bool frmMain::viewMenuAction(const QString &name, int index)
{
    if (name == QLatin1String("mnuRecent")) {
        mnuRecent_Click();
        return true;
    }
    if (name == QLatin1String("mnuViewF")) {
        mnuViewF_Click(index);
        return true;
    }
    if (name == QLatin1String("mnuAutoLookup")) {
        mnuAutoLookup_Click();
        return true;
    }
    if (name == QLatin1String("task") || name == QLatin1String("note")) {
        ToolsListItem_Click(name == QLatin1String("task"), index);
        return true;
    }
    return false;
}

void frmMain::mnuRecent_Click()
{
    if (ttMain)
        ttMain->ShowPanel(QStringLiteral("outpanel"));
    SetMenuChecks();
    if (!assistantPane)
        return;
    assistantPane->selectTab(frmOutput::TabRecent);
    assistantPane->setFocus(Qt::ShortcutFocusReason);
    QTreeWidget *recent = assistantPane->lstRec();
    // The keyboard lands on a row: Enter opens it, the arrows move from it.
    if (!recent->currentItem() && recent->topLevelItemCount() > 0)
        recent->setCurrentItem(recent->topLevelItem(0));
    recent->setFocus(Qt::ShortcutFocusReason);
}

void frmMain::ToolsListItem_Click(bool tasks, int Index)
{
    if (ttMain)
        ttMain->ShowPanel(QStringLiteral("outpanel"));
    SetMenuChecks();
    if (!assistantPane)
        return;
    assistantPane->selectTab(tasks ? frmOutput::TabTasks : frmOutput::TabNotes);
    tasks ? assistantPane->mnuT_Click(Index) : assistantPane->mnuN_Click(Index);
}

void frmMain::mnuViewF_Click(int Index)
{
    const QString folder = pellor::mainwindow::viewFolderPath(Index);
    // A desktop without a file manager shows nothing: the frame says so.
    if (!folder.isEmpty())
        ShowHelpDocument(folder);
}

void frmMain::mnuAutoLookup_Click()
{
    QAction *item = menuItem(QStringLiteral("mnuAutoLookup"));
    if (!item)
        return;
    // The mark is what documents read; the toolbox's button shows it.
    item->setChecked(!item->isChecked());
    if (lookupToolbox)
        lookupToolbox->setAutoLookupPressed(item->isChecked());
}

void frmMain::fillWindowList()
{
    QMenu *list = menu(QStringLiteral("mnuWindow"));
    if (!list)
        return;
    list->clear();
    const QMdiSubWindow *active = mdiArea->activeSubWindow();
    const auto children = mdiArea->subWindowList(QMdiArea::CreationOrder);
    int number = 0;
    for (QMdiSubWindow *child : children) {
        if (!child->isVisible() && !child->isMinimized())
            continue;
        const QWidget *inner = child->widget();
        QString caption = inner && !inner->windowTitle().isEmpty() ? inner->windowTitle() : child->windowTitle();
        caption.replace(u'&', QStringLiteral("&&"));
        ++number;
        // The first nine get a number key.
        const QString text = number <= 9 ? QStringLiteral("&%1 %2").arg(number).arg(caption)
                                         : QStringLiteral("%1 %2").arg(number).arg(caption);
        QAction *item = list->addAction(text);
        item->setObjectName(QString::fromLatin1(kWindowListItem));
        item->setProperty("index", number - 1);
        item->setCheckable(true);
        item->setChecked(child == active);
        QPointer<QMdiSubWindow> target(child);
        connect(item, &QAction::triggered, this, [this, target] {
            if (!target)
                return;
            if (auto *doc = qobject_cast<frmDoc *>(target->widget())) {
                BringDocumentForward(doc);
                return;
            }
            mdiArea->setActiveSubWindow(target);
            focusActiveChild();
        });
    }
}

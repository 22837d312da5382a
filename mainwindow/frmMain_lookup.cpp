// What the frame does for the lookup toolbox: inserting a clicked entry into
// the active document, running a clicked script, the toolbox's "Auto Change
// Lookup" button, and the two menus that follow its tag files: View >
// "&Lookup Tabs" and the lookup items at the end of the Insert menu.

#include "mainwindow/frmMain.h"

#include "automation/frmScript.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "languages/frmLookup.h"
#include "mainwindow/MenuTree.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace {

constexpr const char *kTabItem = "mnuLook";
constexpr const char *kInsertItem = "InsOther";

// Items 1 onwards of a control array in a menu; item 0 stays.
void removeLoadedItems(QMenu *menu, const char *name)
{
    for (QAction *action : menu->actions()) {
        if (action->objectName() != QLatin1String(name) || action->property("index").toInt() < 1)
            continue;
        menu->removeAction(action);
        action->deleteLater();
    }
}

} // namespace

void frmMain::wireLookup()
{
    frmLookup *pane = lookupToolbox;
    connect(pane, &frmLookup::insertText, this, [](const QString &text) {
        if (frmDoc *doc = ActiveDocument())
            InsertIntoDocument(doc->rt, text);
    });
    connect(pane, &frmLookup::runScript, this,
            [](const QString &caption, const QString &script) { frmScript::Run(caption, script); });
    connect(pane, &frmLookup::autoLookupClicked, this, &frmMain::mnuAutoLookup_Click);
    connect(pane, &frmLookup::tabsMenuRequested, this, [this](const QPoint &at) {
        if (QMenu *tabs = menu(QStringLiteral("mnuLookuptabs")))
            tabs->popup(at);
    });
    connect(pane, &frmLookup::menusChanged, this, &frmMain::rebuildLookupMenus);
    connect(pane, &frmLookup::commandRequested, this, [this](const QString &command) { ExecM(command); });
    documentServices().selectLookupLanguage = [pane = QPointer<frmLookup>(pane)](const QString &language) {
        if (pane)
            pane->selectLanguage(language);
    };
}

bool frmMain::lookupMenuAction(const QString &name, int index)
{
    if (name == QLatin1String(kTabItem)) {
        mnuLook_Click(index);
        return true;
    }
    if (name == QLatin1String(kInsertItem)) {
        InsOther_Click(index);
        return true;
    }
    if (name == QLatin1String("mnuRefreshlook")) {
        Refresh_lookup_Folder();
        return true;
    }
    return false;
}

void frmMain::rebuildLookupMenus()
{
    // View > Lookup Tabs: the placeholder while there is no tab, then one
    // item per tab.
    if (QMenu *tabs = menu(QStringLiteral("mnuLookuptabs"))) {
        removeLoadedItems(tabs, kTabItem);
        const QStringList captions = lookupToolbox->tabCaptions();
        for (int k = 1; k <= captions.size(); ++k) {
            QAction *item = tabs->addAction(QStringLiteral("&") + captions[k - 1]);
            item->setObjectName(QString::fromLatin1(kTabItem));
            item->setProperty("index", k);
            connect(item, &QAction::triggered, this, [this, k] { ownMenuAction(QString::fromLatin1(kTabItem), k); });
        }
        if (QAction *placeholder = pellor::mainwindow::findMenuItem(tabs, QString::fromLatin1(kTabItem), 0))
            placeholder->setVisible(captions.isEmpty());
    }

    // The Insert menu's lookup items follow its placeholder item 0, which
    // stands for the first separator.
    if (QMenu *insert = menu(QStringLiteral("Insert"))) {
        removeLoadedItems(insert, kInsertItem);
        QAction *placeholder = pellor::mainwindow::findMenuItem(insert, QString::fromLatin1(kInsertItem), 0);
        const auto &items = lookupToolbox->insertMenuItems();
        if (placeholder && !items.isEmpty()) {
            placeholder->setSeparator(items[0].caption == QLatin1String("-"));
            placeholder->setText(items[0].caption == QLatin1String("-") ? QString() : items[0].caption);
            placeholder->setVisible(items[0].visible);
            placeholder->setEnabled(false); // a separator, or nothing to show
        }
        const QList<QAction *> all = insert->actions();
        const qsizetype at = placeholder ? all.indexOf(placeholder) : all.size() - 1;
        QAction *before = at + 1 < all.size() ? all[at + 1] : nullptr;
        for (int i = 1; i < items.size(); ++i) {
            const auto &entry = items[i];
            auto *item = new QAction(insert);
            item->setSeparator(entry.caption == QLatin1String("-"));
            if (!item->isSeparator())
                item->setText(entry.caption);
            item->setObjectName(QString::fromLatin1(kInsertItem));
            item->setProperty("index", i);
            item->setData(entry.text);
            item->setVisible(entry.visible);
            connect(item, &QAction::triggered, this, [this, i] { ownMenuAction(QString::fromLatin1(kInsertItem), i); });
            insert->insertAction(before, item);
        }
    }
    forgetMenuItems();
}

void frmMain::mnuLook_Click(int Index)
{
    if (lookupToolbox)
        lookupToolbox->selectTab(Index - 1);
}

void frmMain::InsOther_Click(int Index)
{
    const QAction *item = menuItem(QString::fromLatin1(kInsertItem), Index);
    frmDoc *doc = ActiveDocument();
    if (!item || !doc || !doc->rt)
        return; // nothing to insert into
    const QString text = item->data().toString();
    if (!text.isEmpty())
        InsertIntoDocument(doc->rt, text);
}

void frmMain::Refresh_lookup_Folder()
{
    if (lookupToolbox)
        lookupToolbox->Form_Load();
}

// Loading the language definitions at start and after the Language Manager:
// the registry, the extension map and filters (languages/), and what the
// frame shows of them: the Language menu's entries and the New button's
// drop-down, rebuilt after every load.

#include "mainwindow/frmMain.h"

#include "languages/ExtensionMap.h"
#include "languages/modLang.h"
#include "mainwindow/MenuTree.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void frmMain::loadLanguageDefinitions()
{
    pellor::languages::RemoveAllLanguages();
    pellor::languages::LoadLanguages(); // languagesReloaded follows
}

void frmMain::wireLanguages()
{
    // Every reload, the manager's at its close too, rebuilds what the frame shows.
    connect(&pellor::languages::LanguageEvents::instance(), &pellor::languages::LanguageEvents::languagesLoaded, this,
            &frmMain::languagesReloaded);
}

void frmMain::languagesReloaded()
{
    refreshLanguageMenu();
    QList<QPair<QString, QString>> entries;
    for (const auto &entry : pellor::languages::FillNewButtonMenu())
        entries.append({entry.caption, entry.tag});
    setNewButtonMenu(entries);
}

void frmMain::refreshLanguageMenu()
{
    QMenu *menu = this->menu(QStringLiteral("language"));
    if (!menu)
        return;
    // The fixed separator shows even with no language after it, and a
    // language's own separator shows beside it.
    menu->setSeparatorsCollapsible(false);
    // Items 0 ("Normal Text") and 1 (the separator) stay; the loaded
    // languages follow from index 2 on, without gaps.
    QAction *before = nullptr;
    bool afterSeparator = false;
    for (QAction *action : menu->actions()) {
        const bool isLang = action->objectName() == QLatin1String("lang");
        const int index = action->property("index").toInt();
        if (isLang && index >= 2) {
            menu->removeAction(action);
            action->deleteLater();
            continue;
        }
        if (afterSeparator && !before)
            before = action;
        if (isLang && index == 1)
            afterSeparator = true;
    }
    const auto &items = pellor::languages::LanguageMenu();
    for (int i = 2; i < items.size(); ++i) {
        const auto &item = items[i];
        QAction *action = item.caption == QLatin1String("-") ? new QAction(menu) : new QAction(item.caption, menu);
        action->setSeparator(item.caption == QLatin1String("-"));
        action->setObjectName(QStringLiteral("lang"));
        action->setProperty("index", i);
        action->setData(item.tag);
        action->setCheckable(!action->isSeparator());
        connect(action, &QAction::triggered, this, [this, action, i](bool checked) {
            action->setChecked(!checked); // the Language command decides the mark
            ownMenuAction(QStringLiteral("lang"), i);
        });
        menu->insertAction(before, action);
    }
    forgetMenuItems();
}

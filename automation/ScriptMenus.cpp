/*
 * Fills a menu with the script files of one folder and runs the file behind a chosen item.
 * scriptMenuSpec supplies the names and pattern that tell the two menus apart, so one
 * FillScriptMenu serves both. A fill first returns the menu to its empty state and then adds the
 * files found, which lets it be repeated. The file name stored as an item's data links the fill to
 * RunScriptItem; the caption only supplies the display name.
 */
#include "automation/ScriptMenus.h"

#include "automation/frmScript.h"
#include "core/modFile.h"
#include "core/modMain.h"
#include "platform/paths/AppPaths.h"
#include "platform/text/NameFilter.h"

#include <QAction>
#include <QDir>
#include <QMenu>

namespace pellor::automation {

const ScriptMenuSpec &scriptMenuSpec(ScriptMenu menu)
{
    static const ScriptMenuSpec plugins{QStringLiteral("mnuScriptsSub"), QStringLiteral("*.vbs"),
                                        QStringLiteral("No Scripts Found"), QStringLiteral("mnuScriptBreak")};
    static const ScriptMenuSpec edit{QStringLiteral("mnuEditScript"), QStringLiteral("*.evbs"),
                                     QStringLiteral("Edit Menu Scripts"), QStringLiteral("mnuEBb1")};
    return menu == ScriptMenu::Plugins ? plugins : edit;
}

QStringList ListScriptFiles(const QString &folder, const QString &pattern)
{
    // An empty path would make QDir read the current directory.
    if (folder.isEmpty())
        return {};
    return EntriesMatching(QDir(folder), {pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString ScriptItemCaption(ScriptMenu menu, int n, const QString &fileName)
{
    QString base = pellor::StripLastPart(fileName, QStringLiteral("."));
    if (menu == ScriptMenu::Edit)
        return base;
    return QLatin1Char('&') + QString::number(n) + QLatin1Char(' ') + base + QStringLiteral(" Script");
}

QString ScriptDisplayName(ScriptMenu menu, const QString &caption)
{
    if (menu == ScriptMenu::Edit)
        return caption;
    // "&1 Wrap Lines Script" has its first blank at 2, so mid(3) gives "Wrap Lines Script"; the
    // ending stays.
    const qsizetype blank = caption.indexOf(QLatin1Char(' '));
    return blank < 0 ? caption : caption.mid(blank + 1);
}

QString ScriptsFolderPath()
{
    return ScriptsFolder.isEmpty() ? pellor::platform::AppPaths::scriptsFolder() : ScriptsFolder;
}

void FillScriptMenu(QAction *first, ScriptMenu menu, const std::function<void(int index)> &clicked)
{
    const ScriptMenuSpec &kind = scriptMenuSpec(menu);
    if (!first)
        return; // a menu bar without the array: nothing to fill
    auto *owner = qobject_cast<QMenu *>(first->parent());

    // Back to the empty state. Items go out of the lookup at once and are
    // deleted later: the click that asked for the refresh may be one of them.
    const auto items = owner ? owner->findChildren<QAction *>(kind.arrayName) : QList<QAction *>();
    for (QAction *item : items) {
        if (item == first)
            continue;
        if (QMenu *m = qobject_cast<QMenu *>(item->parent()))
            m->removeAction(item);
        // deleteLater waits for the event loop, so the name is cleared now; otherwise a second
        // fill before then would find this item again.
        item->setObjectName(QString());
        item->deleteLater();
    }
    first->setText(kind.emptyCaption);
    first->setData(QVariant());
    first->setEnabled(false);

    // New items all go in front of this separator, which keeps them in file order. If no action
    // bears the name, below stays null and insertAction appends.
    QAction *below = nullptr;
    if (owner)
        for (QAction *a : owner->actions())
            if (a->objectName() == kind.afterItems)
                below = a;

    const QStringList files = ListScriptFiles(ScriptsFolderPath(), kind.pattern);
    for (int n = 1; n <= files.size(); ++n) {
        QAction *item = first;
        if (n > 1) {
            if (!owner)
                break;
            item = new QAction(owner);
            item->setObjectName(kind.arrayName);
            item->setProperty("index", n - 1);
            owner->insertAction(below, item);
            const int index = n - 1;
            QObject::connect(item, &QAction::triggered, item, [clicked, index] {
                if (clicked)
                    clicked(index);
            });
        }
        item->setData(files[n - 1]);
        item->setText(ScriptItemCaption(menu, n, files[n - 1]));
        item->setEnabled(true);
        item->setVisible(true);
    }
}

void RunScriptItem(QAction *item, ScriptMenu menu)
{
    if (!item || !item->isEnabled())
        return; // the empty state's item runs nothing, as it cannot be clicked
    // The folder is looked up at click time, not taken from the fill, so a change of ScriptsFolder
    // in between makes this read from the new one.
    const QString script = pellor::ReadTextFile(ScriptsFolderPath() + QLatin1Char('/') + item->data().toString());
    frmScript::Run(ScriptDisplayName(menu, item->text()), script);
}

} // namespace pellor::automation

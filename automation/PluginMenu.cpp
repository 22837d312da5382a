/*
 * Turns the files of a plug-in folder into menu items and runs the one that was picked.
 * ListPlugins maps a file name to an identifier, asks a short-lived object for its caption and
 * returns entries; FillPluginMenu lays these out as actions that carry the file name as data.
 * RunPlugin starts again from that file name, so the objects made for filling the menu are not the
 * ones that run. Both paths go through PluginProgId and callPlugin, so identifiers and failures
 * are treated alike.
 */
#include "automation/PluginMenu.h"

#include "automation/IConnect.h"
#include "platform/components/ComponentFactory.h"
#include "platform/prompt/Prompt.h"
#include "platform/script/MetaCall.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>

#include <exception>

using pellor::platform::ComponentFactory;
using pellor::platform::MetaCallStatus;
using pellor::platform::MsgBox;
using pellor::platform::vbCritical;
using pellor::platform::vbOKOnly;

namespace pellor::automation {

namespace {

const QString kArray = QStringLiteral("Plugin");
const QString kEmptyCaption = QStringLiteral("No Plugins Found");

// Calls a member of a plug-in object; false, with the reason, when it is
// missing or fails. Nothing a plug-in throws goes further.
bool callPlugin(QObject *plugin, const QString &member, QVariantList args, QVariant *result, QString *failure)
{
    // An exception from a plug-in must end here: both callers delete their objects after this
    // call, and a throw would skip that. Either catch sets the text and falls through to the final
    // return.
    try {
        switch (pellor::platform::callByName(plugin, member, args, result)) {
        case MetaCallStatus::Done:
            return true;
        case MetaCallStatus::WrongArguments:
            *failure = QStringLiteral("Wrong number of arguments or invalid property assignment");
            return false;
        case MetaCallStatus::NoMember:
            *failure = QStringLiteral("Object doesn't support this property or method");
            return false;
        }
    } catch (const std::exception &e) {
        *failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        *failure = QStringLiteral("Automation error");
    }
    return false;
}

} // namespace

QString PluginProgId(const QString &fileName)
{
    // The size test rejects a bare ".so", which would leave an empty name. "Wrap.so" and
    // "Wrap.spl" both give "Wrap.IConnect", so a folder holding the two can list that plug-in
    // twice.
    for (const QLatin1String suffix : {QLatin1String(".so"), QLatin1String(".spl")})
        if (fileName.endsWith(suffix, Qt::CaseSensitive) && fileName.size() > suffix.size())
            return fileName.chopped(suffix.size()) + QStringLiteral(".IConnect");
    return QString();
}

QList<PluginEntry> ListPlugins(const QString &folder)
{
    QList<PluginEntry> entries;
    // QDir treats an empty path as the current directory, so without this test an unset folder
    // would list whatever lies there.
    if (folder.isEmpty())
        return entries;
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        const QString progId = PluginProgId(file);
        if (progId.isEmpty())
            continue;
        QObject *plugin = ComponentFactory::create(progId);
        if (!plugin)
            continue;
        QVariant name, withBreak;
        QString failure;
        if (callPlugin(plugin, QStringLiteral("PlugName"), {}, &name, &failure)) {
            // PlugBreak is optional: a failed call counts as no separator, and its failure text is
            // dropped.
            if (!callPlugin(plugin, QStringLiteral("PlugBreak"), {}, &withBreak, &failure))
                withBreak = false;
            const QString caption = name.toString();
            if (!caption.trimmed().isEmpty())
                entries.append({caption, file});
            // Tested apart from the caption, so a plug-in with a blank name can still add a
            // separator.
            if (withBreak.toBool())
                entries.append({QStringLiteral("-"), QString()});
        }
        delete plugin;
    }
    return entries;
}

void FillPluginMenu(QAction *first, const QList<PluginEntry> &entries, const std::function<void(int index)> &clicked)
{
    if (!first)
        return;
    auto *owner = qobject_cast<QMenu *>(first->parent());
    QAction *last = first;
    for (int index = 0; index < entries.size(); ++index) {
        const PluginEntry &entry = entries[index];
        QAction *item = first;
        if (index > 0) {
            if (!owner)
                break;
            item = new QAction(owner);
            item->setObjectName(kArray);
            item->setProperty("index", index);
            const QList<QAction *> actions = owner->actions();
            const qsizetype after = actions.indexOf(last);
            // A new item goes right behind the previous one. With last at position 0 of three
            // actions, the item is inserted before action 1; when last is the final action, the
            // null argument appends.
            owner->insertAction(after + 1 < actions.size() ? actions[after + 1] : nullptr, item);
            // The index counts separators too, so it matches the position in entries. Item 0 gets
            // no connection here.
            QObject::connect(item, &QAction::triggered, item, [clicked, index] {
                if (clicked)
                    clicked(index);
            });
        }
        const bool separator = entry.caption == QLatin1String("-");
        item->setSeparator(separator);
        item->setText(entry.caption);
        item->setData(entry.tag);
        item->setEnabled(true);
        item->setVisible(true);
        last = item;
    }
    if (entries.isEmpty()) {
        first->setText(kEmptyCaption);
        first->setEnabled(false);
    } else if (last->isSeparator()) {
        last->setVisible(false); // no separator right before the menu's own
    }
}

void RunPlugin(const QString &tag)
{
    const QString progId = PluginProgId(tag);
    QString failure;
    // QPointer turns null if PlugMain deletes the object itself, so the clean-up below cannot
    // delete it twice.
    QPointer<QObject> plugin = ComponentFactory::create(progId, nullptr, &failure);
    QPointer<IConnect> host;
    bool ran = false;
    if (plugin) {
        host = new IConnect;
        QVariant result;
        ran = callPlugin(plugin, QStringLiteral("PlugMain"),
                         {QVariant::fromValue<QObject *>(host), QVariant::fromValue<QObject *>(plugin.data())}, &result,
                         &failure);
    } else if (failure.isEmpty()) {
        failure = QStringLiteral("ActiveX component can't create object");
    }
    if (!ran) {
        MsgBox(QStringLiteral("Unable to initialize the plug-in ") + tag, vbCritical, QStringLiteral("Plugin Error"));
        MsgBox(failure, vbOKOnly, QString());
    }
    // What the plug-in kept has been given a parent; the rest goes now.
    if (host && !host->parent())
        delete host.data();
    if (plugin && !plugin->parent())
        delete plugin.data();
}

} // namespace pellor::automation

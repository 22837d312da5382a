#pragma once
// The Plug-ins menu: one entry per plug-in of the plugins folder, captioned
// with the name the plug-in reports; choosing an entry runs the plug-in
// afresh with a new host object (IConnect).
//
// A plug-in file is a component library "Name.so" in the plugins folder, or a
// marker "Name.spl" that stands for the library Name.so kept in components/.
// Either stands for the identifier "Name.IConnect", when the menu is filled
// and when the entry is chosen alike. The contract a plug-in meets is
// documented in the component contract header (PellorComponent.h).

#include <QList>
#include <QString>

#include <functional>

class QAction;

namespace pellor::automation {

struct PluginEntry
{
    QString caption; // the plug-in's name; "-" for a separator
    QString tag;     // its file name, without folder; "" for a separator
    bool operator==(const PluginEntry &) const = default;
};

// The identifier a file of the plugins folder stands for; "" for a file
// that is no plug-in (only ".so" and ".spl", in lower case, count).
QString PluginProgId(const QString &fileName);

// Reads every plug-in of the folder, in name order: a fresh object of each
// answers PlugName and, when it has one, PlugBreak, and is released. A file
// that cannot be created or does not answer PlugName gives no entry and no
// message; a blank name gives no entry; PlugBreak true adds a separator.
QList<PluginEntry> ListPlugins(const QString &folder);

// Puts the entries into the "Plugin" items: `first` is item 0 as the frame
// built it (null: nothing to fill); it replaces "No Plugins Found", the
// others follow it in its menu; a separator that would end the list is
// hidden. A new item's click calls clicked with its index.
void FillPluginMenu(QAction *first, const QList<PluginEntry> &entries, const std::function<void(int index)> &clicked);

// Runs the plug-in of a tag: a new plug-in object and a new host object, and
// its PlugMain. When either cannot be made or PlugMain fails, two message
// boxes tell it: "Unable to initialize the plug-in " and the tag ("Plugin
// Error"), then the failure's description. Both objects are released when
// PlugMain returns unless the plug-in gave them a parent.
void RunPlugin(const QString &tag);

} // namespace pellor::automation

#pragma once
// The two script menus of the frame: Plug-ins > "&Scripts" lists the "*.vbs"
// files of the scripts folder, numbered ("&1 Wrap Lines Script"), the Edit
// menu the "*.evbs" files by base name. An item carries its file name as
// data; choosing it runs the file with the script runner.
//
// The items are a control array of the built menu bar: item 0 is built with
// the menu (the "none found" caption, disabled) and filled with the first
// file; further items are made here with the array's name and "index".
// A missing or unreadable folder gives the empty state; nothing here fails.

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QObject;

namespace pellor::automation {

enum class ScriptMenu { Plugins, Edit };

struct ScriptMenuSpec
{
    QString arrayName;    // "mnuScriptsSub", "mnuEditScript"
    QString pattern;      // "*.vbs", "*.evbs"
    QString emptyCaption; // "No Scripts Found", "Edit Menu Scripts"
    QString afterItems;   // the separator below the items
};
const ScriptMenuSpec &scriptMenuSpec(ScriptMenu menu);

// The script files of the folder matching the pattern (ordinary files only),
// sorted by name without regard to case.
QStringList ListScriptFiles(const QString &folder, const QString &pattern);

// The caption of the n-th item (n from 1) for a file name.
QString ScriptItemCaption(ScriptMenu menu, int n, const QString &fileName);
// The name a chosen item's script runs under: the caption without its
// "&n " for the Plug-ins menu, the caption itself for the Edit menu.
QString ScriptDisplayName(ScriptMenu menu, const QString &caption);

// The folder the menus list (the program's ScriptsFolder once set).
QString ScriptsFolderPath();

// Rebuilds the menu's items from the scripts folder. `first` is item 0 of
// the menu's array, as the frame built it (null: nothing to fill); the
// other items are made beside it in its menu. A new item's click calls
// `clicked` with its index.
void FillScriptMenu(QAction *first, ScriptMenu menu, const std::function<void(int index)> &clicked);

// Reads the file of a chosen item and runs it; an unreadable file runs as
// the empty text, which the runner reports. Null or disabled runs nothing.
void RunScriptItem(QAction *item, ScriptMenu menu);

} // namespace pellor::automation

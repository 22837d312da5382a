#pragma once
// The frame window's whole menu bar as data, and the one function that builds
// it into QMenus and QActions.
//
// Every built menu and item carries its control name as objectName (items of a
// control array share the name and carry their index in the property "index"),
// so other parts of the program find an item by name: findMenuItem(bar, "lang", 0).
// Plain items hand their caption, read at the time of the click, to the
// frame's ExecM; "own" items are handed to a second callback by name and index.
// Check marks never change by themselves: the command or handler that owns an
// item sets its check mark.

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace pellor::mainwindow {

enum class MenuAction {
    None,         // separators, submenu holders, items without any action
    Dispatch,     // passes its caption to ExecM (top-level menus: when opened)
    DispatchText, // passes a fixed text to ExecM
    Own,          // acts by itself: handled through MenuCallbacks::own
};

enum MenuFlag : unsigned {
    Checkable = 1u << 0,
    Checked = 1u << 1,
    Disabled = 1u << 2,
    Hidden = 1u << 3,
    Submenu = 1u << 4,  // a submenu even while it holds no items
    WindowList = 1u << 5, // the frame lists its open child windows here
};

struct MenuItem
{
    QString name;         // control name, e.g. "mnuViewIndentation"
    int index = -1;       // index within a control array, -1 for a single control
    QString caption;      // "-" makes a separator
    QString shortcut;     // QKeySequence text, e.g. "Ctrl+Shift+F3"
    unsigned flags = 0;
    MenuAction action = MenuAction::None;
    QString text;         // the fixed text of DispatchText
    std::vector<MenuItem> children;

    bool isSeparator() const { return caption == QLatin1String("-"); }
    bool isMenu() const { return !children.empty() || (flags & Submenu); }
    bool checked() const { return flags & Checked; }
    bool enabled() const { return !(flags & Disabled); }
    bool visible() const { return !(flags & Hidden); }
};

// Top-level menus, left to right: File ... help, then the hidden mnuZoom.
const std::vector<MenuItem> &menuTree();

// Walks the tree depth first, menus before their items.
void forEachMenuItem(const std::function<void(const MenuItem &item, const MenuItem *parent)> &fn);

struct MenuCallbacks
{
    // The frame's ExecM; its result is ignored by menu items.
    std::function<void(const QString &text)> execM;
    // Items that act by themselves, and the Click of the design menus.
    std::function<void(const QString &name, int index)> own;
};

// Builds the whole tree into the bar.
void buildMenuBar(QMenuBar *bar, const MenuCallbacks &callbacks);

// The file a Help menu item opens (help file, help pages); empty for other items.
QString helpPagePath(const QString &itemName);
// The folder View > Folders item `index` (0 to 6) shows; empty for another index.
QString viewFolderPath(int index);

// PrintMenus: one Click handler per item that is not a separator, each passing
// the item's caption to ExecM, blocks separated by an empty line.
QString printMenusText(const QObject *root);

// Finds a built item (or a menu's own action) by control name and, for a
// control array, index. nullptr when there is none.
QAction *findMenuItem(const QObject *root, const QString &name, int index = -1);
// Every item under root in one walk, keyed by menuItemKey; where two items
// share a key, the one findMenuItem would find.
QHash<QString, QAction *> indexMenuItems(const QObject *root);
QString menuItemKey(const QString &name, int index = -1);
// Finds a built menu or submenu by control name.
QMenu *findMenu(const QObject *root, const QString &name);

} // namespace pellor::mainwindow

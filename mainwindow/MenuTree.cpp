#include "mainwindow/MenuTree.h"

#include "platform/paths/AppPaths.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace pellor::mainwindow {

namespace {

constexpr const char *kIndexProperty = "index";

MenuItem cmd(const char *name, const char *caption, const char *shortcut = "", unsigned flags = 0)
{
    return {QString::fromLatin1(name), -1, QString::fromLatin1(caption), QString::fromLatin1(shortcut),
            flags, MenuAction::Dispatch, {}, {}};
}

MenuItem fixed(const char *name, const char *caption, const char *text, const char *shortcut = "",
               unsigned flags = 0)
{
    MenuItem m = cmd(name, caption, shortcut, flags);
    m.action = MenuAction::DispatchText;
    m.text = QString::fromLatin1(text);
    return m;
}

MenuItem own(const char *name, const char *caption, const char *shortcut = "", unsigned flags = 0)
{
    MenuItem m = cmd(name, caption, shortcut, flags);
    m.action = MenuAction::Own;
    return m;
}

MenuItem ownAt(const char *name, int index, const char *caption, const char *shortcut = "",
               unsigned flags = 0)
{
    MenuItem m = own(name, caption, shortcut, flags);
    m.index = index;
    return m;
}

MenuItem sep(const char *name, int index = -1)
{
    MenuItem m = cmd(name, "-");
    m.action = MenuAction::None;
    m.index = index;
    return m;
}

MenuItem noAction(const char *name, const char *caption, unsigned flags = 0)
{
    MenuItem m = cmd(name, caption, "", flags);
    m.action = MenuAction::None;
    return m;
}

MenuItem menu(const char *name, const char *caption, MenuAction action, std::vector<MenuItem> children,
              unsigned flags = 0)
{
    MenuItem m = cmd(name, caption, "", flags | Submenu);
    m.action = action;
    m.children = std::move(children);
    return m;
}

std::vector<MenuItem> makeTree()
{
    using A = MenuAction;
    std::vector<MenuItem> tree;

    // The File menu's Click handler is empty.
    tree.push_back(menu("File", "&File", A::None, {
        cmd("mnuNew", "&New Document", "Ctrl+N"),
        cmd("mnuOpen", "&Open Document", "Ctrl+O"),
        own("mnuReopen", "&Re-Open Document"),
        cmd("mnuCloseDocument", "&Close Document"),
        sep("mnuFNBelow"),
        cmd("mnuNewProject", "&New Project"),
        cmd("Web", "Open Project &Folder"),
        cmd("cproj", "&Close Project Folder"),
        sep("bar"),
        own("mnuRecent", "&Open Recent"),
        sep("bar30"),
        cmd("openftp", "Open From &FTP", "Ctrl+T"),
        cmd("saveto", "Save &To FTP"),
        sep("bar0"),
        cmd("save", "&Save Document", "Ctrl+S"),
        cmd("saveas", "Save Document &As"),
        cmd("saveall", "Save A&ll"),
        sep("bar1"),
        cmd("Printnow", "&Print", "Ctrl+P"),
        cmd("printsetup", "Printer Se&tup"),
        sep("b3"),
        cmd("mnuRefreshLib", "Refresh &Library Folder"),
        // Calls Refresh_lookup_Folder directly, not through the dispatcher.
        own("mnuRefreshlook", "R&efresh Lookup Folder"),
        sep("bar2"),
        cmd("properties", "&Active Document Properties"),
        sep("bar3"),
        cmd("mnuexit", "&Exit", "Ctrl+Q"),
    }));

    tree.push_back(menu("mnuEdit", "&Edit", A::None, {
        cmd("undo", "&Undo", "Ctrl+Z"),
        cmd("redo", "&Redo", "Ctrl+Y"),
        sep("bar7"),
        cmd("Cut", "Cu&t", "Ctrl+X"),
        cmd("Copy", "&Copy", "Ctrl+C"),
        cmd("paste", "&Paste", "Ctrl+V"),
        cmd("Delete", "&Delete", "Del"),
        sep("FindBar1"),
        fixed("FindHT", "&Find", "Find"),
        sep("mnuEbar1"),
        own("mnuComment", "&Comment Block", "Shift+F8", Disabled),
        own("mnuUncomment", "&Uncomment Block", "Shift+F9", Disabled),
        sep("bar4"),
        cmd("selectall", "&Select All", "Ctrl+A"),
        cmd("selectline", "Select &Line"),
        sep("bar5"),
        cmd("mnuESel", "Export Selection To &Library"),
        cmd("mnuExportFile", "Export &File To Library"),
        sep("mnuEBb0"),
        ownAt("mnuEditScript", 0, "Edit Menu Scripts", "", Disabled),
        sep("mnuEBb1"),
        cmd("mnuClear", "&Clear Output Window", "Ctrl+F11"),
        sep("bar6"),
        cmd("datetime", "Date/Time", "F7"),
    }));

    // Opening Search, View, Language, Tools and Window passes the caption to
    // the dispatcher; no command bears these names.
    tree.push_back(menu("mnuSearch", "&Search", A::Dispatch, {
        cmd("Find", "&Find", "Ctrl+F"),
        cmd("findnext", "Find &Next", "F3"),
        cmd("findprev", "Find &Previous", "Ctrl+F3"),
        cmd("replace", "&Replace", "Ctrl+H"),
        sep("bar8"),
        cmd("mgoto", "&Goto Line...", "Ctrl+G"),
        sep("Sbar1"),
        own("mnuBM", "&Set/Unset Bookmark", "Ctrl+Shift+F3"),
        own("mnuBMU", "&Unset All Bookmarks"),
        sep("mnuSbar2"),
        own("mnuBMN", "Next &Bookmark", "Ctrl+F7"),
        own("mnuBMP", "P&revious Bookmark", "Ctrl+F8"),
    }));

    std::vector<MenuItem> folders;
    const char *folderCaptions[] = {"&Library Folder", "&Assistants Folder", "L&ookup Folder",
                                    "&Plugins Folder", "&Scripts Folder", "&Project Templates Folder",
                                    "&Console Scripts Folder"};
    for (int i = 0; i < 7; ++i)
        folders.push_back(ownAt("mnuViewF", i, folderCaptions[i]));

    std::vector<MenuItem> toolbars;
    for (int i = 0; i < 3; ++i)
        toolbars.push_back(ownAt("tb", i, "", "", Checkable));

    tree.push_back(menu("view", "&View", A::Dispatch, {
        cmd("mnuLookup", "&Lookup Toolbox", "F4", Checkable | Checked),
        menu("mnuLookuptabs", "&Lookup Tabs", A::None, {
            ownAt("mnuLook", 0, "&No Tabs Found", "", Disabled),
        }),
        sep("mnuVB6"),
        cmd("mnuOutput", "&Assistant Pane", "Shift+F4", Checkable),
        cmd("manager", "&Show Workdesk", "Ctrl+R", Checkable | Checked),
        sep("mnuVB7"),
        cmd("mnuWindowTabs", "&Window Tabs", "", Checkable | Checked),
        sep("mnuBv1"),
        menu("mnuFolder", "&Folders", A::None, std::move(folders)),
        menu("mnutoolbar", "&Toolbars", A::None, std::move(toolbars)),
        cmd("statusbar2", "&Status Bar", "", Checkable | Checked),
        sep("mnuVB0"),
        cmd("mnuBrowser", "&Browser"),
        sep("bar20"),
        own("mnuAutoLookup", "Auto Change &Lookup", "", Checkable | Checked),
        // Goes through the dispatcher although no command bears its name;
        // ToggleLabels reads its check mark.
        cmd("mnuLabels", "&Button Labels", "", Checkable | Checked | Hidden),
        cmd("whitespace", "&White Spaces", "", Checkable),
        sep("vbar1"),
        own("mnuViewIndentation", "Allow &Language Indentation", "", Checkable),
        own("mnuGrid", "Designer &Grid", "", Checkable | Hidden),
        own("mnuDetails", "&Designer Details", "", Checkable | Hidden),
    }));

    tree.push_back(menu("Insert", "&Insert", A::Own, {
        ownAt("InsertSub", 0, "Picture..."),
        ownAt("InsertSub", 1, "Hyperlink...", "Ctrl+J"),
        sep("mnuIB1"),
        own("InsertHTML", "&Custom HTML"),
        ownAt("InsOther", 0, ""),
    }));

    std::vector<MenuItem> format = {
        own("mnuFont", "&Font"),
        sep("mnuFB1"),
        own("mnuBold", "&Bold", "Ctrl+B"),
        own("mnuItalic", "&Italic", "Ctrl+I"),
        own("mnuUnderline", "&Underline", "Ctrl+U"),
        sep("mnuFB2"),
    };
    for (int i = 0; i < 16; ++i)
        format.push_back(ownAt("FormatSub", i, ""));
    format.push_back(sep("mnuFR1"));
    format.push_back(own("mnuFR", "&Remove Formatting"));
    tree.push_back(menu("Format", "F&ormat", A::Own, std::move(format)));

    std::vector<MenuItem> table;
    const char *tableCaptions[] = {"Insert Table...", "-", "Insert Row", "Insert Column", "Insert Cell", "-",
                                   "Delete Rows", "Delete Columns", "Delete Cells", "-", "Merge Cells",
                                   "Split Cell"};
    for (int i = 0; i < 12; ++i)
        table.push_back(tableCaptions[i] == std::string_view("-") ? sep("TableSub", i)
                                                                  : ownAt("TableSub", i, tableCaptions[i]));
    tree.push_back(menu("Table", "T&able", A::Own, std::move(table)));

    std::vector<MenuItem> design;
    const char *designCaptions[] = {"Set  Absolute", "Bring To Front", "Send To Back", "Bring Forward",
                                    "Send Back", "Bring Above Text", "Send Below Text", "-", "Lock Element"};
    for (int i = 0; i < 9; ++i)
        design.push_back(designCaptions[i] == std::string_view("-") ? sep("D2DSub", i)
                                                                    : ownAt("D2DSub", i, designCaptions[i]));
    tree.push_back(menu("D2D", "&Design", A::Own, std::move(design)));

    tree.push_back(menu("mnuRun", "&Run", A::None, {
        ownAt("LangCommand", 0, "&Set Compiler Options"),
        sep("mnuRunbreak1"),
        cmd("mnuExecuteBatch", "&Compile Using Batch File", "Ctrl+F5"),
        cmd("mnuPrRun", "&Run With Associated Program", "F6"),
        sep("mnuR0"),
        cmd("inbrowser", "Show File in &Browser"),
        noAction("mnuOpenwith", "&Open File With..", Hidden),
    }));

    tree.push_back(menu("language", "&Language", A::Dispatch, {
        ownAt("lang", 0, "Normal Text", "", Checkable),
        sep("lang", 1),
    }));

    tree.push_back(menu("mnuBrowserm", "&Browser", A::None, {
        cmd("mnuHome", "&Home"),
        sep("mnuBrowb1"),
        cmd("mnuBack", "&Go Back", "Shift+F1"),
        cmd("mnuForward", "&Go Forward", "Shift+F2"),
        sep("mnubb0"),
        cmd("mnuStop", "&Stop"),
        sep("mnubb1"),
        cmd("mnuRefresh", "&Refresh"),
    }));

    tree.push_back(menu("mnuTools", "&Tools", A::Dispatch, {
        own("mnuLangEdit", "&Language Manager"),
        sep("mnuTB1"),
        cmd("mnuOptions", "&Editor Options"),
        cmd("mnuConsoleColor", "&Console Color Options"),
        sep("mnuB4"),
        fixed("mnuAutosave", "&Enable Autosave", "enable_autosave", "", Checkable),
        sep("mnuB1"),
        menu("mnuTasks", "&Tasks", A::None, {
            ownAt("task", 0, "&Add Task"),
            ownAt("task", 1, "&Open Selected Task"),
            ownAt("task", 2, "&Delete Selected Task"),
        }),
        menu("mnuNotes", "&Notes", A::None, {
            ownAt("note", 0, "&Add Note"),
            ownAt("note", 1, "&Open Selected Note"),
            ownAt("note", 2, "&Delete Selected Note"),
        }),
    }));

    tree.push_back(menu("mnuPlugins", "&Plug-ins", A::None, {
        ownAt("Plugin", 0, "No Plugins Found", "", Disabled),
        sep("mnuPlugBreak"),
        menu("mnuScripts", "&Scripts", A::None, {
            ownAt("mnuScriptsSub", 0, "No Scripts Found", "", Disabled),
            sep("mnuScriptBreak"),
            own("mnuRefreshScripts", "&Refresh Scripts"),
        }),
    }));

    tree.push_back(menu("window", "&Window", A::Dispatch, {
        cmd("tilehor", "Tile Horrizontal"),
        cmd("tilever", "Tile Vertical"),
        cmd("arrangeicons", "Arrange Icons"),
        cmd("cascade", "&Casade"),
        sep("wbar1"),
        menu("mnuWindow", "&Windows", A::None, {}, WindowList),
        sep("bar13"),
        cmd("closeall", "Close All Windows"),
    }));

    tree.push_back(menu("help", "&Help", A::None, {
        own("mnuHelpChm", "&Help Center (CHM)", "F1"),
        sep("mnuHelpB0"),
        // Its caption normalises to no command; the help commands of the
        // dispatcher run this same handler instead.
        own("genhelp", "&Help Center (HTML)"),
        own("mnuQst", "&Quick Start Guide (HTML)"),
        sep("mnuHb5"),
        own("mnuSubFolder", "&Understanding Sub Folders"),
        sep("mnuHb1"),
        own("mnuAff", "&Buy Source Code"),
        sep("bar22"),
        own("mnuHWebsite", "&Goto Product Website"),
        own("mnuCredits", "&Credits"),
        sep("mnuH2"),
        cmd("about", "&About Pellor", "Ctrl+F1"),
    }));

    std::vector<MenuItem> zoom;
    const char *zoomCaptions[] = {"&25%", "&50%", "&75%", "&100%", "&200%", "&300%", "&500%"};
    for (int i = 0; i < 7; ++i)
        zoom.push_back(ownAt("mnuZ", i, zoomCaptions[i]));
    tree.push_back(menu("mnuZoom", "&Zoom", A::None, std::move(zoom), Hidden));

    return tree;
}

void walk(const MenuItem &item, const MenuItem *parent,
          const std::function<void(const MenuItem &, const MenuItem *)> &fn)
{
    fn(item, parent);
    for (const MenuItem &child : item.children)
        walk(child, &item, fn);
}

void tagAction(QAction *action, const MenuItem &item)
{
    action->setObjectName(item.name);
    if (item.index >= 0)
        action->setProperty(kIndexProperty, item.index);
}

void addItems(QMenu *menu, const std::vector<MenuItem> &items, const MenuCallbacks &cb);

QMenu *addSubmenu(QWidget *parent, const MenuItem &item, const MenuCallbacks &cb)
{
    auto *sub = new QMenu(item.caption, parent);
    sub->setObjectName(item.name);
    tagAction(sub->menuAction(), item);
    sub->menuAction()->setEnabled(item.enabled());
    sub->menuAction()->setVisible(item.visible());
    addItems(sub, item.children, cb);
    return sub;
}

void addItems(QMenu *menu, const std::vector<MenuItem> &items, const MenuCallbacks &cb)
{
    for (const MenuItem &item : items) {
        if (item.isMenu()) {
            menu->addMenu(addSubmenu(menu, item, cb));
            continue;
        }
        QAction *action = item.isSeparator() ? menu->addSeparator() : menu->addAction(item.caption);
        tagAction(action, item);
        if (!item.shortcut.isEmpty())
            action->setShortcut(QKeySequence(item.shortcut));
        action->setCheckable(item.flags & Checkable);
        action->setChecked(item.checked());
        action->setEnabled(item.enabled());
        action->setVisible(item.visible());

        const QString name = item.name;
        const int index = item.index;
        const MenuAction kind = item.action;
        const QString fixedText = item.text;
        QObject::connect(action, &QAction::triggered, action, [=](bool checked) {
            // Qt flips a checkable item on its own; here the owner of the
            // item decides its mark, so undo the flip before handing it on.
            if (action->isCheckable())
                action->setChecked(!checked);
            switch (kind) {
            case MenuAction::Dispatch:
                if (cb.execM)
                    cb.execM(action->text()); // the caption as it reads now
                break;
            case MenuAction::DispatchText:
                if (cb.execM)
                    cb.execM(fixedText);
                break;
            case MenuAction::Own:
                if (cb.own)
                    cb.own(name, index);
                break;
            case MenuAction::None:
                break;
            }
        });
    }
}

} // namespace

const std::vector<MenuItem> &menuTree()
{
    static const std::vector<MenuItem> tree = makeTree();
    return tree;
}

void forEachMenuItem(const std::function<void(const MenuItem &, const MenuItem *)> &fn)
{
    for (const MenuItem &top : menuTree())
        walk(top, nullptr, fn);
}

void buildMenuBar(QMenuBar *bar, const MenuCallbacks &callbacks)
{
    for (const MenuItem &top : menuTree()) {
        QMenu *m = addSubmenu(bar, top, callbacks);
        bar->addMenu(m);
        const QString caption = top.caption;
        const QString name = top.name;
        switch (top.action) {
        case MenuAction::Dispatch:
            QObject::connect(m, &QMenu::aboutToShow, m, [m, cb = callbacks] {
                if (cb.execM)
                    cb.execM(m->title());
            });
            break;
        case MenuAction::Own:
            QObject::connect(m, &QMenu::aboutToShow, m, [name, cb = callbacks] {
                if (cb.own)
                    cb.own(name, -1);
            });
            break;
        default:
            break;
        }
    }
}

QString helpPagePath(const QString &itemName)
{
    using pellor::platform::AppPaths;
    const QString docs = AppPaths::docsFolder();
    if (itemName == QLatin1String("mnuHelpChm"))
        return docs + QStringLiteral("/hc/qvhelp.chm");
    if (itemName == QLatin1String("genhelp"))
        return docs + QStringLiteral("/hc/default.htm");
    if (itemName == QLatin1String("mnuQst"))
        return docs + QStringLiteral("/hc/qst.htm");
    if (itemName == QLatin1String("mnuSubFolder"))
        return docs + QStringLiteral("/aboutfolders.htm");
    if (itemName == QLatin1String("mnuAff"))
        return docs + QStringLiteral("/hc/affil.htm");
    return QString();
}

QString viewFolderPath(int index)
{
    using pellor::platform::AppPaths;
    switch (index) {
    case 0: return AppPaths::libraryFolder();
    case 1: return AppPaths::assistantsFolder();
    case 2: return AppPaths::lookupFolder();
    case 3: return AppPaths::pluginsFolder();
    case 4: return AppPaths::scriptsFolder();
    case 5: return AppPaths::templatesFolder();
    case 6: return AppPaths::consoleFolder();
    default: return QString();
    }
}

QString printMenusText(const QObject *root)
{
    if (!root)
        return QString();
    QStringList blocks;
    const auto actions = root->findChildren<QAction *>();
    for (const QAction *a : actions) {
        if (a->isSeparator() || a->objectName().isEmpty() || a->text() == QLatin1String("-"))
            continue;
        const bool array = a->property(kIndexProperty).isValid();
        QString caption = a->text();
        QString purpose = caption;
        purpose.remove(QLatin1Char('&'));
        caption.replace(QLatin1Char('"'), QLatin1String("\"\""));
        blocks << QStringLiteral("Private Sub %1_Click(%2)\r\n    ' %1: %3\r\n    ExecM \"%4\"\r\nEnd Sub\r\n")
                      .arg(a->objectName(), array ? QStringLiteral("Index As Integer") : QString(), purpose, caption);
    }
    return blocks.join(QStringLiteral("\r\n"));
}

namespace {
// An item taken out of its menu but not deleted yet (menus that are rebuilt
// delete their old items later): it is no longer the menu's item.
bool isRemoved(const QAction *a) { return a->associatedObjects().isEmpty(); }
} // namespace

QAction *findMenuItem(const QObject *root, const QString &name, int index)
{
    if (!root)
        return nullptr;
    const auto actions = root->findChildren<QAction *>(name);
    for (QAction *a : actions) {
        if (isRemoved(a))
            continue;
        const QVariant v = a->property(kIndexProperty);
        if (index < 0 ? !v.isValid() : (v.isValid() && v.toInt() == index))
            return a;
    }
    return nullptr;
}

QString menuItemKey(const QString &name, int index) { return name + u'#' + QString::number(index); }

QHash<QString, QAction *> indexMenuItems(const QObject *root)
{
    QHash<QString, QAction *> index;
    if (!root)
        return index;
    const auto actions = root->findChildren<QAction *>();
    for (QAction *a : actions) {
        if (a->objectName().isEmpty() || isRemoved(a))
            continue;
        const QVariant v = a->property(kIndexProperty);
        const QString key = menuItemKey(a->objectName(), v.isValid() ? v.toInt() : -1);
        if (!index.contains(key))
            index.insert(key, a);
    }
    return index;
}

QMenu *findMenu(const QObject *root, const QString &name)
{
    return root ? root->findChild<QMenu *>(name) : nullptr;
}

} // namespace pellor::mainwindow

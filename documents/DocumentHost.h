#pragma once
// What the document windows need of the frame that holds them: its MDI
// area, window tabs, status bar, menus and toolbars, its command entry and
// its autosave timer. The documents own this interface; the frame window
// implements it and registers itself while it exists, so documents never
// reach up into the frame's own code.

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QIcon;
class QLabel;
class QMdiArea;
class QMenu;
class QTabBar;
class QTimer;
class QToolBar;
class QWidget;

namespace pellor::documents {

// The frame's hooks into the documents, set when the document commands
// are registered.
struct DocumentHooks
{
    // A new untitled document of a type (tag) and file name.
    std::function<void(const QString &type, const QString &fileName)> createNewDocument;
    // Copies the active document's design view into its code editor.
    std::function<void()> updateActiveText;
    // A command to the active document's design control.
    std::function<void(int command, int option)> designExecCommand;
};

class DocumentHost
{
public:
    virtual ~DocumentHost() = default;

    // The frame window itself: owner of dialogs, disabled while a new
    // document is made.
    virtual QWidget *hostWindow() = 0;
    // Where document windows live; null before the frame has built it.
    virtual QMdiArea *documentArea() const = 0;
    virtual QTimer *autosaveTimer() = 0;
    // The window tab strip and the band that holds it (shown while a tab exists).
    virtual QTabBar *windowTabs() const = 0;
    virtual QWidget *windowTabBand() const = 0;
    // Brings the window of the selected window tab forward.
    virtual void showSelectedTab() = 0;
    // Status bar panel 1 to 6, and the picture panel 1 shows.
    virtual QLabel *statusBarPanel(int panel) const = 0;
    virtual void showStatusPicture(const QIcon &icon) = 0;
    // Lays out the frame's bars and panes again.
    virtual void layoutFrame() = 0;
    // A menu item or menu of the menu bar by control name; null when absent.
    virtual QAction *frameMenuItem(const QString &name, int index = -1) const = 0;
    virtual QMenu *frameMenu(const QString &name) const = 0;
    // The standard toolbar, a button of it by key ("cut"), every toolbar of
    // the frame, and the HTML toolbar band.
    virtual QToolBar *standardToolbarBand() const = 0;
    virtual QAction *standardToolbarButton(const QString &key) const = 0;
    virtual QList<QToolBar *> frameToolbars() const = 0;
    // The HTML band's buttons and combos are made when `build` first asks
    // for them: the band is only ever shown for an HTML document.
    virtual QToolBar *htmlToolbar(bool build) = 0;
    // The one command entry (menu captions, command keys).
    virtual QString runCommand(const QString &command) = 0;
    // Registers the body of a command with the frame's dispatcher.
    virtual void setCommandBody(const QString &bodyName, std::function<QString()> body) = 0;
    // The gate before documents close in bulk: false when the user cancelled.
    virtual bool closeAllWindows() = 0;
    virtual void setDocumentHooks(DocumentHooks hooks) = 0;

    // The active document's design control reports its events here, so the
    // frame's HTML tools (bar, menus, context menu) follow it. Ignored by
    // default.
    virtual void dhEdit_DisplayChanged() {}
    virtual void dhEdit_DocumentComplete() {}
    virtual void dhEdit_ShowContextMenu(int x, int y) { (void)x; (void)y; }
    virtual void dhEdit_ContextMenuAction(int itemIndex) { (void)itemIndex; }
    // The HTML toolbar: all off at every view or document change; every
    // button on and released in the code view of an HTML-like document,
    // where they wrap tags around the editor's selection. Ignored by default.
    virtual void DisableToolbar() {}
    virtual void EnableAllHtmlButtons() {}
};

// The frame the documents live in; null while there is none.
DocumentHost *documentHost();
// The frame registers itself when built and unregisters (null) when it goes.
void setDocumentHost(DocumentHost *host);

} // namespace pellor::documents

#pragma once
// The frame window: menus, bars, docked panes, window tabs, status bar and
// every document window as a child. This file declares the whole frame; its
// members are implemented in frmMain_*.cpp by concern.

#include "documents/DocumentHost.h"
#include "mainwindow/CommandTable.h"
#include "mainwindow/OutputServices.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class QComboBox;
class QLabel;
class QMdiArea;
class QToolBar;
class QToolButton;
class QStatusBar;
class QTabBar;
namespace pellor::documents {
class frmPic;
}
class frmDoc;
class frmWork;
class frmBrowser;
struct WindowSettings;
class frmLookup;
class frmOutput;

namespace pellor::automation {
class Console;
}
namespace pellor::platform {
class DesignEdit;
class DdeServer;
class Panel;
class PanelContainer;
} // namespace pellor::platform

class frmMain : public QMainWindow, public pellor::documents::DocumentHost
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The one frame window while it exists.
    static frmMain *instance();

    // --- life (frmMain_lifecycle.cpp) ---
    // Builds the interface in its fixed order while the splash is shown.
    void Form_Load();
    Q_INVOKABLE void PutSplashInfo(const QString &info);
    Q_INVOKABLE void FlushTemp();
    // The gate before documents close in bulk: false when the user cancelled.
    bool Close_All_Windows();
    // Document commands and hooks (frmMain_documents.cpp).
    void wireDocuments();
    bool documentMenuAction(const QString &name, int index = -1);
    // The one picture viewer, made on first use.
    pellor::documents::frmPic *pictureViewer();
    // Gives the keyboard to the active child window: the active document's
    // editor, or the child itself when it is no document.
    void focusActiveChild();
    // File > Re-Open Document: drops the active document's unsaved changes
    // (after asking) and opens its file again.
    Q_INVOKABLE void mnuReopen_Click();

    // --- File, View and Window items that act by themselves (frmMain_menus.cpp) ---
    bool viewMenuAction(const QString &name, int index);
    // Shows the assistant pane on its Recent tab, the keyboard in the list.
    Q_INVOKABLE void mnuRecent_Click();
    // Tools > Tasks or Notes item Index (0 add, 1 open, 2 delete): the pane
    // on its Tasks or Notes tab, then the list's own action.
    void ToolsListItem_Click(bool tasks, int Index);
    // Shows the desktop's view of a program subfolder (0 Library ... 6 Console).
    Q_INVOKABLE void mnuViewF_Click(int Index);
    // Turns Auto Change Lookup on or off; documents read its check mark.
    Q_INVOKABLE void mnuAutoLookup_Click();
    // Window > Windows: one item per open child window, checked on the
    // active one; choosing an item brings its window forward.
    void fillWindowList();

    // --- hand-over from other processes (frmMain_dde.cpp) ---
    bool StartDdeServer();
    // One execute string from another process; every string is accepted.
    void DdeExecute(const QString &message);
    // Files that arrived while a modal window was open, opened when it closes;
    // only the newest MaxHeldOpenFiles are kept, and the output box tells how
    // many older ones were dropped.
    static constexpr int MaxHeldOpenFiles = 300;
    QStringList heldOpenFiles() const { return m_heldOpenFiles; }

    // --- bars and panels (frmMain_panels.cpp) ---
    void ms_ControlSize();
    // Height of the window tab strip in twips (0: window tabs off).
    void setTabStripTwips(int twips);
    int tabStripTwips() const { return m_tabStripTwips; }
    Q_INVOKABLE void SetMenuChecks();
    void TTSavePanels();
    void TTLoadPanels();
    void LoadToolBars();
    void SaveToolBars();
    Q_INVOKABLE void ToggleLabels(int State = 0);

    // --- cool bar, standard toolbar, window tabs, status bar (frmMain_bars.cpp) ---
    // The four bands of the cool bar, in order (standard, browser, address, HTML).
    QList<QToolBar *> bands() const;
    void tb_Click(int Index);
    void tBar_ButtonClick(const QString &key);
    void tBar_ButtonMenuClick(const QString &key, const QString &tag);
    Q_INVOKABLE void tbFiles_Click();
    void stBar_PanelClick(int panel);
    Q_INVOKABLE QString FileIcon(const QString &Filename, bool IfWindow = false) const;
    // The button of the standard toolbar with this key; null when absent.
    QToolButton *toolbarButton(const QString &key) const;
    // The entries of the New button's drop-down, as {caption, tag}.
    void setNewButtonMenu(const QList<QPair<QString, QString>> &entries);
    // View mode (property "ViewMode") of the active child window: 1 design view, else 0.
    int activeViewMode() const;
    // The document window whose Tag is this slot; null when the slot is empty.
    QWidget *documentInSlot(int slot) const;
    // Set by the documents: a new untitled document of a type (tag), and a
    // command to the active document's design control.
    std::function<void(const QString &type, const QString &fileName)> createNewDocument;
    std::function<void(int command, int option)> designExecCommand;
    // Copies the active document's design view into its code editor.
    std::function<void()> updateActiveText;
    // Panel 1 to 6 of the status bar.
    QLabel *statusPanel(int panel) const;
    // Panels 4 to 6 show Caps Lock, the active editor's insert mode and Num
    // Lock: lit while on, greyed while off.
    void refreshKeyPanels();
    // The picture panel 1 shows left of its text (a null icon shows none).
    void setStatusPicture(const QIcon &icon);
    QIcon statusPicture() const;
    Q_INVOKABLE void RefreshPanel(const QString &key);
    void CheckIfEditor() {}
    // Reads the white-space and caret-line settings into ShowWhiteSpaces and
    // HighlightCurrentLine and checks "&White Spaces".
    void LoadViewSettings();

    // --- HTML design tools: the HTML toolbar, its combos, the Format,
    //     Insert, Table and Design menus and the design view's context menu
    //     (frmMain_html.cpp, frmMain_htmlmenus.cpp). Each works on the
    //     active document, whichever document's control raised the event. ---
    // Start-up set-up of the Format items, and of the toolbar's combos once
    // the toolbar is made (when an HTML document first shows it).
    Q_INVOKABLE void Inithtml();
    // The toolbar and its combos off: on every view or document change.
    Q_INVOKABLE void DisableToolbar() override;
    // Every button on and released: the code view of an HTML document, where
    // the buttons wrap the selection in tags.
    Q_INVOKABLE void EnableAllHtmlButtons() override;
    // An item's or button's enabled state from the status of a design command.
    void CheckState(QAction *Object, int Command);
    void dhEdit_DisplayChanged() override;
    void dhEdit_DocumentComplete() override;
    void dhEdit_ShowContextMenu(int x, int y) override;
    void dhEdit_ContextMenuAction(int itemIndex) override;
    // The colour dialog with DefColor chosen: the colour as 0x00BBGGRR, or
    // -1 when cancelled or when DefColor is no number. bLeft, bTop unused.
    Q_INVOKABLE int GetColor(const QVariant &DefColor, const QVariant &bLeft = QVariant(),
                             const QVariant &bTop = QVariant());
    // A click on the HTML toolbar's button with this key.
    Q_INVOKABLE void tbMain_ButtonClick(const QString &key);
    // The user's choice in a combo, by entry index.
    void cmbStyle_Click(int index);
    void FontCombo_Click(int index);
    void FontSizeCombo_Click(int index);
    // A button of the HTML toolbar by key; null when absent (also before an
    // HTML document first showed the toolbar).
    QAction *htmlButton(const QString &key) const;
    // Runs a Format, Insert, Table, Design or designer View item, or the
    // Click of one of those menus (index -1); false for any other item.
    bool htmlMenuAction(const QString &name, int index);
    // The design control of a document (its own, null until its design view
    // exists); a test may hand a stand-in instead.
    std::function<pellor::platform::DesignEdit *(frmDoc *)> designControlOf;
    // The HTML toolbar's combos: null until an HTML document first shows it.
    QComboBox *cmbStyle = nullptr;
    QComboBox *FontCombo = nullptr;
    QComboBox *FontSizeCombo = nullptr;

    // --- script menus (frmMain_scripts.cpp) ---
    // Runs an own-action item of the script menus; false for any other item.
    bool scriptMenuAction(const QString &name, int index);
    // Runs the script of the chosen item.
    Q_INVOKABLE void mnuScriptsSub_Click(int Index);
    Q_INVOKABLE void mnuEditScript_Click(int Index);
    // Rebuilds both script menus from the scripts folder.
    Q_INVOKABLE void mnuRefreshScripts_Click();
    // Rebuild Plug-ins > Scripts, and the Edit menu's script items.
    Q_INVOKABLE void LoadScripts();
    Q_INVOKABLE void LoadMenuScripts();

    // --- the one command path and the output box ---
    Q_INVOKABLE QString ExecM(const QString &MenuText) { return dispatcher.ExecM(MenuText); }
    Q_INVOKABLE void PutStatus(const QString &mStatus, bool IfBreak = false, bool IfPrompt = false)
    {
        output.PutStatus(mStatus, IfBreak, IfPrompt);
    }
    pellor::mainwindow::CommandDispatcher dispatcher;
    pellor::mainwindow::OutputServices output;

    // A menu item by its name (QAction objectName) and, for an item of a
    // control array, its index; null when it is absent. Searches the menu
    // bar only (the frame also holds every document's controls) and
    // remembers what it found.
    QAction *menuItem(const QString &name, int index = -1) const;
    // A menu (its QMenu objectName) in the menu bar; null when absent.
    QMenu *menu(const QString &name) const;
    // Drops what menuItem remembered; for code that rebuilds menu items.
    void forgetMenuItems();

    // Controls.
    pellor::platform::PanelContainer *ttMain = nullptr;
    QMdiArea *mdiArea = nullptr;
    QWidget *picFiles = nullptr;
    QTabBar *tbFiles = nullptr;
    QStatusBar *stBar = nullptr;
    QToolBar *tBar = nullptr;
    QToolBar *tNetbar = nullptr;
    QToolBar *addressBand = nullptr;
    QComboBox *cmbAddress = nullptr;
    QToolBar *tbMain = nullptr; // the HTML toolbar (the assistant pane's tbMain is its tab strip)
    QTimer timAutosave;
    frmWork *workDesk = nullptr;
    frmLookup *lookupToolbox = nullptr;
    frmOutput *assistantPane = nullptr;

    bool WindowFlag = false;
    QString curCom;

    // --- file, project, edit, search, view, window and help commands
    //     (frmMain_filecommands.cpp, frmMain_editcommands.cpp) ---
    // Registers those command bodies with the dispatcher; the constructor calls it.
    void registerFileAndEditCommands();
    void registerEditCommands(); // the edit, search, view, window and help half
    // Inserts the whole text of a file at the active document's selection,
    // every line ending in CR LF; tells the user when the file cannot be read.
    Q_INVOKABLE void InsertFile(const QString &File);
    // Developer's timing aid: opens and closes a number of new documents.
    Q_INVOKABLE QString StressTest();
    // The folder chooser of the library export (the work desk's), set by its
    // owner: returns the entered name ("" when cancelled) and sets LibPath to
    // the chosen folder. While it is unset the exports ask nothing and do nothing.
    std::function<QString(QString &LibPath, const QString &FormCaption, const QString &Desc,
                          const QString &BottomCap, bool IfSel, bool ForLibrary)>
        GetLibPath;
    // Reads the work desk's library tree again; set by its owner.
    std::function<void()> refreshLibraryTree;
    // --- end of file, project, edit, search, view, window and help commands ---

    // --- file context menu (frmMain_filemenu.cpp) ---
    // The context menu of a file under the mouse in a pane's tree or list:
    // x, y in twips relative to objLB's client area; Shift is not used. True
    // when a desktop entry ran (the caller refreshes its listing); false when
    // dismissed, "&Open Now" was chosen or FilPath is empty.
    bool FileContextMenu(QWidget *objLB, const QString &FilPath, double x, double y, int Shift = 0);
    // The same for a list, only when an item lies under the mouse; otherwise
    // false, and the focus stays where it was.
    bool ShellContextMenu(QAbstractItemView *objLB, const QString &FilPath, double x, double y, int Shift = 0);

    // --- help pages, about box and credits (frmMain_help.cpp) ---
    // Opens a help page (or any document or address) with the desktop. What
    // cannot be opened is told in an OK box; the result is always empty and
    // nothing is thrown.
    Q_INVOKABLE QVariant ShowHelpDocument(const QVariant &Docpath);
    // Runs a Help menu item that acts by itself; false for any other item.
    bool helpMenuAction(const QString &name);
    // The about box, modal, owned by the frame.
    Q_INVOKABLE void showabout();
    // The credits, modal, owned by the frame.
    Q_INVOKABLE void mnuCredits_Click();
    // --- end of help pages, about box and credits ---

    // --- Language menu, Run menu and the console (frmMain_run.cpp) ---
    // The console line's runner and the hook programs it started.
    pellor::automation::Console *console = nullptr;
    // The choice of a Language menu item for the active document.
    Q_INVOKABLE void lang_Click(int Index);
    // Selects a language by name ("normal text" in any case: plain text) for
    // the active document; only the marks and the status bar follow.
    Q_INVOKABLE void SetLang(const QString &LangName);
    void mnuViewIndentation_Click();
    // Shows the Language Manager; closing it reloads every language.
    void mnuLangEdit_Click();
    // Rebuilds the run-command items from the checked language's definition.
    Q_INVOKABLE QVariant ResetRunMenu();
    Q_INVOKABLE void LangCommand_Click(int Index);
    Q_INVOKABLE void Compile_And_Run();
    // Runs the project's compile.bat and reports when it has finished.
    Q_INVOKABLE void Execute_Batch();
    Q_INVOKABLE void Run_With_Program();

    // --- the lookup toolbox's menus and clicks (frmMain_lookup.cpp) ---
    void wireLookup();
    bool lookupMenuAction(const QString &name, int index);
    // Rebuilds View > Lookup Tabs and the Insert menu's lookup items from the toolbox.
    void rebuildLookupMenus();
    // View > Lookup Tabs item Index (from 1) selects that tab of the toolbox.
    Q_INVOKABLE void mnuLook_Click(int Index);
    // Inserts the text of the Insert menu's lookup item Index into the active document.
    Q_INVOKABLE void InsOther_Click(int Index);
    // Loads the lookup toolbox again from the lookup folder.
    Q_INVOKABLE void Refresh_lookup_Folder();

    // --- plug-ins and the host object's frame services (frmMain_plugins.cpp) ---
    // Runs the plug-in of item Index of the Plug-ins menu.
    Q_INVOKABLE void Plugin_Click(int Index);
    bool pluginMenuAction(const QString &name, int index);
    void wirePlugins();
    // The welcome page's services and the "new_project" command (frmMain_welcome.cpp).
    void wireWelcomePage();

    // --- what the document windows ask of the frame (frmMain_documents.cpp) ---
    QWidget *hostWindow() override { return this; }
    QMdiArea *documentArea() const override { return mdiArea; }
    QTimer *autosaveTimer() override { return &timAutosave; }
    QTabBar *windowTabs() const override { return tbFiles; }
    QWidget *windowTabBand() const override { return picFiles; }
    void showSelectedTab() override { tbFiles_Click(); }
    QLabel *statusBarPanel(int panel) const override { return statusPanel(panel); }
    void showStatusPicture(const QIcon &icon) override { setStatusPicture(icon); }
    void layoutFrame() override { ms_ControlSize(); }
    QAction *frameMenuItem(const QString &name, int index = -1) const override { return menuItem(name, index); }
    QMenu *frameMenu(const QString &name) const override { return menu(name); }
    QToolBar *standardToolbarBand() const override { return tBar; }
    QAction *standardToolbarButton(const QString &key) const override;
    QList<QToolBar *> frameToolbars() const override;
    QToolBar *htmlToolbar(bool build) override;
    QString runCommand(const QString &command) override { return ExecM(command); }
    void setCommandBody(const QString &bodyName, std::function<QString()> body) override
    {
        dispatcher.setBody(bodyName, std::move(body));
    }
    bool closeAllWindows() override { return Close_All_Windows(); }
    void setDocumentHooks(pellor::documents::DocumentHooks hooks) override;

    // --- preview browser (frmMain_browser.cpp) ---
    // The preview window; null until it is first used and after it closed.
    frmBrowser *browserWindow() const;
    // The preview window, made (and shown, at "about:blank") when missing.
    frmBrowser *useBrowser();
    // Shows the address in the preview browser; "" previews the active
    // document as stored on disk, through its project's preview address.
    Q_INVOKABLE void Show_File_in_Browser(const QString &Url = QString());
    void wireBrowser();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void Form_Activate();
    void Form_Resize();
    void Form_Unload();
    void buildControls();
    void buildBars();
    void buildStatusBar();
    void popupToolbarsMenu(const QPoint &globalPos);
    void applyWindowSettings();
    WindowSettings currentWindowSettings() const;
    void loadLanguageDefinitions();
    void wireLanguages();
    void languagesReloaded();
    void refreshLanguageMenu();
    void openHeldFilesWhenFree();
    void DdeExecuteOne(const QString &command);
    void wireRunCommands();
    void wireRunMenu();
    bool runMenuAction(const QString &name, int index);
    void checkLanguageItems(const QString &language);
    void ownMenuAction(const QString &name, int index);
    void browserActivated(bool active);
    void buildHtmlToolbar();
    void fillHtmlCombos();
    void followCodeViewFocus();
    pellor::platform::DesignEdit *activeDesign() const;
    std::optional<int> designQuery(int command) const;
    QVariant designRun(int command, int option, const QVariant &input = QVariant());
    void UpdateFontCombos();
    void Format_Click();
    void FormatSub_Click(int index);
    void EnableByCommandStatus(QAction *item, int command);
    void absoluteRefresh();
    void toggleDesigner(const QString &itemName, bool details);
    QAction *formatItem(int index) const { return menuItem(QStringLiteral("FormatSub"), index); }
    void cmbAddress_Click();

    int m_activations = 0;
    mutable QHash<QString, QPointer<QAction>> m_menuItems;
    mutable bool m_menuItemsIndexed = false;
    mutable QHash<QString, QPointer<QMenu>> m_menus;
    int m_tabStripTwips = 360;
    QList<QLabel *> m_statusPanels;
    bool m_keyPanelsQueued = false;
    bool m_unloaded = false;
    QStringList m_heldOpenFiles;
    int m_droppedHeldFiles = 0;
    QTimer m_heldFilesTimer;
    std::unique_ptr<pellor::platform::DdeServer> m_dde;
    QPointer<frmBrowser> m_browser;
    bool m_browserActive = false;
    // What the design view's context menu showed, read by the choice that follows.
    bool m_codeViewCheckQueued = false;
    bool CtxAbsolute = false;
    bool CtxIsAbsolute = false;
    bool CtxInTable = false;
    int CtxBaseCount = 9;
    int CtxAbsoluteCount = 0;
    int CtxTableCount = 0;
};

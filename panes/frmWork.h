#pragma once
// The work desk pane, docked as "workpanel". Four tabs: "Project" shows the
// project folder as a tree with a file-type filter, "All Files" the whole
// computer through the explorer pane, "Library" the code library (a double
// click inserts a file into the active document) and "Script" a small editor
// for scripts that are loaded, saved and run. Double clicks open files, right
// clicks show the file context menu, the toolbars send their keys to the
// frame's command entry.
//
// Only the Project tab is built with the pane: the other three are built the
// first time they are selected or reached for, since a start shows none of
// them and each costs it (a computer-wide folder tree, a library read, an
// editor measuring its font).
//
// What it needs of higher layers (the frame's commands, its file context
// menu, inserting a file, running a script) it reaches through the hooks
// below, which the frame sets; an unset hook does nothing.

#include "core/DockedPane.h"
#include "panes/TwipsRect.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class FileExplorer;
class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QToolBar;

namespace pellor::explorer {
class FolderFileTree;
}
namespace pellor::platform {
class CodeEditor;
}

namespace pellor::panes {

// What the work desk's layout reads, all in twips.
struct WorkDeskLayoutInput
{
    int innerWidth = 0;  // SW
    int innerHeight = 0; // SH
    // The panel's client left, top, width allowance and height allowance,
    // each taken as a 16-bit integer.
    qint16 L = 0, T = 0, W = 0, H = 0;
    int toolbarHeight = 0;       // tbProj's own height
    int filterRowHeight = 0;     // picProj's height (unchanged by the layout)
    int comboLeft = 0;           // cmbMain's left inside picProj
    int scriptButtonsHeight = 0; // picScriptBt's height (unchanged by the layout)
};

struct WorkDeskLayout
{
    TwipsRect tabStrip;    // tbMain: the whole area; its tabs run along the bottom
    TwipsRect projectBar;  // tbProj
    TwipsRect libraryBar;  // tbLib
    TwipsRect filterRow;   // picProj
    TwipsRect filterCombo; // cmbMain, inside picProj
    TwipsRect projectTree; // fftMain
    TwipsRect explorer;    // fflMain
    TwipsRect libraryTree; // fftLib
    TwipsRect script;      // picScript
    TwipsRect scriptEditor;  // cmScript, inside picScript
    TwipsRect scriptButtons; // picScriptBt, inside picScript
};

WorkDeskLayout layoutWorkDesk(const WorkDeskLayoutInput &in);

} // namespace pellor::panes

class frmWork : public pellor::DockedPane
{
    Q_OBJECT
public:
    explicit frmWork(QWidget *parent = nullptr);
    ~frmWork() override;

    // --- hooks the frame sets ---
    // The frame's command entry (toolbar keys other than "new" and "refresh").
    std::function<QString(const QString &command)> execM;
    // Inserts a file's whole text into the active document.
    std::function<void(const QString &file)> insertFile;
    // The file context menu; true when a desktop action ran on the file.
    std::function<bool(QWidget *view, const QString &path, double x, double y, int shift)> fileContextMenu;
    // Runs script text under a display name.
    std::function<void(const QString &caption, const QString &script)> runScript;

    // The project folder shown in the project tree ("" when none). Setting
    // a blank folder empties the tree.
    QString projectPath() const { return m_projectPath; }
    void setProjectPath(const QString &path);

    // The load: the tab shown, the filter, layout; tabs already built read
    // their library and editor settings again.
    void Form_Load();
    // After the language definitions were loaded again: the library tree is
    // read again (when built) and the filter gets the grown list; the script
    // tab, its text and its unsaved state are left alone.
    void refreshAfterLanguages();
    // The library tree read again; one not built yet reads the folder when it is.
    void refreshLibrary();
    // The project tree read again with the pattern in force.
    Q_INVOKABLE void RefreshAll();
    // The filter refilled and set back to "All Files".
    Q_INVOKABLE void RefreshFilelist();

    enum Tab { TabProject = 1, TabAllFiles = 2, TabLibrary = 3, TabScript = 4 };
    int selectedTab() const;
    void selectTab(int tab);

    // The script tab's state.
    bool scriptChanged() const { return mChanged; }
    QString scriptFile() const { return mCurFile; }
    // The script commands of the buttons; Save's result tells whether the
    // script was written (or had nothing to write).
    void cmdNew_Click();
    void cmdLoad_Click();
    bool cmdSave_Click();
    void cmdRun_Click();

    // The tabs built on first use: each accessor builds its tab when it is
    // not yet, lays the pane out again for it and leaves it hidden
    // (selecting the tab shows it).
    struct LibraryTab
    {
        pellor::explorer::FolderFileTree *fftLib = nullptr;
        QToolBar *tbLib = nullptr;
    };
    struct ScriptTab
    {
        QWidget *picScript = nullptr;
        pellor::platform::CodeEditor *cmScript = nullptr;
        QWidget *picScriptBt = nullptr;
        QPushButton *cmdNew = nullptr;
        QPushButton *cmdLoad = nullptr;
        QPushButton *cmdSave = nullptr;
        QPushButton *cmdRun = nullptr;
    };
    FileExplorer *explorer(); // fflMain
    const LibraryTab &library();
    const ScriptTab &script();
    // The library tree when its tab was built, else null: an unbuilt tree
    // has no choice of its own to offer.
    pellor::explorer::FolderFileTree *builtLibraryTree() const { return m_library ? m_library->fftLib : nullptr; }

    // The Project tab's controls, built with the pane.
    QTabBar *tbMain = nullptr;
    QToolBar *tbProj = nullptr;
    QWidget *picProj = nullptr;
    QLabel *lblView = nullptr;
    QComboBox *cmbMain = nullptr;
    pellor::explorer::FolderFileTree *fftMain = nullptr;

protected:
    void layoutContent(const QRect &area) override;

private:
    void buildControls();
    void readLibrary();
    void applyScriptSettings();
    void placeBuiltTabs(const pellor::panes::WorkDeskLayout &o);
    // A folder tree of the pane: named, its labels editable, right clicks
    // going to the pane's pop-up menu and a double-clicked file to `open`.
    pellor::explorer::FolderFileTree *makeTree(const char *name, const QString &tip,
                                               std::function<void(const QString &file)> open);
    QToolBar *makeToolbar(const char *name, pellor::explorer::FolderFileTree *tree,
                          const QList<QPair<QString, QString>> &buttons);
    void tbMain_Click();
    void cmbMain_Click();
    void toolbarCommand(pellor::explorer::FolderFileTree *tree, const QString &key);
    void treeMouseUp(pellor::explorer::FolderFileTree *tree, int button, int shift, double x, double y);
    // The save question; false when the command is to stop.
    bool askSaveScript();
    void place(QWidget *w, const pellor::panes::TwipsRect &r);

    FileExplorer *m_explorer = nullptr;
    std::optional<LibraryTab> m_library;
    std::optional<ScriptTab> m_script;

    bool mChanged = false;
    QString mCurFile;
    QString m_projectPath;
};

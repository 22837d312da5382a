#pragma once
// The pad's window: one file at a time in the shared code editor control,
// the File, Edit, Search, View, Language, Tools and About menus, and a
// console panel below a splitter bar whose output arrives as "st:"/"sn:"
// requests on the pad's own DDE service.
//
// Files: a failed open keeps the text and the file name shown before; at the
// save question Yes goes on only when the save succeeded, and cancelling the
// save dialog there counts as Cancel. The Edit menu's keys act on the editor
// only while it has the focus (Del in the command box edits the command box).

#include "pad/PadLanguages.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace pellor::platform {
class CodeEditor;
class DdeServer;
}

namespace pellor::pad {

class frmEditor : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmEditor(QWidget *parent = nullptr);
    ~frmEditor() override;

    // Builds the Language menu from the definitions of the folder (once, at start).
    void LoadLanguages(const QString &folder);

    // Opens a file (quotes removed, trimmed), or asks for one when the name is
    // empty; the name used is given back in Filename.
    Q_INVOKABLE void OpenFile(QString &Filename);
    // Saves when changed, asking for a name when Filename is empty; true when
    // the text is saved (or was unchanged).
    bool SaveFile(QString &Filename);
    QString GetFileLang(const QString &FileExt) const { return m_languages.GetFileLang(FileExt); }
    void SetFileLang(const QString &FileExt);
    void PutStatus(const QString &mStatus, bool IfBreak, bool IfPrompt);
    void UpdateColors();

    // The DDE application name its hook programs send output to ("" when none).
    QString ServiceName() const;
    QString CurrentFile() const { return m_currentFile; }
    bool Changed() const { return m_changed; }
    const PadLanguages &Languages() const { return m_languages; }
    // The splitter bar's top in twips.
    int SplitterTop() const;

    platform::CodeEditor *txtEdit = nullptr;
    QWidget *picSpl = nullptr;
    QWidget *picConsole = nullptr;
    QPlainTextEdit *txtOP = nullptr;
    QComboBox *txtCom = nullptr;
    QPushButton *cmdRun = nullptr;

    QAction *mnuFileNew = nullptr, *mnuOpen = nullptr, *mnuSave = nullptr, *mnuSaveAs = nullptr,
            *mnuPrint = nullptr, *mnuExit = nullptr;
    QAction *mnuUndo = nullptr, *mnuRedo = nullptr, *mnuCut = nullptr, *mnuCopy = nullptr,
            *mnuPaste = nullptr, *mnuDelete = nullptr, *mnuSelectAll = nullptr, *mnuDateTime = nullptr;
    QAction *mnuFind = nullptr, *mnuReplace = nullptr, *mnuGoto = nullptr;
    QAction *mnuConsole = nullptr, *mnuOptions = nullptr, *mnuAbout = nullptr;
    QMenu *mnuLanguage = nullptr;
    QList<QAction *> Lang;

    // Runs the command typed into the command box (Enter and the run button).
    void RunCommand();
    // The splitter drag as the mouse gives it, in twips.
    void DragSplitterTo(int top);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildConsole();
    void Form_Load();
    // True when the operation may go on.
    bool SavePrompt();
    void mnuFileNew_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuCopy_Click();
    void mnuCut_Click();
    void mnuPaste_Click();
    void mnuDateTime_Click();
    void mnuAbout_Click();
    // The console switch: shows or hides the console and stores the choice.
    void ShowConsole(bool shown);
    void Lang_Click(QAction *item);
    void LayoutWindow();
    void setCaptionFor(const QString &file);
    void startDdeService();

    PadLanguages m_languages;
    QString m_currentFile;
    bool m_changed = false;
    bool m_dragging = false;
    int m_splitterTop = 4110; // twips
    std::unique_ptr<platform::DdeServer> m_dde;
    QString m_serviceName;
    QList<QAction *> m_editorKeys; // Edit menu items whose keys belong to the editor
};

} // namespace pellor::pad

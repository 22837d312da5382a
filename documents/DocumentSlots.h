#pragma once
// The table of document windows (slots 1 to 99) and the document commands
// every other part of the program calls: new, open, FTP download, insert,
// save and save-as, the menus that follow the documents, autosave recovery.
//
// Failure styles: GetFreeSlot, CreateNewDocument, OpenDocumentFile,
// InsertIntoDocument and the menu switches skip their failing steps (the user
// is told where the program says so); SaveDocumentFile and SaveDocumentFileAs
// return whether the document was written, and never lose its text: a failed
// or cancelled save leaves it changed.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QIcon;
class QMenu;
class QToolBar;
class QWidget;
class frmDoc;

namespace pellor::platform {
class CodeEditor;
}

namespace DocumentSlots {
constexpr int MaxSlot = 100;
// -1 free, 0 taken (the classic flag values other code compares against).
extern std::array<int, MaxSlot + 1> SlotFree;
// The window living in each slot; a slot's entry goes null when its window is gone.
extern std::array<QPointer<frmDoc>, MaxSlot + 1> DocumentWindows;
extern int SlotHighWater;
extern int NewDocumentCounter;
extern int ActiveDocumentSlot;
// Marks slots 0 to 100 free and resets the new-document counter. A slot whose
// window is still open (a document recovered while the frame loaded) stays
// taken, and the counter then keeps counting, so no two windows ever share a
// slot or an untitled name.
void FreeAll();
} // namespace DocumentSlots

extern bool ClosingAllWindows;

// A free slot 1..99 (proposed, not marked), or -1 when all 99 are in use.
// Every call counts a new document number.
int GetFreeSlot();

// A new untitled document of the extension, its body from "TemplateFiles" or,
// when recoveredFile is given, from that file. Returns the new window (null
// when none was made), which is also the active one.
frmDoc *CreateNewDocument(const QString &newExt, const QString &recoveredFile = QString());

// Opens a file into a document window (or the picture viewer, or the binary
// editor). False only when the name has no file part, the file is missing or
// its window could not be made. fileName, ftpFileName and ftpDir are in/out.
bool OpenDocumentFile(QString &fileName, bool pictureOnly, bool isFtp, QString &ftpFileName, QString &ftpDir,
                      const QString &ftpAccount);
bool OpenDocumentFile(const QString &fileName, bool pictureOnly = false, bool isFtp = false,
                      const QString &ftpFile = QString(), const QString &ftpDir = QString(),
                      const QString &ftpAccount = QString());

// A downloaded FTP file becomes a document tied to its account. The local
// copy holds exactly the bytes downloaded (an empty file too), in a folder
// per account and remote folder; a remote name that is not a plain base name
// is refused.
bool OpenFtpDownload(const QByteArray &bytes, const QString &ftpFileName, const QString &ftpDir, const QString &ftpAccount);

// Puts text in place of the editor's selection in the code view (the design
// view's insertion comes with the design view); nothing without a document.
void InsertIntoDocument(pellor::platform::CodeEditor *editor, const QString &text);

// Switches the document menus and "w" buttons, and the view-dependent menus
// for the view mode (-1: the active window's).
void UpdateViewMenus(bool enabled, int viewMode = -1);
void EnableDocumentCommands(bool enabled);
// Brings the document commands in step with the document in front (on, with
// its selection's commands) or with none (off), once the events in hand are
// handled: a document comes forward by activation, by a hand-over, by the
// window list or by another one closing, and these may run in any order.
void FollowDocumentInFront();
// Only the toolbar buttons that need a document (tag "w").
void SetDocumentButtonsEnabled(bool enabled);

bool IsNewDocument(const QWidget *window);
bool IsDocumentForm(const QWidget *window);
// The language for the file's extension, in lower case; "" when none.
QString GetLangForFile(const QString &fileName);

// Reopens untitled documents whose autosave copies a crash left behind.
void RecoverAutosaves();

// Save and save-as of the document in a slot. True when the text was written
// (or uploaded); false when it failed or the user cancelled, the document
// then stays changed.
bool SaveDocumentFile(int slot);
bool SaveDocumentFileAs(int slot);

// The patterns of the filter last given to FillFilterCombo (one spare).
extern QStringList FilterPatterns;
void FillFilterCombo(QComboBox *combo, const QString &filter);

// The frame's active document window, every open document window (slot
// order), and the hidden window holding the editor options.
frmDoc *ActiveDocument();
QList<frmDoc *> AllDocuments();
frmDoc *DefaultDocumentWindow();

// Makes a document the frame's active child and gives its editor the
// keyboard. While the frame is disabled (it is while a command makes a
// window) no child can become active: the request waits until
// BringPendingDocumentForward, which the frame runs when it is enabled again.
void BringDocumentForward(frmDoc *doc);
void BringPendingDocumentForward();
// Gives the keyboard to the active document's editor; false when no document is active.
bool FocusActiveDocument();

// Services of windows built by others, set by their owners. Each may be empty.
struct DocumentServices
{
    // The picture viewer: true when it loaded and showed the file.
    std::function<bool(const QString &file)> showImage;
    // The assistant pane's Recent list.
    std::function<void(const QString &file)> addRecentFile;
    // The work desk's project tree: its folder, loading a folder, refreshing.
    std::function<QString()> projectFolder;
    std::function<void(const QString &folder)> loadProjectFolder;
    std::function<void()> refreshProjectTree;
    // The FTP upload of a document's bytes; false when it failed. The upload
    // tells the user why itself; a reason left in *error is still to be told.
    std::function<bool(const QString &account, const QString &remoteDir, const QString &remoteFile,
                       const QByteArray &bytes, QString *error)> ftpUpload;
    // Hides the FTP browser before an opened document is shown.
    std::function<void()> hideFtpBrowser;
    // The lookup pane follows a document's language.
    std::function<void(const QString &language)> selectLookupLanguage;
    // Loads the stored editor settings into a new document's editor.
    std::function<void(pellor::platform::CodeEditor *editor)> loadEditorSettings;
};
DocumentServices &documentServices();

namespace pellor::documents {
class DocumentHost;
// Connects the frame's MDI area (activation, deactivation) and autosave timer
// to the document windows; once per frame, whoever calls it first.
void HookFrame(DocumentHost &frame);
// The frame's menu item (or menu) by control name, looked up in its menu bar
// only and remembered: the frame holds every document's controls too, and a
// search of all of them for each item would grow with every open document.
QAction *FrameMenuItem(const QString &name, int index = -1);
QMenu *FrameMenu(const QString &name);
// The frame's standard toolbar; null when it has none.
QToolBar *FrameToolbar();
// A button of that toolbar by key ("cut" for "tBar_cut"), remembered like the
// menu items: the caret moves ask for the same few at every keystroke.
QAction *FrameToolbarButton(const QString &key);
// The picture a document shows in the window tabs and the save question:
// the generic one for an untitled document, else its file type's.
QIcon DocumentIcon(const frmDoc *doc);
} // namespace pellor::documents

// Registers the document command bodies with the frame's dispatcher and
// wires the frame's MDI area to the document windows.
void RegisterDocumentCommands(pellor::documents::DocumentHost &frame);

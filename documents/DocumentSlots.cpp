#include "documents/DocumentSlots.h"

#include "core/FileIcon.h"
#include "core/modFile.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentRules.h"
#include "documents/frmDoc.h"
#include "languages/ExtensionMap.h"
#include "platform/editor/CodeEditor.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/savefile/RegularFile.h"
#include "platform/webview/DesignEdit.h"
#include "platform/text/NameFilter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QHash>
#include <QIcon>
#include <QStyle>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QToolBar>

#include <utility>

Q_LOGGING_CATEGORY(lcDocuments, "pellor.documents")

using pellor::platform::AppPaths;
using pellor::platform::MsgBox;
namespace docs = pellor::documents;

namespace DocumentSlots {
std::array<int, MaxSlot + 1> SlotFree = [] {
    std::array<int, MaxSlot + 1> table{};
    table.fill(-1);
    return table;
}();
std::array<QPointer<frmDoc>, MaxSlot + 1> DocumentWindows;
int SlotHighWater = 0;
int NewDocumentCounter = 0;
int ActiveDocumentSlot = 0;

void FreeAll()
{
    bool anyOpen = false;
    for (int n = 0; n <= MaxSlot; ++n) {
        const bool open = DocumentWindows[size_t(n)] && SlotFree[size_t(n)] == 0;
        SlotFree[size_t(n)] = open ? 0 : -1;
        anyOpen = anyOpen || open;
    }
    if (!anyOpen)
        NewDocumentCounter = 0;
}
} // namespace DocumentSlots

bool ClosingAllWindows = false;
QStringList FilterPatterns = {QString()};

using namespace DocumentSlots;

namespace {

// The binary editor with the file as its one argument, never part of a
// command line.
void startBinaryEditor(const QString &fileName)
{
    const QString editor = AppPaths::programFolder() + QStringLiteral("/veltobin");
    if (!QProcess::startDetached(editor, {fileName}))
        MsgBox(QStringLiteral("Unable to load the binary editor"), pellor::platform::vbCritical, QStringLiteral("Pellor"));
}

const QString kMaxWindows = QStringLiteral(
    "You already have the maximum number of windows opened in Pellor. Kindly close some Windows, and try again.");

pellor::documents::DocumentHost *frame() { return pellor::documents::documentHost(); }

// Puts a document window into the frame's MDI area as a maximised child.
void showInFrame(frmDoc *doc)
{
    pellor::documents::DocumentHost *main = frame();
    if (!main || !main->documentArea()) {
        doc->setAttribute(Qt::WA_DeleteOnClose);
        doc->show();
        return;
    }
    pellor::documents::HookFrame(*main);
    QMdiSubWindow *child = main->documentArea()->addSubWindow(doc);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(doc->Caption());
    QObject::connect(doc, &QWidget::windowTitleChanged, child, &QWidget::setWindowTitle);
    child->showMaximized();
    BringDocumentForward(doc);
    FollowDocumentInFront();
}

void setMainToolbarEnabled(bool enabled)
{
    if (QToolBar *bar = pellor::documents::FrameToolbar())
        bar->setEnabled(enabled);
}

void tellUnableToOpen(const QString &fileName)
{
    MsgBox(QStringLiteral("Unable to open the file ") + fileName + QStringLiteral(". The file may not exists."),
           pellor::platform::vbInformation, QStringLiteral("Unable To Open"));
}

QString templatePath(const QString &name) { return AppPaths::templateFilesFolder() + u'/' + name; }

} // namespace

int GetFreeSlot()
{
    ++NewDocumentCounter;
    if (SlotHighWater == 0)
        SlotHighWater = 1;
    for (int n = 1; n <= SlotHighWater; ++n)
        if (SlotFree[size_t(n)] == -1)
            return n;
    // Beyond the high-water mark every slot is expected free; one still held
    // by an open window (its mark was reset under it) is stepped over.
    for (int n = SlotHighWater + 1; n < MaxSlot; ++n) {
        SlotHighWater = n;
        if (SlotFree[size_t(n)] == -1)
            return n;
    }
    SlotHighWater = MaxSlot - 1;
    return -1;
}

frmDoc *CreateNewDocument(const QString &newExt, const QString &recoveredFile)
{
    const int slot = GetFreeSlot();
    if (slot == -1) {
        MsgBox(kMaxWindows, pellor::platform::vbInformation, QStringLiteral("Cannot Open"));
        return nullptr;
    }
    setMainToolbarEnabled(false);
    auto *doc = new frmDoc;
    DocumentWindows[size_t(slot)] = doc;
    doc->setTag(QString::number(slot));
    doc->Ftp = false;
    doc->Changed = false;
    doc->DChanged = false;
    SlotFree[size_t(slot)] = 0;
    doc->NewExt = newExt;
    doc->setCaptionText(docs::UntitledCaption(newExt, NewDocumentCounter));
    doc->NewCount = NewDocumentCounter;
    doc->AddToList(slot);
    showInFrame(doc);
    setMainToolbarEnabled(true);
    doc->SetTabVisible();

    doc->rt->SetLanguage(GetLangForFile(QStringLiteral("test.") + newExt));
    if (documentServices().selectLookupLanguage)
        documentServices().selectLookupLanguage(doc->rt->language());

    if (recoveredFile.isEmpty()) {
        // A missing template is no error: the document simply stays empty.
        const QString language = doc->rt->language();
        doc->rt->OpenFile(templatePath(language + u'.' + newExt + QStringLiteral(".txt")));
        if (doc->rt->Text().trimmed().isEmpty())
            doc->rt->OpenFile(templatePath(language + QStringLiteral(".txt")));
    } else {
        doc->rt->OpenFile(recoveredFile);
        doc->setCaptionText(docs::RecoveredCaption(NewDocumentCounter));
        doc->SetTabCaption();
    }
    doc->SetTabVisible();
    return doc;
}

bool OpenDocumentFile(QString &fileName, bool pictureOnly, bool isFtp, QString &ftpFileName, QString &ftpDir,
                      const QString &ftpAccount)
{
    if (pellor::GetLastPart(fileName, QStringLiteral("\\")).isEmpty()) {
        qCInfo(lcDocuments).noquote() << "open requested:" << fileName << "(no file part)";
        return false;
    }
    qCInfo(lcDocuments).noquote() << "open requested:" << fileName;
    const QFileInfo info(fileName);
    if (!info.exists()) {
        tellUnableToOpen(fileName);
        return false;
    }
    // A folder, pipe or device is never read: a pipe would hold the whole
    // frame until some other program wrote to it.
    if (const QString kind = pellor::platform::SpecialFileKind(fileName); !kind.isEmpty()) {
        MsgBox(QStringLiteral("Unable to open the file ") + fileName + QStringLiteral(". ")
                   + pellor::platform::NotARegularFileReason(kind),
               pellor::platform::vbInformation, QStringLiteral("Unable To Open"));
        return false;
    }
    const QString longForm = QDir::cleanPath(info.absoluteFilePath());
    if (longForm != fileName)
        fileName = longForm;

    if (documentServices().showImage && documentServices().showImage(fileName))
        return true;
    if (pictureOnly)
        return true;

    // Linux file names are case-sensitive: only the very same path is the same file.
    for (frmDoc *open : AllDocuments()) {
        if (open->isHidden() || open->Filename.isEmpty() || open->Filename != fileName)
            continue;
        if (QMdiSubWindow *child = open->subWindow())
            child->showMaximized();
        open->SetTab();
        return true;
    }

    const int slot = GetFreeSlot();
    if (slot == -1) {
        MsgBox(kMaxWindows, pellor::platform::vbInformation, QStringLiteral("Cannot Open"));
        return true;
    }

    const QString extension = pellor::GetLastPart(pellor::GetLastPart(fileName, QStringLiteral("\\")), QStringLiteral("."));
    if (info.fileName().contains(u'.') && docs::IsBinaryExtension(extension)) {
        const int answer = MsgBox(QStringLiteral("The file ") + fileName
                                      + QStringLiteral(" seems like a binary file. Are you sure that you need to open this file?"),
                                  pellor::platform::vbYesNo | pellor::platform::vbQuestion, QStringLiteral("Pellor"));
        if (answer == pellor::platform::vbNo)
            return true;
        startBinaryEditor(fileName);
        return true;
    }

    // A text file larger than the editor holds well is not read: loading it
    // would take minutes and more memory than twice its size, and keys would
    // stall. The binary editor opens files of any size.
    if (info.size() > pellor::platform::CodeEditor::LargestFileBytes) {
        const auto megabytes = [](qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); };
        const int answer = MsgBox(QStringLiteral("The file ") + fileName + QStringLiteral(" is ") + megabytes(info.size())
                                      + QStringLiteral(" MB, larger than the largest text file Pellor opens (")
                                      + megabytes(pellor::platform::CodeEditor::LargestFileBytes)
                                      + QStringLiteral(" MB). Would you like to open it in the binary editor?"),
                                  pellor::platform::vbYesNo | pellor::platform::vbQuestion, QStringLiteral("File Too Large"));
        if (answer == pellor::platform::vbYes)
            startBinaryEditor(fileName);
        return true;
    }

    auto *doc = new frmDoc;
    DocumentWindows[size_t(slot)] = doc;
    doc->setTag(QString::number(slot));
    SlotFree[size_t(slot)] = 0;
    if (isFtp) {
        doc->Ftp = true;
        doc->FTPAccount = ftpAccount;
        doc->FTPDir = ftpDir;
        doc->setCaptionText(docs::FtpCaption(ftpAccount, ftpDir, ftpFileName));
        if (ftpDir == QLatin1String("/"))
            ftpDir.clear();
        doc->FTPFileName = ftpFileName;
    } else {
        doc->setCaptionText(fileName);
        doc->Ftp = false;
    }
    QString error;
    const bool loaded = doc->rt->OpenFile(fileName, &error);
    doc->Filename = fileName;
    doc->Changed = false;
    if (!loaded) {
        qCInfo(lcDocuments).noquote() << "cannot load" << fileName << error;
        SlotFree[size_t(slot)] = -1;
        delete doc;
        // A file that is there but cannot be read is told as a missing one
        // is: silence would leave the user wondering where the window went.
        tellUnableToOpen(fileName);
        return false;
    }
    doc->rememberDiskState();
    doc->PickLanguage();
    doc->CheckAutoSave();
    if (documentServices().hideFtpBrowser)
        documentServices().hideFtpBrowser();
    doc->AddToList(slot);
    showInFrame(doc);
    if (doc->rt->isLongLineView())
        MsgBox(QStringLiteral("The file ") + fileName + QStringLiteral(" has a line longer than %1 KB. Editing a line that "
                                                                     "long is too slow, so the file is opened read-only.")
                                                            .arg(pellor::platform::CodeEditor::EditableLineBytes / 1024),
               pellor::platform::vbInformation, QStringLiteral("Read-Only"));
    if (!isFtp && documentServices().addRecentFile)
        documentServices().addRecentFile(fileName);
    if (doc->rt->language().isEmpty())
        doc->rt->SetAutoIndentMode(0);
    return true;
}

bool OpenDocumentFile(const QString &fileName, bool pictureOnly, bool isFtp, const QString &ftpFile,
                      const QString &ftpDir, const QString &ftpAccount)
{
    QString name = fileName, file = ftpFile, dir = ftpDir;
    return OpenDocumentFile(name, pictureOnly, isFtp, file, dir, ftpAccount);
}

bool OpenFtpDownload(const QByteArray &bytes, const QString &ftpFileName, const QString &ftpDir, const QString &ftpAccount)
{
    const QString remoteName = pellor::GetLastPart(ftpFileName, QStringLiteral("\\"));
    const std::optional<QString> local = docs::FtpLocalPath(ftpAccount, ftpDir, remoteName);
    QString error = QStringLiteral("The file name given by the server cannot be used.");
    if (local) {
        // Exactly the server's bytes: the next save uploads them unchanged.
        if (docs::WriteOwnFile(*local, bytes, &error)) {
            QString name = *local, file = ftpFileName, dir = ftpDir;
            return OpenDocumentFile(name, false, true, file, dir, ftpAccount);
        }
    }
    MsgBox(QStringLiteral("Unable to download the file to the temporary folder. ") + error,
           pellor::platform::vbCritical, QStringLiteral("Error"));
    return false;
}

void InsertIntoDocument(pellor::platform::CodeEditor *editor, const QString &text)
{
    frmDoc *active = ActiveDocument();
    if (!active || !editor)
        return; // no document: nothing to insert into
    if (active->ViewMode == 1) {
        // The design view takes the text as HTML in place of its selection.
        if (pellor::platform::DesignEdit *design = active->designControl()) {
            design->PasteHTML(text);
            design->SetFocus();
        }
        return;
    }
    if (active->ViewMode != 0)
        return;
    editor->SetSelText(text);
    editor->SetFocus();
}

namespace {

const char *const kDocumentMenuItems[] = {
    "mnuReopen", "mnuCloseDocument", "saveto", "save", "saveas", "saveall", "Printnow", "printsetup", "properties",
    "undo", "redo", "Cut", "Copy", "paste", "Delete", "selectall", "selectline", "mnuESel", "mnuExportFile", "datetime",
    "Find", "findnext", "findprev", "replace", "mgoto", "mnuBM", "mnuBMU", "mnuBMN", "mnuBMP",
    "mnuExecuteBatch", "mnuPrRun", "inbrowser",
};

struct ViewMenu
{
    const char *name;
    bool inDesign; // shown in the design view; the code view shows the others
};
const ViewMenu kViewMenus[] = {
    {"D2D", true}, {"Table", true}, {"Format", true}, {"Insert", true}, {"FindBar1", true}, {"FindHT", true},
    {"mnuGrid", true}, {"mnuDetails", true}, {"mnuSearch", false}, {"mnuEbar1", false}, {"mnuComment", false},
    {"mnuUncomment", false}, {"selectline", false}, {"language", false},
};

} // namespace

void EnableDocumentCommands(bool enabled)
{
    if (!frame())
        return;
    for (const char *name : kDocumentMenuItems)
        if (QAction *item = docs::FrameMenuItem(QString::fromLatin1(name)))
            item->setEnabled(enabled);
    if (QAction *item = docs::FrameMenuItem(QStringLiteral("LangCommand"), 0))
        item->setEnabled(enabled);
    SetDocumentButtonsEnabled(enabled);
}

void FollowDocumentInFront()
{
    pellor::documents::DocumentHost *main = frame();
    if (!main || !main->hostWindow())
        return;
    QWidget *host = main->hostWindow();
    if (host->property("followingFront").toBool())
        return; // one sync already waits
    host->setProperty("followingFront", true);
    QTimer::singleShot(0, host, [host] {
        host->setProperty("followingFront", false);
        if (!frame() || frame()->hostWindow() != host)
            return;
        frmDoc *doc = ActiveDocument();
        if (doc && !doc->unloaded()) {
            EnableDocumentCommands(true);
            doc->SetSelChange();
        } else if (!doc) {
            UpdateViewMenus(false, 0);
        }
    });
}

void SetDocumentButtonsEnabled(bool enabled)
{
    pellor::documents::DocumentHost *main = frame();
    if (!main)
        return;
    const auto bars = main->frameToolbars();
    for (QToolBar *bar : bars)
        for (QAction *button : bar->actions())
            if (button->property("tag").toString() == QLatin1String("w"))
                button->setEnabled(enabled);
}

void UpdateViewMenus(bool enabled, int viewMode)
{
    if (viewMode == -1) {
        const frmDoc *active = ActiveDocument();
        viewMode = active ? active->ViewMode : -1;
    }
    EnableDocumentCommands(enabled);
    if (!frame())
        return;
    // The HTML toolbar starts from nothing at each change: the design view's
    // status, or the code editor taking the keyboard, turns it on again.
    frame()->DisableToolbar();
    const bool design = viewMode == 1;
    for (const ViewMenu &menu : kViewMenus)
        if (QAction *item = docs::FrameMenuItem(QString::fromLatin1(menu.name)))
            item->setVisible(menu.inDesign == design);
}

bool IsNewDocument(const QWidget *window)
{
    return window && docs::IsUntitledCaption(window->windowTitle());
}

bool IsDocumentForm(const QWidget *window)
{
    return window && window->objectName().toLower() == QLatin1String("frmdoc")
        && !window->property("Tag").toString().isEmpty();
}

QString GetLangForFile(const QString &fileName)
{
    return pellor::languages::GetExtLanguage(pellor::GetLastPart(fileName, QStringLiteral("."))).toLower();
}

namespace {

// An untitled document comes back from a copy under a "Recovered" caption.
// Its text is saved nowhere yet: it counts as changed, and the copy lives on
// under the document's own autosave name until it is saved or closed.
void recoverUntitled(const QString &copy)
{
    frmDoc *doc = CreateNewDocument(QStringLiteral("Txt"), copy);
    if (!doc)
        return; // no window was made: the copy stays for the next start
    doc->markUnsavedText();
    const QString mine = doc->GetAutosaveFile();
    AppPaths::makeFolder(QFileInfo(mine).absolutePath());
    if (!QFile::rename(copy, mine)) {
        doc->AutoSave();
        doc->waitForAutosave();
    }
    if (QFileInfo::exists(mine))
        docs::OwnFiles::removeOwn(copy);
}

// Untitled copies that no running program holds: those of sessions that are
// gone (adopted until recovery ends, so two starts never take one twice),
// and any left loose in the folder by older runs.
QStringList untitledLeftovers()
{
    const QDir folder(AppPaths::autosaveFolder());
    const auto files = [](const QDir &dir) {
        QStringList paths;
        for (const QString &name : pellor::EntriesMatching(dir, {QStringLiteral("*.auto")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            paths.append(dir.filePath(name));
        return paths;
    };
    QStringList copies = files(folder) + files(QDir(folder.filePath(QStringLiteral("recovering"))));
    for (const QString &id : pellor::EntriesMatching(folder, {QStringLiteral("session-*")}, QDir::Dirs, QDir::Name))
        if (docs::AutosaveSession::adopt(id))
            copies += files(QDir(folder.filePath(id)));
    return copies;
}

} // namespace

void RecoverAutosaves()
{
    // Design copies of runs that ended without closing their documents.
    docs::OwnFiles::removeStaleDesignCopies();
    for (const QString &copy : untitledLeftovers())
        recoverUntitled(copy);

    // File documents: their files open again and each offers its copy back
    // (CheckAutoSave asks); one whose file is gone comes back untitled.
    QStringList documents;
    for (const docs::OwnEntry &entry : docs::OwnFiles::entries()) {
        if (entry.document.isEmpty() || documents.contains(entry.document) || !QFileInfo::exists(entry.copy))
            continue;
        if (!entry.session.isEmpty() && !docs::AutosaveSession::adopt(entry.session))
            continue; // this program's own, or another running program's
        documents.append(entry.document);
    }
    documents.sort();
    for (const QString &document : documents) {
        if (QFileInfo::exists(document)) {
            OpenDocumentFile(document);
        } else if (const auto copy = docs::OwnFiles::recoverableCopyOf(document)) {
            recoverUntitled(*copy);
        }
    }
    docs::AutosaveSession::releaseAdopted();
}

void FillFilterCombo(QComboBox *combo, const QString &filter)
{
    if (!combo)
        return;
    combo->clear();
    const docs::FilterEntries entries = docs::SplitFilter(filter);
    combo->addItems(entries.descriptions);
    FilterPatterns = entries.patterns;
}

frmDoc *ActiveDocument()
{
    pellor::documents::DocumentHost *main = frame();
    QMdiArea *area = main ? main->documentArea() : nullptr;
    if (!area)
        return nullptr;
    QMdiSubWindow *child = area->activeSubWindow();
    if (!child)
        child = area->currentSubWindow();
    auto *doc = child ? qobject_cast<frmDoc *>(child->widget()) : nullptr;
    return doc && IsDocumentForm(doc) ? doc : nullptr;
}

namespace {
QPointer<frmDoc> &pendingFront()
{
    static QPointer<frmDoc> doc;
    return doc;
}
} // namespace

void BringDocumentForward(frmDoc *doc)
{
    if (!doc)
        return;
    pellor::documents::DocumentHost *main = frame();
    if (main && !main->hostWindow()->isEnabled()) {
        pendingFront() = doc;
        return;
    }
    pendingFront() = nullptr;
    if (main && main->documentArea() && doc->subWindow())
        main->documentArea()->setActiveSubWindow(doc->subWindow());
    doc->setFocus(Qt::OtherFocusReason); // its focus proxy is the editor
}

void BringPendingDocumentForward()
{
    if (frmDoc *doc = std::exchange(pendingFront(), nullptr))
        BringDocumentForward(doc);
}

bool FocusActiveDocument()
{
    frmDoc *doc = ActiveDocument();
    if (!doc)
        return false;
    doc->setFocus(Qt::OtherFocusReason);
    return true;
}

QList<frmDoc *> AllDocuments()
{
    QList<frmDoc *> all;
    for (int n = 1; n < MaxSlot; ++n)
        if (frmDoc *doc = DocumentWindows[size_t(n)]; doc && SlotFree[size_t(n)] == 0 && doc->slot() == n)
            all.append(doc);
    return all;
}

frmDoc *DefaultDocumentWindow()
{
    static QPointer<frmDoc> window;
    static bool making = false;
    // The window's own editor asks for it while it is being made (to take the
    // current options): there is none yet then.
    if (!window && !making) {
        making = true;
        frmDoc *made = new frmDoc;
        made->setAttribute(Qt::WA_DontShowOnScreen);
        making = false;
        window = made;
    }
    return window;
}

namespace pellor::documents {

namespace {
struct FrameCache
{
    DocumentHost *host = nullptr;
    QPointer<QWidget> frame; // a later frame may be built where this one was
    QPointer<QToolBar> toolbar; // followed by pointer: documents may close while the frame goes
    QHash<QString, QPointer<QAction>> buttons;
};
FrameCache &frameCache()
{
    static FrameCache cache;
    DocumentHost *host = documentHost();
    if (cache.host != host || (host && cache.frame != host->hostWindow())) {
        cache = FrameCache();
        cache.host = host;
        cache.frame = host ? host->hostWindow() : nullptr;
    }
    return cache;
}
} // namespace

QAction *FrameMenuItem(const QString &name, int index)
{
    const DocumentHost *main = documentHost();
    return main ? main->frameMenuItem(name, index) : nullptr;
}

QMenu *FrameMenu(const QString &name)
{
    const DocumentHost *main = documentHost();
    return main ? main->frameMenu(name) : nullptr;
}

QToolBar *FrameToolbar()
{
    FrameCache &cache = frameCache();
    if (!cache.host || !cache.frame)
        return nullptr;
    if (!cache.toolbar)
        cache.toolbar = cache.host->standardToolbarBand();
    return cache.toolbar;
}

QAction *FrameToolbarButton(const QString &key)
{
    FrameCache &cache = frameCache();
    if (QAction *known = cache.buttons.value(key))
        return known;
    QAction *button = FrameToolbar() ? cache.host->standardToolbarButton(key) : nullptr;
    if (button)
        cache.buttons.insert(key, button);
    return button;
}

QIcon DocumentIcon(const frmDoc *doc)
{
    // A desktop without that icon in its theme still gets a plain file picture.
    // The style makes that picture from image files, so it is made once per
    // style, not at every tab and status change.
    static QPointer<QStyle> pictureStyle;
    static QIcon plainFile;
    QStyle *style = QApplication::style();
    if (pictureStyle != style || plainFile.isNull()) {
        pictureStyle = style;
        plainFile = style->standardIcon(QStyle::SP_FileIcon);
    }
    return QIcon::fromTheme(IsNewDocument(doc) ? QStringLiteral("text-x-generic")
                                               : fileIconThemeName(FileIcon(doc->Filename)),
                            plainFile);
}

} // namespace pellor::documents

DocumentServices &documentServices()
{
    static DocumentServices services;
    return services;
}

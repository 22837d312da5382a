#include "documents/frmDoc.h"
#include "platform/Twips.h"

#include "core/modFile.h"
#include "core/modMain.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentRules.h"
#include "documents/DocumentSlots.h"
#include "languages/ExtensionMap.h"
#include "platform/editor/CodeEditor.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>

#include <algorithm>
#include <cstring>

using pellor::platform::CodeEditor;
using pellor::platform::MsgBox;
namespace docs = pellor::documents;

namespace {

using pellor::platform::kTwipsPerPixel;

pellor::documents::DocumentHost *frame() { return pellor::documents::documentHost(); }

bool isHtmlLike(const QString &language)
{
    const QString lower = language.toLower();
    return lower == QLatin1String("html") || lower == QLatin1String("asp") || lower == QLatin1String("php")
        || lower == QLatin1String("jsp");
}

QTabBar *windowTabs()
{
    pellor::documents::DocumentHost *main = frame();
    return main ? main->windowTabs() : nullptr;
}

int tabIndexOf(const QString &key)
{
    QTabBar *tabs = windowTabs();
    if (!tabs)
        return -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabData(i).toString() == key)
            return i;
    return -1;
}

// Selects a window tab without raising the frame's tab handler: the window
// that selects its own tab is already the one in front.
void selectTabQuietly(int index)
{
    QTabBar *tabs = windowTabs();
    if (!tabs || index < 0)
        return;
    const bool blocked = tabs->blockSignals(true);
    tabs->setCurrentIndex(index);
    tabs->blockSignals(blocked);
}

QLabel *statusPanel(int panel)
{
    pellor::documents::DocumentHost *main = frame();
    return main ? main->statusBarPanel(panel) : nullptr;
}

void setStatusText(int panel, const QString &text)
{
    if (QLabel *label = statusPanel(panel))
        label->setText(text);
}

// The frame's HTML toolbar band (not the document's own preview toolbar),
// its buttons made first when `build` asks for them.
QToolBar *htmlBand(bool build)
{
    pellor::documents::DocumentHost *main = frame();
    return main ? main->htmlToolbar(build) : nullptr;
}

QAction *menuItem(const QString &name, int index = -1) { return pellor::documents::FrameMenuItem(name, index); }

QString lastPart(const QString &caption) { return pellor::GetLastPart(caption, QStringLiteral("\\")); }

} // namespace

frmDoc::frmDoc(QWidget *parent)
    : QWidget(parent)
    , m_autosave([this](bool ok, const QString &error, const QString &) {
        // From the writer's thread: the window hears of it between events.
        QMetaObject::invokeMethod(this, [this, ok, error] { autosaveFinished(ok, error); }, Qt::QueuedConnection);
    })
{
    setObjectName(QStringLiteral("frmDoc"));
    m_autosaveRetry.setSingleShot(true);
    m_autosaveRetry.setInterval(250);
    connect(&m_autosaveRetry, &QTimer::timeout, this, &frmDoc::AutoSave);
    rt = new CodeEditor(this);
    rt->setObjectName(QStringLiteral("rt"));
    // Whatever gives this window the focus gives it to the text: keys must
    // never land in a window frame, nor in a document that is not in front.
    setFocusProxy(rt);
    rt->setBuiltInContextMenu(false); // right-click pops up the frame's Edit or Search menu
    connect(rt, &CodeEditor::Change, this, &frmDoc::rt_Change);
    // Every insert and delete, the program's own included (Change leaves those
    // out). The editor reports edits only as they begin, which this signal
    // follows; QScintilla's textChanged does not.
    connect(rt, &QsciScintillaBase::SCEN_CHANGE, this, [this] { ++m_edits; });
    connect(rt, &CodeEditor::SelChange, this, &frmDoc::rt_SelChange);
    connect(rt, &CodeEditor::MouseDown, this, &frmDoc::rt_MouseDown);
    connect(rt, &CodeEditor::GotFocus, this, &frmDoc::PickLanguage);
    // The status bar names the document in front and its language, whatever
    // renames it (save as) or gives it a language (open, hand-over, recovery).
    const auto showStatusIfInFront = [this] {
        if (ActiveDocument() == this)
            ShowStatus();
    };
    connect(this, &QWidget::windowTitleChanged, this, showStatusIfInFront);
    connect(rt, &CodeEditor::LanguageChanged, this, showStatusIfInFront);

    Form_Load();
}

frmDoc::~frmDoc()
{
    // A window that goes without its unload (the program ends abruptly)
    // keeps its autosave copy: that is what brings the text back next time.
    m_autosave.waitForDone();
}

void frmDoc::makeViewControls()
{
    if (tabMain)
        return;
    dhEdit = new QWidget(this);
    dhEdit->setObjectName(QStringLiteral("dhEdit"));
    dhEdit->hide();
    tabMain = new QTabBar(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->addTab(QStringLiteral("Edit"));
    tabMain->addTab(QStringLiteral("Design"));
    tabMain->hide();
    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The pictures are made once for all windows: a style loads them from image files.
    static const QIcon previewPicture = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    static const QIcon savePicture = style()->standardIcon(QStyle::SP_DialogSaveButton);
    const QAction *preview = tbMain->addAction(previewPicture, QStringLiteral("Preview Now"));
    tbMain->addSeparator(); // button 2: no caption, picture or action
    const QAction *savePreview = tbMain->addAction(savePicture, QStringLiteral("Save && Preview"));
    tbMain->hide();
    tabMain->setFocusPolicy(Qt::NoFocus); // the views switch by click only, never by a stray arrow key
    // After the strip has taken the click: a switch that is refused selects
    // Edit again, and must have the last word.
    connect(tabMain, &QTabBar::currentChanged, this, [this] { tabMain_Click(); });
    connect(preview, &QAction::triggered, this, [this] { tbMain_ButtonClick(1); });
    connect(savePreview, &QAction::triggered, this, [this] { tbMain_ButtonClick(3); });
}

void frmDoc::showViewControls(bool html)
{
    if (html)
        makeViewControls();
    if (tabMain) {
        tabMain->setVisible(html);
        tbMain->setVisible(html);
    }
    if (QToolBar *band = htmlBand(html)) {
        // A band with no button to show would only be an empty row that
        // pushes the tabs and panes down at every switch of documents.
        const auto actions = band->actions();
        const bool hasButton = std::any_of(actions.cbegin(), actions.cend(),
                                           [](const QAction *a) { return a->isVisible() && !a->isSeparator(); });
        band->setVisible(html && hasButton);
    }
}

void frmDoc::Form_Load()
{
    DHTMLEditInitialized = false;
    DesignFailed = false;
    Ftp = false;
    ViewMode = 0;
    if (documentServices().loadEditorSettings)
        documentServices().loadEditorSettings(rt);
    rt->SetDisplayWhitespace(ShowWhiteSpaces);
    if (HighlightCurrentLine)
        rt->SetHighlightedLine(0);
    SetDocumentButtonsEnabled(true);
}

QMdiSubWindow *frmDoc::subWindow() const { return qobject_cast<QMdiSubWindow *>(parentWidget()); }

// --- activation ---

void frmDoc::Form_Activate()
{
    if (m_activating)
        return;
    m_activating = true;
    DocumentSlots::ActiveDocumentSlot = slot();
    QTabBar *tabs = windowTabs();
    const int index = tabIndexOf(tabKey());
    if (tabs && index >= 0)
        tabs->setTabText(index, lastPart(Caption()));
    if (DChanged || Changed)
        SetCaption(true);
    selectTabQuietly(index);

    ShowStatus();
    if (QLabel *panel = statusPanel(1); panel && tabs && index >= 0)
        panel->setToolTip(QStringLiteral("Shows Status"));
    setStatusText(2, QStringLiteral("Position"));
    UpdateViewMenus(true, ViewMode);
    SetSelChange(); // the commands that follow this document's selection and edits

    showViewControls(isHtmlLike(rt->language()));
    if (pellor::documents::DocumentHost *main = frame())
        main->layoutFrame();
    Form_Resize();
    m_activating = false;
}

void frmDoc::Form_Deactivate() { AutoSave(); }

void frmDoc::ShowStatus()
{
    if (QLabel *panel = statusPanel(1))
        panel->setText(QStringLiteral("Editing ") + lastPart(Caption()));
    if (pellor::documents::DocumentHost *main = frame())
        main->showStatusPicture(docs::DocumentIcon(this));
    setStatusText(3, rt->language().isEmpty() ? QStringLiteral("Text") : rt->language());
}

// --- layout ---

void frmDoc::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmDoc::Form_Resize()
{
    const int margin = qMax(1, 20 / kTwipsPerPixel);
    if (tabMain && !tabMain->isHidden()) {
        const int tabHeight = tabMain->sizeHint().height();
        rt->setGeometry(margin, margin, qMax(0, width() - margin), qMax(0, height() - tabHeight - 2 * margin));
        tabMain->move(0, rt->y() + rt->height());
        tabMain->resize(tabMain->sizeHint());
        tbMain->move(tabMain->x() + tabMain->width(), tabMain->y());
        tbMain->resize(tbMain->sizeHint().width(), tabHeight);
        dhEdit->setGeometry(rt->geometry());
    } else {
        rt->setGeometry(margin, margin, qMax(0, width() - margin), qMax(0, height() - margin));
    }
}

// --- unload ---

bool frmDoc::Unload()
{
    if (QMdiSubWindow *child = subWindow())
        return child->close();
    return close();
}

void frmDoc::closeEvent(QCloseEvent *event)
{
    if (!ClosingAllWindows && ViewMode == 1)
        UpdateText();
    if (Changed) {
        const QString name = Filename.trimmed().isEmpty() ? Caption() : Filename;
        const int answer = MsgBox(QStringLiteral("You have made changes to ") + name
                                      + QStringLiteral(". Would you like to save your changes?"),
                                  pellor::platform::vbYesNoCancel | pellor::platform::vbQuestion, QStringLiteral("Save"));
        bool stay = answer == pellor::platform::vbCancel;
        if (answer == pellor::platform::vbYes)
            stay = !SaveDocumentFile(slot()) || Changed; // a failed or cancelled save keeps the text open
        else if (answer == pellor::platform::vbNo)
            DelAutosaveFile();
        if (stay) {
            event->ignore();
            rt->SetFocus();
            return;
        }
    }

    // From here the window goes; the deactivation its going raises must not
    // write a new copy of a text the user chose not to keep.
    m_unloaded = true;
    m_autosaveRetry.stop();
    rt->cancelTextCopy();
    QTabBar *tabs = windowTabs();
    const int tabIndex = tabIndexOf(tabKey());
    if (tabs && tabIndex >= 0) {
        const bool blocked = tabs->blockSignals(true);
        tabs->removeTab(tabIndex);
        tabs->blockSignals(blocked);
    }
    // A design copy is needed only while the design view is: this run's, and
    // one a crashed run left (removeOwn spares a user's file of that name and
    // a copy another running program holds).
    if (!Filename.isEmpty()) {
        docs::OwnFiles::removeOwn(docs::DesignCopyPath(Filename));
        docs::OwnFiles::removeOwn(docs::LegacyDesignCopyPath(Filename));
    }
    pellor::documents::DocumentHost *main = frame();
    QWidget *tabBand = main ? main->windowTabBand() : nullptr;
    if (tabBand && tabs && tabs->count() == 0)
        tabBand->hide();
    if (QLabel *panel = statusPanel(1))
        panel->setText(QStringLiteral("Ready"));
    if (main)
        main->showStatusPicture(QIcon());
    setStatusText(2, QStringLiteral("Position"));
    setStatusText(3, rt->language());
    SetDocumentButtonsEnabled(false);
    if (tabBand && tabBand->isVisible() && !ClosingAllWindows && tabIndex > 0) {
        selectTabQuietly(tabIndex - 1);
        main->showSelectedTab(); // brings that tab's window forward
    }
    ViewMode = 0;
    UpdateViewMenus(false, 0);
    // The document that came forward above may have been activated before
    // this one's commands went off, or comes forward only later.
    FollowDocumentInFront();
    if (slot() > 0 && slot() <= DocumentSlots::MaxSlot)
        DocumentSlots::SlotFree[size_t(slot())] = -1;
    DelAutosaveFile();
    event->accept();
}

// --- editor events ---

void frmDoc::rt_Change()
{
    // Undone or redone back to the text last read or saved, the document is
    // unchanged again: no mark, and no question when it is closed. In the
    // design view the editor only holds the page's copy, which the page's
    // own state governs.
    if (ViewMode != 1 && m_savePointIsFile && !rt->isModified()) {
        Changed = false;
        DChanged = false;
        SetCaption(false);
    } else {
        Changed = true;
        SetCaption(true);
    }
    if (ActiveDocument() == this)
        SetSelChange(); // an edit, undone or redone, changes what Undo and Redo can do
}

void frmDoc::rt_SelChange()
{
    const pellor::platform::EditorRange range = rt->GetSel();
    setStatusText(2, QStringLiteral("Row: %1 Col: %2 Lines: %3")
                         .arg(range.startLine + 1)
                         .arg(range.startColumn + 1)
                         .arg(rt->LineCount()));
    rt->SetHighlightedLine(HighlightCurrentLine ? range.endLine : -1);
    // Outside the design view SetSelChange decides this item by the selection's extent.
    if (ViewMode == 1)
        if (QAction *item = menuItem(QStringLiteral("mnuESel")))
            item->setEnabled(rt->selectionHasNonBlank());
    if (QAction *item = menuItem(QStringLiteral("mnuExportFile")))
        item->setEnabled(rt->hasNonBlank());
    SetSelChange();
}

void frmDoc::rt_MouseDown(int button, int shift, int, int)
{
    SetSelChange();
    if (button != 2)
        return;
    if (!frame())
        return;
    QMenu *menu = pellor::documents::FrameMenu(shift == 1 ? QStringLiteral("mnuSearch") : QStringLiteral("mnuEdit"));
    if (menu)
        menu->popup(QCursor::pos());
}

namespace {
struct CommentMarks
{
    QString single, starts, ends;
};
std::optional<CommentMarks> commentMarks(const QString &language)
{
    if (language.isEmpty())
        return std::nullopt;
    const auto object = pellor::platform::LanguageRegistry::instance().language(language);
    if (!object)
        return std::nullopt;
    return CommentMarks{object->lists[pellor::platform::ListSingleLineComments],
                        object->lists[pellor::platform::ListMultiLineCommentStarts],
                        object->lists[pellor::platform::ListMultiLineCommentEnds]};
}
} // namespace

void frmDoc::SetSelChange()
{
    if (ViewMode == 1)
        return;
    const bool empty = rt->GetSel().isEmpty();
    for (const char *name : {"Cut", "Copy", "Delete", "mnuESel"})
        if (QAction *item = menuItem(QString::fromLatin1(name)))
            item->setEnabled(!empty);
    // Only where the language has marks that comment: elsewhere the items would change nothing.
    const auto marks = empty ? std::nullopt : commentMarks(rt->language());
    const bool commentable = marks && docs::CanCommentText(marks->single, marks->starts, marks->ends);
    for (const char *name : {"mnuComment", "mnuUncomment"})
        if (QAction *item = menuItem(QString::fromLatin1(name)))
            item->setEnabled(commentable);
    for (const char *key : {"cut", "copy", "Delete"})
        if (QAction *button = docs::FrameToolbarButton(QString::fromLatin1(key)))
            button->setEnabled(!empty);
    // Undo and Redo only where the editor has a step to take back or again.
    const bool canUndo = rt->isUndoAvailable();
    const bool canRedo = rt->isRedoAvailable();
    for (const char *name : {"undo", "redo"}) {
        const bool on = name[0] == 'u' ? canUndo : canRedo;
        if (QAction *item = menuItem(QString::fromLatin1(name)))
            item->setEnabled(on);
        if (QAction *button = docs::FrameToolbarButton(QString::fromLatin1(name)))
            button->setEnabled(on);
    }
}

// --- language ---

void frmDoc::PickLanguage()
{
    if (!IsNewDocument(this))
        rt->SetLanguage(GetLangForFile(Filename));
    if (!NewExt.isEmpty())
        rt->SetLanguage(pellor::languages::GetExtLanguage(NewExt));
    SetLang();
    VerifyMenus();
    // In the code view the HTML bar wraps tags around the selection.
    if (isHtmlLike(rt->language()))
        if (pellor::documents::DocumentHost *main = frame())
            main->EnableAllHtmlButtons();
}

QString frmDoc::SetLang()
{
    CheckLanguageMenu();
    setStatusText(3, rt->language().isEmpty() ? QStringLiteral("Text") : rt->language());
    int mode = 0;
    if (!rt->language().isEmpty()) {
        const QAction *indent = menuItem(QStringLiteral("mnuViewIndentation"));
        mode = indent && indent->isChecked() ? 1 : 2;
    }
    rt->SetAutoIndentMode(mode);
    SetSelChange(); // the comment items follow the language
    return QString();
}

void frmDoc::CheckLanguageMenu()
{
    // The Language menu's own list, in menu order: the items are numbered
    // in that order, and a probe by number would walk the whole menu bar for
    // the number past the last.
    QList<QAction *> items;
    if (const QMenu *menu = docs::FrameMenu(QStringLiteral("language")))
        for (QAction *item : menu->actions())
            if (item->objectName() == QLatin1String("lang"))
                items.append(item);
    for (QAction *item : items)
        item->setChecked(false);
    const QString language = rt->language();
    for (QAction *item : items) {
        if (item->isSeparator() || QString(item->text()).remove(u'&').compare(language, Qt::CaseInsensitive) != 0)
            continue;
        item->setChecked(true);
        const QAction *autoLookup = menuItem(QStringLiteral("mnuAutoLookup"));
        if (autoLookup && autoLookup->isChecked() && documentServices().selectLookupLanguage)
            documentServices().selectLookupLanguage(item->text());
        return;
    }
    if (language.isEmpty() && !items.isEmpty())
        items.first()->setChecked(true);
}

void frmDoc::VerifyMenus()
{
    UpdateViewMenus(true, ViewMode);
    SetSelChange();
}

// --- window tab ---

void frmDoc::AddToList(int mIndex)
{
    QTabBar *tabs = windowTabs();
    if (tabs) {
        const bool blocked = tabs->blockSignals(true);
        const int index = tabs->addTab(docs::DocumentIcon(this), lastPart(Caption()));
        tabs->setTabData(index, QStringLiteral("key") + QString::number(mIndex));
        tabs->blockSignals(blocked);
        if (pellor::documents::DocumentHost *main = frame(); main && main->windowTabBand())
            main->windowTabBand()->show();
    }
    gIndex = mIndex;
}

void frmDoc::SetTabCaption()
{
    QTabBar *tabs = windowTabs();
    const int index = tabIndexOf(tabKey());
    if (!tabs || index < 0)
        return;
    tabs->setTabText(index, lastPart(Caption()));
    tabs->setTabIcon(index, docs::DocumentIcon(this));
}

void frmDoc::SetCaption(bool changed)
{
    QTabBar *tabs = windowTabs();
    const int index = tabIndexOf(tabKey());
    if (!tabs || index < 0)
        return;
    const QString text = tabs->tabText(index);
    const QString mark = QStringLiteral(" *");
    if (changed && !text.endsWith(mark))
        tabs->setTabText(index, text + mark);
    else if (!changed && text.endsWith(mark))
        tabs->setTabText(index, text.chopped(2));
}

void frmDoc::SetTab()
{
    selectTabQuietly(tabIndexOf(tabKey()));
    BringDocumentForward(this);
}

void frmDoc::tbMain_ButtonClick(int index)
{
    pellor::documents::DocumentHost *main = frame();
    if (!main)
        return;
    if (index == 1) {
        main->runCommand(QStringLiteral("show_file_in_browser"));
    } else if (index == 3) {
        main->runCommand(QStringLiteral("save_document"));
        main->runCommand(QStringLiteral("show_file_in_browser"));
    }
}

// --- block comments ---


void frmDoc::CommentBlock()
{
    const auto marks = commentMarks(rt->language());
    if (!marks)
        return;
    const docs::CommentResult result = docs::CommentText(rt->SelText(), marks->single, marks->starts, marks->ends);
    if (result.changed)
        InsertIntoDocument(rt, result.text);
}

void frmDoc::UncommentBlock()
{
    const auto marks = commentMarks(rt->language());
    if (!marks)
        return;
    const docs::CommentResult result = docs::UncommentText(rt->SelText(), marks->single, marks->starts, marks->ends);
    if (result.changed)
        InsertIntoDocument(rt, result.text);
}

bool frmDoc::changedOnDisk() const
{
    const auto now = pellor::documents::DiskStamp::of(Filename);
    // A file that is gone has nothing to lose; one never read was never seen.
    return now.size >= 0 && m_diskStamp.size >= 0 && now != m_diskStamp;
}

// --- autosave ---

QString frmDoc::GetAutosaveFile() const
{
    return docs::AutosavePath(Filename, Caption(), IsNewDocument(this));
}

frmDoc::AutosaveMark frmDoc::autosaveMark() const
{
    const bool untitled = IsNewDocument(this);
    const docs::AutosaveWriter::Target target{untitled ? QString() : Filename, Caption(), untitled};
    return {target, m_edits, rt->loadCount(), rt->encoding()};
}

void frmDoc::AutoSave()
{
    if (m_unloaded || (!Changed && !DChanged))
        return;
    if (ViewMode == 1)
        UpdateText();
    // A copy under way takes in what was typed since it began.
    if (rt->isCopyingText())
        return;
    // The copy holds this text already, or will once the write under way
    // ends; a write that failed is tried again.
    if (autosaveMark() == m_lastAutosave && m_autosave.lastWriteOk())
        return;
    if (m_autosave.busy()) {
        if (!m_autosaveRetry.isActive())
            m_autosaveRetry.start();
        return;
    }
    // The session is taken on this thread, before a worker asks for it.
    docs::AutosaveSession::id();
    // The text is copied a slice at a time between keys; where the copy
    // goes and the write are the worker's.
    rt->copyTextInSlices(std::exchange(m_snapshot, {}),
                         [this](pellor::platform::TextPieces text) { submitAutosave(std::move(text)); });
}

void frmDoc::submitAutosave(pellor::platform::TextPieces text)
{
    m_snapshot = text.buffer; // filled again by the next copy, once the writer lets go
    if (m_unloaded)
        return;
    const AutosaveMark mark = autosaveMark();
    m_autosave.submit(mark.target, std::move(text), mark.encoding);
    m_lastAutosave = mark;
}

void frmDoc::waitForAutosave()
{
    m_autosave.waitForDone();
    if (m_autosaveRetry.isActive()) {
        m_autosaveRetry.stop();
        AutoSave();
    }
    rt->finishTextCopy();
    m_autosave.waitForDone();
}

void frmDoc::autosaveFinished(bool ok, const QString &error)
{
    // Told once: a full disk fails every tick of every document, and a box
    // at each would keep the user from freeing the room. A copy that lands
    // again re-arms the warning.
    static bool told = false;
    if (ok) {
        told = false;
        return;
    }
    if (told)
        return;
    told = true;
    const QString name = Filename.trimmed().isEmpty() ? Caption() : Filename;
    MsgBox(QStringLiteral("The autosave copy of ") + name + QStringLiteral(" could not be written: ") + error
               + QStringLiteral("\n\nThe last copy is kept, and the autosave tries again while you work."),
           pellor::platform::vbExclamation, QStringLiteral("Autosave Feature"));
}

void frmDoc::markUnsavedText()
{
    m_savePointIsFile = false;
    Changed = true;
    SetCaption(true);
}

QString frmDoc::CheckAutoSave()
{
    // The copy may sit elsewhere than this run would write it (the folder
    // was read-only then, or is now); one that another running program is
    // writing is not offered.
    const std::optional<QString> copy = docs::OwnFiles::recoverableCopyOf(Filename);
    if (!copy)
        return QString(); // no copy of ours: nothing to offer
    // Asked once per document, maybe before any window shows: the question names it.
    const int answer = MsgBox(QStringLiteral("The changes you made to this document was not saved properly last time. "
                                             "Would you like the Autosave Assistant to retreive your latest changes?\n\n")
                                  + QDir::toNativeSeparators(Filename),
                              pellor::platform::vbYesNo | pellor::platform::vbQuestion, QStringLiteral("Autosave Feature"));
    if (answer == pellor::platform::vbYes) {
        // The file on disk still holds the old text: the copy stays until the
        // document is saved or closed without saving (and stays for another
        // try when it cannot be read now). It is this session's from now on,
        // under the name this session writes it.
        if (rt->OpenFile(*copy)) {
            markUnsavedText();
            if (*copy == GetAutosaveFile()) {
                docs::OwnFiles::record(*copy, Filename);
            } else {
                AutoSave();
                waitForAutosave();
                // Unless the copy is where this run writes too (the program's
                // own folder, while the file's disk is still full).
                if (m_autosave.lastWriteOk() && m_autosave.lastWritten() != *copy)
                    docs::OwnFiles::removeOwn(*copy);
            }
        }
        return QString();
    }
    docs::OwnFiles::removeOwn(*copy);
    DelAutosaveFile();
    return QString();
}

QString frmDoc::DelAutosaveFile()
{
    // A copy still being made would bring the file back.
    m_autosaveRetry.stop();
    rt->cancelTextCopy();
    m_autosave.cancelAndWait();
    m_lastAutosave.reset();
    // Wherever a copy of this document went: beside the file, the program's
    // own folder (a full or read-only disk), or an older run's name.
    QStringList copies{GetAutosaveFile(), m_autosave.lastWritten()};
    if (!IsNewDocument(this) && !Filename.isEmpty())
        copies << docs::FallbackAutosavePath(Filename) << docs::LegacyAutosavePath(Filename);
    copies.removeDuplicates();
    for (const QString &copy : std::as_const(copies))
        docs::OwnFiles::removeOwn(copy);
    return QString();
}

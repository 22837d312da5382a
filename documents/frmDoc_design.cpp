// The document window's design view: the Edit/Design switch, the design
// control made the first time Design is shown, the text's way across
// (through DesignRoundTrip, so the user's source survives) and the relay of
// the control's events to the frame.

#include "documents/frmDoc.h"

#include "core/modFile.h"
#include "core/modMain.h"
#include "documents/DesignRoundTrip.h"
#include "documents/DocumentFile.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentSlots.h"
#include "platform/editor/CodeEditor.h"
#include "platform/prompt/Prompt.h"
#include "platform/webview/DesignEdit.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

using pellor::platform::DesignEdit;
using pellor::platform::MsgBox;
namespace docs = pellor::documents;

namespace {

const QString kSaveFirst = QStringLiteral("You should save this document before trying the design view");
const QString kNoTemplate = QStringLiteral("Unable to switch to design view. Can't create the design template");
const QString kCannotLoad = QStringLiteral("Unable to switch to design view. Kindly modify the document in source view");

docs::DocumentHost *frame() { return docs::documentHost(); }

bool isHtmlLike(const QString &language)
{
    const QString lower = language.toLower();
    return lower == QLatin1String("html") || lower == QLatin1String("asp") || lower == QLatin1String("php")
        || lower == QLatin1String("jsp");
}

// While the views change places the window neither repaints half-way nor
// takes the pointer's clicks; let go before any message and at the end.
class SwitchLock
{
public:
    explicit SwitchLock(QWidget *window)
        : m_window(window)
    {
        m_window->setUpdatesEnabled(false);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~SwitchLock() { release(); }
    SwitchLock(const SwitchLock &) = delete;
    SwitchLock &operator=(const SwitchLock &) = delete;
    void release()
    {
        if (!m_held)
            return;
        m_held = false;
        if (m_window)
            m_window->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }

private:
    QPointer<QWidget> m_window;
    bool m_held = true;
};

} // namespace

void frmDoc::SetTabVisible()
{
    const bool html = isHtmlLike(rt->language());
    // A document whose language no longer has a design view leaves it
    // first, with its edits, so it is never left in a view without tabs.
    if (!html && ViewMode == 1 && tabMain)
        selectView(0);
    showViewControls(html);
    Form_Resize();
}

void frmDoc::selectView(int index)
{
    const bool blocked = tabMain->blockSignals(true);
    tabMain->setCurrentIndex(index);
    tabMain->blockSignals(blocked);
    tabMain_Click();
}

void frmDoc::tabMain_Click()
{
    if (!tabMain)
        return;
    const int index = tabMain->currentIndex();
    // The view already shown: nothing to switch (a second load would drop
    // the design view's edits, a second copy-back would mark the text).
    if (index == ViewMode && index == m_viewShown)
        return;

    SwitchLock lock(this);
    ViewMode = index == 1 ? 1 : 0;
    rt->hide();
    dhEdit->hide();

    if (ViewMode == 0) {
        m_viewShown = 0;
        setFocusProxy(rt);
        rt->show();
        UpdateViewMenus(true, ViewMode);
        dhEdit->hide();
        rt->SetFocus();
        if (DHTMLEditInitialized) {
            if (!DesignFailed) {
                const bool wasChanged = Changed;
                const bool copied = copyDesignIntoCode();
                // The mark follows what the text now is: changed before the
                // design view, changed in it, or changed by the copy.
                Changed = wasChanged || DChanged || copied;
                SetCaption(Changed);
            }
        } else {
            Changed = true;
            SetCaption(true);
        }
        Form_Resize();
    } else {
        const auto refuse = [&](const QString &message) {
            lock.release();
            MsgBox(message, pellor::platform::vbInformation, pellor::ProgramTitle);
            DesignFailed = true;
            selectView(0);
        };
        if (IsNewDocument(this)) {
            rt->show();
            refuse(kSaveFirst);
            Form_Activate();
        } else {
            dhEdit->show();
            UpdateViewMenus(true, ViewMode);
            if (Filename.isEmpty()) {
                refuse(kSaveFirst);
                Form_Activate();
            } else if (pageStillShowsCode()) {
                // The page already there is this very code's: shown as it is.
                DesignFailed = false;
                m_viewShown = 1;
                setFocusProxy(m_design->widget());
                m_design->SetFocus();
            } else if (!writeDesignCopy()) {
                refuse(kNoTemplate);
            } else if (!loadDesignCopy()) {
                refuse(kCannotLoad);
            } else {
                DesignFailed = false;
                m_viewShown = 1;
                m_designPage = designPageMark();
                // Whatever brings this window forward gives the keyboard to the page.
                setFocusProxy(m_design->widget());
                m_design->SetFocus();
            }
            DChanged = false;
            Form_Resize();
        }
    }

    lock.release();
    if (ViewMode == 0)
        if (docs::DocumentHost *main = frame())
            main->EnableAllHtmlButtons();
}

frmDoc::DesignPageMark frmDoc::designPageMark() const { return {Filename, m_edits, rt->loadCount()}; }

bool frmDoc::pageStillShowsCode() const
{
    // Loaded and read back, from the code as it is now (an edit, a file
    // read in, a copy of the page's own edits or a new name each change it).
    return m_design && DHTMLEditInitialized && !DesignFailed && m_roundTrip && m_roundTrip->hasAsLoaded()
        && m_designPage && *m_designPage == designPageMark();
}

bool frmDoc::writeDesignCopy()
{
    const QString copy = docs::DesignCopyPath(Filename);
    // A file of that name that this program did not write is the user's.
    if (QFileInfo::exists(copy) && !docs::OwnFiles::isOwn(copy))
        return false;
    m_roundTrip = std::make_unique<docs::DesignRoundTrip>(rt->Text());
    // Recorded before it exists, so a crash mid-write still finds it ours.
    docs::OwnFiles::record(copy);
    if (!pellor::WriteTextFile(copy, m_roundTrip->loadText())) {
        m_roundTrip.reset();
        return false;
    }
    noteDesignCopyWritten();
    return true;
}

bool frmDoc::loadDesignCopy()
{
    if (!m_design)
        makeDesignControl();
    if (!m_design)
        return false; // no web engine
    return m_design->LoadDocument(docs::DesignCopyPath(Filename));
}

void frmDoc::makeDesignControl()
{
    m_design = pellor::platform::createDesignEdit(dhEdit);
    if (!m_design)
        return;
    auto *layout = new QVBoxLayout(dhEdit);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_design->widget());
    const QAction *grid = docs::FrameMenuItem(QStringLiteral("mnuGrid"));
    const QAction *details = docs::FrameMenuItem(QStringLiteral("mnuDetails"));
    m_design->SetShowBorders(grid && grid->isChecked());
    m_design->SetShowDetails(details && details->isChecked());

    DesignEdit::Events events;
    events.documentComplete = [this] {
        // The page as the browser first holds it: what an unedited page
        // reads back as, so the code's own lines can be kept.
        if (m_roundTrip && !m_roundTrip->hasAsLoaded()) {
            const QString html = m_design->LoadedHTML();
            if (!html.isEmpty())
                m_roundTrip->setAsLoaded(html);
        }
        DHTMLEditInitialized = true;
        if (docs::DocumentHost *main = frame())
            main->dhEdit_DocumentComplete();
    };
    events.displayChanged = [] {
        if (docs::DocumentHost *main = frame())
            main->dhEdit_DisplayChanged();
    };
    events.showContextMenu = [](int x, int y) {
        if (docs::DocumentHost *main = frame())
            main->dhEdit_ShowContextMenu(x, y);
    };
    events.contextMenuAction = [](int itemIndex) {
        if (docs::DocumentHost *main = frame())
            main->dhEdit_ContextMenuAction(itemIndex);
    };
    const auto touched = [this] {
        DChanged = true;
        SetCaption(true);
    };
    events.mouseDown = touched;
    events.keyPress = touched;
    events.gotFocus = [this] {
        rt->SetLanguage(GetLangForFile(Filename));
        SetLang();
        VerifyMenus();
        if (ActiveDocument() == this)
            ShowStatus();
    };
    events.askHyperlink = [](const QString &current) {
        const std::optional<QString> url = pellor::platform::PromptService::instance().inputText(
            QStringLiteral("URL:"), QStringLiteral("Hyperlink"), current.isEmpty() ? QStringLiteral("http://") : current);
        return url ? url->trimmed() : QString();
    };
    events.askPicture = [this] {
        pellor::platform::FileDialogRequest request;
        request.title = QStringLiteral("Picture");
        request.filter = QStringLiteral("Pictures|*.gif;*.jpg;*.jpeg;*.png;*.bmp;*.svg;*.webp|All Files|*");
        request.initialDir = QFileInfo(Filename).absolutePath();
        const QStringList chosen = pellor::platform::PromptService::instance().openFileNames(request);
        return chosen.isEmpty() ? QString() : chosen.constFirst();
    };
    m_design->setEvents(std::move(events));
}

bool frmDoc::copyDesignIntoCode()
{
    // Nothing to copy until the page has loaded: an empty answer would
    // otherwise take the place of the user's text.
    if (!m_design || !m_roundTrip || !m_roundTrip->hasAsLoaded())
        return false;
    const QString html = m_design->DocumentHTML();
    if (html.isEmpty())
        return false;
    const QString code = m_roundTrip->codeFor(html);
    if (code == rt->Text())
        return false;
    rt->SetText(code);
    return true;
}

QString frmDoc::UpdateText()
{
    if (!DChanged || DesignFailed)
        return QString();
    copyDesignIntoCode();
    Changed = true;
    SetCaption(true);
    return QString();
}

void frmDoc::DHUndo()
{
    if (m_design)
        m_design->ExecCommand(pellor::platform::decmd::Undo, pellor::platform::OptionDefault);
}

void frmDoc::DHRedo()
{
    if (m_design)
        m_design->ExecCommand(pellor::platform::decmd::Redo, pellor::platform::OptionDefault);
}

// The frame's side of the preview browser: its commands, the browser
// toolbar, the address box with its history, the window tab "Browser" and
// the status text. The window itself (internet/frmBrowser) is made the first
// time any of these is used, so no page view exists before then.

#include "mainwindow/frmMain.h"

#include "automation/HostFrame.h"
#include "core/modMain.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "internet/frmBrowser.h"
#include "platform/prompt/Prompt.h"
#include "platform/webview/BrowserView.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>

namespace {

const QString kBrowserKey = QStringLiteral("Browser");

// Enter and Esc typed in the address box.
class AddressKeys : public QObject
{
public:
    AddressKeys(QObject *parent, std::function<void()> enter, std::function<void()> escape)
        : QObject(parent), m_enter(std::move(enter)), m_escape(std::move(escape))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_enter();
            return true;
        }
        if (key == Qt::Key_Escape) {
            m_escape();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_enter, m_escape;
};

int tabIndexOf(const QTabBar *tabs, const QString &key)
{
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->tabData(i).toString() == key)
            return i;
    return -1;
}

} // namespace

frmBrowser *frmMain::browserWindow() const { return m_browser; }

frmBrowser *frmMain::useBrowser()
{
    if (m_browser)
        return m_browser;
    auto *browser = new frmBrowser;
    m_browser = browser;
    QMdiSubWindow *child = mdiArea->addSubWindow(browser);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowIcon(browser->windowIcon());
    connect(browser, &QWidget::windowTitleChanged, child, &QWidget::setWindowTitle);

    // The page's status text goes to panel 1, but a document in front owns
    // that panel: a page still loading (or failing) after the user went back
    // to a document does not take it over.
    connect(browser, &frmBrowser::StatusTextChange, this, [this](const QString &text) {
        if (ActiveDocument())
            return;
        if (QLabel *panel = statusPanel(1))
            panel->setText(text);
    });
    connect(browser, &frmBrowser::DownloadComplete, this, [this, browser] {
        // Local pages are listed under their own address, as any other page.
        const QString address = browser->brwWebBrowser->locationUrl().toString();
        browser->setWindowTitle(browser->brwWebBrowser->locationName());
        pellor::internet::UpdateAddress(cmbAddress, address, browser->mbDontNavigateNow);
    });
    connect(browser, &frmBrowser::closing, this, [this] {
        const int index = tabIndexOf(tbFiles, kBrowserKey);
        if (index >= 0) {
            const bool blocked = tbFiles->blockSignals(true);
            tbFiles->removeTab(index);
            tbFiles->blockSignals(blocked);
        }
        if (tbFiles->count() == 0)
            picFiles->hide();
    });

    child->show();
    const bool blocked = tbFiles->blockSignals(true);
    const int index = tbFiles->insertTab(0, browser->windowIcon(), kBrowserKey);
    tbFiles->setTabData(index, kBrowserKey);
    tbFiles->setCurrentIndex(index);
    tbFiles->blockSignals(blocked);
    picFiles->show();
    return browser;
}

void frmMain::browserActivated(bool active)
{
    const bool wasActive = std::exchange(m_browserActive, active);
    if (!active) {
        // The document that came forward has already written its own status.
        if (wasActive && !ActiveDocument())
            if (QLabel *panel = statusPanel(1))
                panel->setText(QStringLiteral("Ready"));
        return;
    }
    if (const int index = tabIndexOf(tbFiles, kBrowserKey); index >= 0) {
        const bool blocked = tbFiles->blockSignals(true);
        tbFiles->setCurrentIndex(index);
        tbFiles->blockSignals(blocked);
    }
    if (QLabel *panel = statusPanel(1))
        panel->setText(QStringLiteral("Ready"));
    // The address box and the browser toolbar come forward with the browser.
    for (int band : {1, 2}) {
        bands()[band]->setVisible(true);
        if (QAction *item = menuItem(QStringLiteral("tb"), band))
            item->setChecked(true);
    }
    UpdateViewMenus(false, -1);
}

void frmMain::Show_File_in_Browser(const QString &Url)
{
    if (!Url.isEmpty()) {
        useBrowser()->brwWebBrowser->navigate(Url);
    } else {
        QMdiSubWindow *child = mdiArea->activeSubWindow();
        QWidget *active = child ? child->widget() : nullptr;
        if (active && IsNewDocument(active)) {
            pellor::platform::MsgBox(QStringLiteral("Kindly save the document before trying to preview it."),
                                     pellor::platform::vbInformation, QStringLiteral("Not Saved"));
            return;
        }
        // With no document active there is nothing to preview: only the browser shows.
        auto *doc = IsDocumentForm(active) ? qobject_cast<frmDoc *>(active) : nullptr;
        if (doc && !doc->Filename.isEmpty())
            useBrowser()->brwWebBrowser->navigate(pellor::internet::PreviewAddress(doc->Filename));
    }
    frmBrowser *browser = useBrowser();
    browser->showWindow();
    if (auto *child = qobject_cast<QMdiSubWindow *>(browser->parentWidget())) {
        child->showNormal();
        child->showMaximized();
        mdiArea->setActiveSubWindow(child);
        // A caller that holds the frame disabled (the host object does)
        // keeps it from coming forward until the frame is enabled again.
        if (mdiArea->activeSubWindow() != child)
            QTimer::singleShot(0, child, [this, child] { mdiArea->setActiveSubWindow(child); });
    }
    if (const int index = tabIndexOf(tbFiles, kBrowserKey); index >= 0) {
        const bool blocked = tbFiles->blockSignals(true);
        tbFiles->setCurrentIndex(index);
        tbFiles->blockSignals(blocked);
    }
}

void frmMain::cmbAddress_Click()
{
    if (m_browser && m_browser->mbDontNavigateNow)
        return;
    frmBrowser *browser = useBrowser();
    browser->timTimer.start();
    // The text goes to the control as typed; the control reads it as a browser does.
    browser->brwWebBrowser->navigate(cmbAddress->currentText());
    browser->showWindow();
    if (auto *child = qobject_cast<QMdiSubWindow *>(browser->parentWidget())) {
        child->showMaximized();
        mdiArea->setActiveSubWindow(child);
    }
}

void frmMain::wireBrowser()
{
    auto &d = dispatcher;
    d.setBody(QStringLiteral("Browser"), [this] {
        useBrowser()->showWindow();
        return QString();
    });
    d.setBody(QStringLiteral("Home"), [this] {
        frmBrowser *browser = useBrowser();
        browser->brwWebBrowser->navigate(pellor::ProductWebAddress);
        browser->showWindow();
        return QString();
    });
    // These only call the control; the window shows when it has to be made.
    d.setBody(QStringLiteral("Go_Back"), [this] {
        useBrowser()->brwWebBrowser->goBack();
        return QString();
    });
    d.setBody(QStringLiteral("Go_Forward"), [this] {
        useBrowser()->brwWebBrowser->goForward();
        return QString();
    });
    d.setBody(QStringLiteral("StopBrowser"), [this] {
        useBrowser()->brwWebBrowser->stop();
        return QString();
    });
    d.setBody(QStringLiteral("Refresh"), [this] {
        useBrowser()->brwWebBrowser->reload();
        return QString();
    });
    d.setBody(QStringLiteral("Show_File_in_Browser"), [this] {
        Show_File_in_Browser(QString());
        return QString();
    });

    for (QAction *button : tNetbar->actions()) {
        if (button->isSeparator())
            continue;
        const QString key = button->text();
        connect(button, &QAction::triggered, this, [this, key] { useBrowser()->DoAction(key); });
    }

    // The history follows its own rule: typing never adds an entry.
    cmbAddress->setInsertPolicy(QComboBox::NoInsert);
    connect(cmbAddress, &QComboBox::activated, this, [this] { cmbAddress_Click(); });
    if (QLineEdit *edit = cmbAddress->lineEdit())
        edit->installEventFilter(new AddressKeys(
            cmbAddress, [this] { cmbAddress_Click(); }, [this] { cmbAddress->clearEditText(); }));

    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *child) {
        browserActivated(child && m_browser && child->widget() == m_browser);
    });

    pellor::automation::hostFrame().showFileInBrowser = [this](const QString &url) { Show_File_in_Browser(url); };
}

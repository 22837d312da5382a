#include "internet/frmBrowser.h"

#include "core/modFile.h"
#include "platform/webview/BrowserView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QMdiSubWindow>

using pellor::platform::BrowserView;

frmBrowser::frmBrowser(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setProperty("Tag", QStringLiteral("Browser"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("internet-web-browser"),
                                   style()->standardIcon(QStyle::SP_DriveNetIcon)));
    brwWebBrowser = pellor::platform::createBrowserView(this);
    brwWebBrowser->setStatusTextChange([this](const QString &text) { emit StatusTextChange(text); });
    brwWebBrowser->setDownloadComplete([this] { emit DownloadComplete(); });
    timTimer.setInterval(5);
    connect(&timTimer, &QTimer::timeout, this, &frmBrowser::timTimer_Timer);
    layOut();
    brwWebBrowser->navigate(QStringLiteral("about:blank"));
}

void frmBrowser::showWindow()
{
    if (auto *child = qobject_cast<QMdiSubWindow *>(parentWidget()))
        child->show();
    show();
}

void frmBrowser::DoAction(const QString &sKey)
{
    timTimer.start();
    showWindow();
    // Each call does nothing when there is nothing to do (no history, no page).
    if (sKey == QLatin1String("Back"))
        brwWebBrowser->goBack();
    else if (sKey == QLatin1String("Forward"))
        brwWebBrowser->goForward();
    else if (sKey == QLatin1String("Refresh"))
        brwWebBrowser->reload();
    else if (sKey == QLatin1String("Home"))
        brwWebBrowser->navigate(QStringLiteral("about:blank")); // the control's own home page
    else if (sKey == QLatin1String("Stop")) {
        timTimer.stop();
        brwWebBrowser->stop();
        setWindowTitle(brwWebBrowser->locationName());
    }
    // "Search" has no search page here; other keys do nothing more.
}

void frmBrowser::timTimer_Timer()
{
    if (brwWebBrowser->busy()) {
        setWindowTitle(QStringLiteral("Working..."));
        return;
    }
    timTimer.stop();
    setWindowTitle(brwWebBrowser->locationName());
}

void frmBrowser::layOut() { brwWebBrowser->widget()->setGeometry(0, 0, width(), height()); }

void frmBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void frmBrowser::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_closed)
        return;
    m_closed = true;
    timTimer.stop();
    emit closing();
    // Closing the page closes its frame in the document area too.
    if (auto *child = qobject_cast<QMdiSubWindow *>(parentWidget()))
        QMetaObject::invokeMethod(child, &QWidget::close, Qt::QueuedConnection);
}

namespace pellor::internet {

QString PreviewAddress(const QString &file)
{
    const QFileInfo info(file);
    // A missing or unreadable web.inf reads as "": the file is shown from the disk.
    const QString text = pellor::ReadTextFile(info.path() + QStringLiteral("/web.inf"));
    QString base = text.section(u'\n', 0, 0);
    if (base.endsWith(u'\r'))
        base.chop(1);
    if (base.isEmpty())
        return file;
    return base + u'/' + info.fileName();
}

void UpdateAddress(QComboBox *cmbAddress, const QString &address, bool &mbDontNavigateNow)
{
    const int i = cmbAddress->findText(address, Qt::MatchExactly | Qt::MatchCaseSensitive);
    mbDontNavigateNow = true;
    if (i >= 0)
        cmbAddress->removeItem(i);
    cmbAddress->insertItem(0, address);
    cmbAddress->setCurrentIndex(0);
    mbDontNavigateNow = false;
}

} // namespace pellor::internet

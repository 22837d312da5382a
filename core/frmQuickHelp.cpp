/*
 * Shows one local page in a web view above a strip that holds the Close button. loadDoc starts the
 * load and ShowDoc then runs the window, while the view's callback records the end of the load and
 * passes it on as pageLoaded. Form_Resize alone divides the window between view and strip.
 */
#include "core/frmQuickHelp.h"
#include "platform/Twips.h"

#include <QFileInfo>
#include <QPushButton>
#include <QResizeEvent>

#include "platform/webview/WebView.h"

namespace {
using pellor::platform::kTwipsPerPixel;
}

frmQuickHelp::frmQuickHelp(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmQuickHelp"));
    setWindowTitle(QStringLiteral("Quick Help"));
    setSizeGripEnabled(false);
    resize(4680 / kTwipsPerPixel, 6300 / kTwipsPerPixel);

    m_view = pellor::platform::createWebView(this);
    m_view->setLoadFinished([this](bool ok) {
        // Set before the signal, so that a receiver already sees isLoaded() as true; a failed load
        // counts as finished too.
        m_loaded = true;
        emit pageLoaded(ok);
    });
    wb = m_view->widget();
    wb->setObjectName(QStringLiteral("wb"));

    picMain = new QWidget(this);
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->setGeometry(0, 0, width(), 480 / kTwipsPerPixel);
    cmdClose = new QPushButton(QStringLiteral("&Close"), picMain);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(60 / kTwipsPerPixel, 60 / kTwipsPerPixel, 1200 / kTwipsPerPixel, 360 / kTwipsPerPixel);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    Form_Resize();
}

frmQuickHelp::~frmQuickHelp() = default;

bool frmQuickHelp::hasWebEngine() { return pellor::platform::webEngineAvailable(); }

void frmQuickHelp::loadDoc(const QString &Docpath, const QString &MYNAME)
{
    // An empty name leaves the caption as it is, which is "Quick Help" until another name has been
    // set.
    if (!MYNAME.isEmpty())
        setWindowTitle(MYNAME);
    // Made absolute first, since a relative path would not give a complete file address.
    m_url = QUrl::fromLocalFile(QFileInfo(Docpath).absoluteFilePath());
    // Cleared before the load starts, or a view that reports back at once would have its result
    // wiped.
    m_loaded = false;
    m_view->load(m_url); // a missing page gets the browser's own error page
}

void frmQuickHelp::ShowDoc(const QString &Docpath, const QString &MYNAME)
{
    loadDoc(Docpath, MYNAME);
    exec();
}

void frmQuickHelp::pageText(const std::function<void(const QString &)> &receiver) const
{
    m_view->toPlainText(receiver);
}

void frmQuickHelp::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmQuickHelp::Form_Resize()
{
    // The browser takes all but the strip, the strip sits right under it at
    // the left edge and keeps its width.
    if (!wb || !picMain)
        return;
    // A window lower than the strip gives the browser height 0 and not a negative one: 20 - 32
    // becomes 0.
    const int browserHeight = qMax(0, height() - picMain->height());
    wb->setGeometry(0, 0, width(), browserHeight);
    picMain->move(0, wb->y() + wb->height());
}

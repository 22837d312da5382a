#include "core/frmQuickHelp.h"

#include <QFileInfo>
#include <QPushButton>
#include <QResizeEvent>

#ifdef PELLOR_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>
#else
#include <QTextBrowser>
#endif

namespace {
constexpr int kTwips = 15;
}

frmQuickHelp::frmQuickHelp(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmQuickHelp"));
    setWindowTitle(QStringLiteral("Quick Help"));
    setSizeGripEnabled(false);
    resize(4680 / kTwips, 6300 / kTwips);

#ifdef PELLOR_HAVE_WEBENGINE
    auto *view = new QWebEngineView(this);
    connect(view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loaded = true;
        emit pageLoaded(ok);
    });
    wb = view;
#else
    auto *browser = new QTextBrowser(this);
    browser->setOpenLinks(true);
    browser->setOpenExternalLinks(false);
    wb = browser;
#endif
    wb->setObjectName(QStringLiteral("wb"));

    picMain = new QWidget(this);
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->setGeometry(0, 0, width(), 480 / kTwips);
    cmdClose = new QPushButton(QStringLiteral("&Close"), picMain);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(60 / kTwips, 60 / kTwips, 1200 / kTwips, 360 / kTwips);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    Form_Resize();
}

frmQuickHelp::~frmQuickHelp() = default;

bool frmQuickHelp::hasWebEngine()
{
#ifdef PELLOR_HAVE_WEBENGINE
    return true;
#else
    return false;
#endif
}

void frmQuickHelp::loadDoc(const QString &Docpath, const QString &MYNAME)
{
    if (!MYNAME.isEmpty())
        setWindowTitle(MYNAME);
    m_url = QUrl::fromLocalFile(QFileInfo(Docpath).absoluteFilePath());
    m_loaded = false;
#ifdef PELLOR_HAVE_WEBENGINE
    // A missing page gets the browser's own error page.
    static_cast<QWebEngineView *>(wb)->setUrl(m_url);
#else
    auto *browser = static_cast<QTextBrowser *>(wb);
    const bool found = QFileInfo(Docpath).isFile();
    if (found) {
        browser->setSource(m_url, QTextDocument::HtmlResource);
    } else {
        // What a browser shows for a missing file, so the window is never blank.
        browser->setHtml(QStringLiteral("<h3>This page cannot be found</h3><p>%1</p>")
                             .arg(Docpath.toHtmlEscaped()));
    }
    m_loaded = true;
    emit pageLoaded(found);
#endif
}

void frmQuickHelp::ShowDoc(const QString &Docpath, const QString &MYNAME)
{
    loadDoc(Docpath, MYNAME);
    exec();
}

void frmQuickHelp::pageText(const std::function<void(const QString &)> &receiver) const
{
#ifdef PELLOR_HAVE_WEBENGINE
    static_cast<QWebEngineView *>(wb)->page()->toPlainText(receiver);
#else
    receiver(static_cast<QTextBrowser *>(wb)->toPlainText());
#endif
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
    const int browserHeight = qMax(0, height() - picMain->height());
    wb->setGeometry(0, 0, width(), browserHeight);
    picMain->move(0, wb->y() + wb->height());
}

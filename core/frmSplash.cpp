#include "core/frmSplash.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

frmSplash *frmSplash::s_current = nullptr;

namespace {
using pellor::platform::kTwipsPerPixel;

// The splash's type faces where the desktop has them; the default face
// otherwise (asking for a missing family sends the font matcher on a long
// search at the busiest moment of the start). The installed families are
// listed once: asking whether one family exists runs the matcher's alias
// rules each time, which costs more than the whole splash.
QFont splashFont(const QString &family, double points, bool bold)
{
    static const QStringList installed = QFontDatabase::families();
    QFont font = QGuiApplication::font();
    if (installed.contains(family, Qt::CaseInsensitive))
        font.setFamily(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
} // namespace

frmSplash::frmSplash(const QString &appDataFolder, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(6930 / kTwipsPerPixel, 4890 / kTwipsPerPixel);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setEnabled(false); // takes no input

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    lblMember = new QLabel(QStringLiteral("A PROGRAMMER'S AND WEB AUTHOR'S EDITOR"), this);
    lblMember->setObjectName(QStringLiteral("lblMember"));
    lblMember->setFont(splashFont(QStringLiteral("Verdana"), 8.25, true));
    lblMember->setAutoFillBackground(true);
    QPalette strip = lblMember->palette();
    strip.setColor(QPalette::Window, Qt::black);
    strip.setColor(QPalette::WindowText, Qt::white);
    lblMember->setPalette(strip);
    lblMember->setMargin(3);
    layout->addWidget(lblMember);

    auto *middle = new QHBoxLayout;
    imgHead = new QLabel(this);
    imgHead->setObjectName(QStringLiteral("imgHead"));
    // A missing picture leaves it empty. Asking the image reader for a file
    // that is not there makes it try every picture format's suffix, which
    // loads every image plug-in at the busiest moment of the start.
    const QString headFile = appDataFolder + QStringLiteral("splinfo.dat");
    QPixmap head;
    if (QFileInfo::exists(headFile) && head.load(headFile))
        imgHead->setPixmap(head);
    middle->addWidget(imgHead);
    auto *name = new QLabel(QStringLiteral("Pellor"), this);
    name->setFont(splashFont(QStringLiteral("Arial"), 12, true));
    middle->addWidget(name, 1, Qt::AlignCenter);
    layout->addLayout(middle, 1);

    lblInfo = new QLabel(QStringLiteral("Pellor Is Initializing. Please Wait...."), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setFont(splashFont(QStringLiteral("Verdana"), 8.25, false));
    QPalette info = lblInfo->palette();
    info.setColor(QPalette::WindowText, Qt::gray);
    lblInfo->setPalette(info);
    layout->addWidget(lblInfo);
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setPalette(info);
    layout->addWidget(rule);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    s_current = this;
}

frmSplash::~frmSplash()
{
    if (s_current == this)
        s_current = nullptr;
}

frmSplash *frmSplash::current() { return s_current; }

void frmSplash::showDrawn()
{
    show();
    if (!m_drawn)
        repaint();
}

void frmSplash::paintEvent(QPaintEvent *event)
{
    m_drawn = true;
    QWidget::paintEvent(event);
}

void frmSplash::setInfo(const QString &info)
{
    m_history.append(info);
    lblInfo->setText(info);
    // A screen shows a new picture about every 16 ms: drawing each of the
    // phases that come faster than that only slows the start they report on.
    constexpr qint64 kScreenFrameMs = 16;
    if (m_lastDrawn.isValid() && m_lastDrawn.elapsed() < kScreenFrameMs)
        return;
    lblInfo->repaint();
    m_lastDrawn.start();
}

void frmSplash::closeEvent(QCloseEvent *event)
{
    if (s_current == this)
        s_current = nullptr;
    QWidget::closeEvent(event);
}

#include "pad/frmAbout.h"

#include "pad/PadSettings.h"
#include "platform/Twips.h"
#include "platform/prompt/Prompt.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

using pellor::platform::kTwipsPerPixel;

namespace pellor::pad {

namespace {
int px(int twips) { return twips / kTwipsPerPixel; }
}

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + PadTitle);
    setFixedSize(px(5730), px(3750));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    auto *band = new QWidget(this);
    band->setGeometry(0, 0, px(1000), height());
    band->setAutoFillBackground(true);
    QPalette bandColour = band->palette();
    bandColour.setColor(QPalette::Window, QColor(226, 230, 254));
    band->setPalette(bandColour);
    picIcon = new QLabel(band);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setGeometry(px(240), px(240), 32, 32);
    if (parent && !parent->windowIcon().isNull())
        picIcon->setPixmap(parent->windowIcon().pixmap(32, 32));

    auto label = [this](const char *name, int top, int height) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        l->setGeometry(px(1200), px(top), px(4300), px(height));
        return l;
    };
    lblTitle = label("lblTitle", 240, 480);
    QFont bold = font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblTitle->setText(PadTitle);
    lblVersion = label("lblVersion", 720, 300);
    lblVersion->setText(QStringLiteral("Version %1.%2.%3").arg(PadVersionMajor).arg(PadVersionMinor).arg(PadVersionRevision));
    lblDescription = label("lblDescription", 1080, 720);
    lblDescription->setText(QStringLiteral("A simple programmers editor with support for various programming languages. "));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(px(1200), px(1920), px(4300), 2);
    lblDisclaimer = label("lblDisclaimer", 2040, 600);
    lblDisclaimer->setText(QStringLiteral("This program is provided as it is, without warranty of any kind."));

    auto button = [this](const QString &caption, const char *name, int left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(px(left), px(3000), px(1400), px(420));
        return b;
    };
    cmdWeb = button(QStringLiteral("On The Web"), "cmdWeb", 1200);
    cmdSysInfo = button(QStringLiteral("&System Info..."), "cmdSysInfo", 2700);
    cmdOK = button(QStringLiteral("OK"), "cmdOK", 4200);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    connect(cmdWeb, &QPushButton::clicked, this, [] {
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(PadWebAddress))); // a failure is ignored
    });
}

void frmAbout::StartSysInfo()
{
    platform::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), platform::vbOKOnly, PadTitle);
}

} // namespace pellor::pad

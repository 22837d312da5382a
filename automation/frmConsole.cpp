/*
 * Builds a fixed-size options dialog for two colours, a font and a bold switch, kept in the
 * "Console" settings. The constructor lays out the controls and loads the stored values; after
 * that the click handlers write their settings at once, so Done merely closes the dialog and
 * closing it another way keeps the changes too. The palette of a colour box is where its current
 * colour is held: setBoxColor writes it, boxColor reads it, and toStoredColor and fromStoredColor
 * convert to and from the stored integer.
 */
#include "automation/frmConsole.h"

#include "core/modReg.h"
#include "platform/Twips.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using pellor::platform::PromptService;

namespace {

const QString kSection = QStringLiteral("Console");

// Adding half a pixel before the division rounds a positive value to the nearest pixel: at 15
// twips per pixel, 100 gives (100 + 7) / 15 = 7, not 6.
int px(int twips) { return (twips + pellor::platform::kTwipsPerPixel / 2) / pellor::platform::kTwipsPerPixel; }
QRect twipsRect(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

} // namespace

frmConsole::frmConsole(QWidget *parent) : QDialog(parent)
{
    // The "frm" at the front also puts the dialog into the window list that ScriptForms gives to
    // scripts.
    setObjectName(QStringLiteral("frmConsole"));
    setWindowTitle(QStringLiteral("Console Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(4680), px(3195) - px(450)); // the client area of the designed window

    Frame1 = new QGroupBox(QStringLiteral("Assistant Output Console Options"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 60, 4440, 2040));

    const char *captions[] = {"Text Color :", "Back Color :"};
    // A colour box shows its colour as its background; unset, the text box
    // shows black and the back box the system's window colour.
    const QColor own[] = {Qt::black, QApplication::palette().color(QPalette::Base)};
    // Row i ties together caption, object names, setting key and array slot: 0 is the text colour,
    // 1 the back colour, 420 twips lower.
    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(QString::fromLatin1(captions[i]), Frame1);
        label->setGeometry(twipsRect(180, 360 + i * 420, 1215, 255));
        txtColor[size_t(i)] = new QLineEdit(Frame1);
        txtColor[size_t(i)]->setObjectName(QStringLiteral("txtColor%1").arg(i));
        txtColor[size_t(i)]->setReadOnly(true);
        txtColor[size_t(i)]->setGeometry(twipsRect(1440, 330 + i * 420, 2295, 315));
        txtColor[size_t(i)]->installEventFilter(this);
        cmdColor[size_t(i)] = new QPushButton(QStringLiteral(">"), Frame1);
        cmdColor[size_t(i)]->setObjectName(QStringLiteral("cmdColor%1").arg(i));
        cmdColor[size_t(i)]->setGeometry(twipsRect(3795, 330 + i * 420, 435, 315));
        // In a QDialog a focused auto-default button would take Enter; with this off, Enter goes
        // to Done.
        cmdColor[size_t(i)]->setAutoDefault(false);
        connect(cmdColor[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdColor_Click(i); });

        const QVariant value = GetInterfaceSetting(kSection, QString::number(i), QString());
        // A stored 0 is black and valid, so absence is judged by the empty string and not by the
        // number. A value that VarToInt reports as unusable gives the box its own colour as well.
        bool ok = !value.toString().isEmpty(); // never stored: the box's own colour
        const int stored = ok ? VarToInt(value, &ok) : 0;
        setBoxColor(i, ok ? fromStoredColor(stored) : own[i]);
    }

    auto *fontLabel = new QLabel(QStringLiteral("Font :"), Frame1);
    fontLabel->setGeometry(twipsRect(180, 1200, 1215, 255));
    txtFont = new QLineEdit(Frame1);
    txtFont->setObjectName(QStringLiteral("txtFont"));
    txtFont->setGeometry(twipsRect(1440, 1170, 2295, 315));
    txtFont->setText(GetInterfaceSetting(kSection, QStringLiteral("Font"), QStringLiteral("Verdana")).toString());
    cmdFont = new QPushButton(QStringLiteral(">"), Frame1);
    cmdFont->setObjectName(QStringLiteral("cmdFont"));
    cmdFont->setGeometry(twipsRect(3795, 1170, 435, 315));
    cmdFont->setAutoDefault(false);
    connect(cmdFont, &QPushButton::clicked, this, &frmConsole::cmdFont_Click);

    chkBold = new QCheckBox(QStringLiteral("Use Bold Font"), Frame1);
    chkBold->setObjectName(QStringLiteral("chkBold"));
    chkBold->setGeometry(twipsRect(1440, 1590, 2295, 255));
    bool ok = false;
    chkBold->setChecked(VarToInt(GetInterfaceSetting(kSection, QStringLiteral("FontBold"), 0), &ok) != 0 && ok);
    // clicked is emitted for the user's click but not by setChecked, which is why cmdFont_Click
    // calls the handler itself.
    connect(chkBold, &QCheckBox::clicked, this, &frmConsole::chkBold_Click);

    cmdDone = new QPushButton(QStringLiteral("Done"), this);
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    cmdDone->setGeometry(twipsRect(3240, 2190, 1320, 375));
    cmdDone->setDefault(true);
    connect(cmdDone, &QPushButton::clicked, this, &QDialog::accept);
}

int frmConsole::toStoredColor(const QColor &color)
{
    // Red sits in the lowest byte: (255, 128, 0) becomes 255 + 32768 = 33023. Alpha is dropped.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QColor frmConsole::fromStoredColor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QColor frmConsole::boxColor(int index) const
{
    return txtColor[size_t(index)]->palette().color(QPalette::Base);
}

void frmConsole::setBoxColor(int index, const QColor &color)
{
    QPalette p = txtColor[size_t(index)]->palette();
    // Set without a colour group, so it holds for all of them and boxColor reads the same value
    // whether or not the window is active.
    p.setColor(QPalette::Base, color);
    txtColor[size_t(index)]->setPalette(p);
}

void frmConsole::cmdColor_Click(int index)
{
    const std::optional<QColor> chosen = PromptService::instance().color(boxColor(index), QStringLiteral("Select Color"));
    if (chosen && chosen->isValid())
        setBoxColor(index, *chosen);
    // Stored after a cancel too: the box's colour becomes the setting.
    SaveInterfaceSetting(kSection, QString::number(index), toStoredColor(boxColor(index)));
}

void frmConsole::cmdFont_Click()
{
    QFont initial(txtFont->text());
    initial.setBold(chkBold->isChecked());
    const std::optional<QFont> chosen = PromptService::instance().font(initial, QStringLiteral("Font"));
    // Unlike a cancelled colour choice, a cancelled font choice stores nothing.
    if (!chosen)
        return;
    txtFont->setText(chosen->family());
    chkBold->setChecked(chosen->bold());
    // Must follow setChecked, since the handler stores what the check box shows.
    chkBold_Click();
    SaveInterfaceSetting(kSection, QStringLiteral("Font"), txtFont->text());
    SaveInterfaceSetting(kSection, QStringLiteral("Fontsize"), chosen->pointSizeF()); // "9.5", "10"
}

void frmConsole::chkBold_Click()
{
    SaveInterfaceSetting(kSection, QStringLiteral("FontBold"), chkBold->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

bool frmConsole::eventFilter(QObject *watched, QEvent *event)
{
    // A colour box never keeps the focus: its button takes it.
    if (event->type() == QEvent::FocusIn)
        for (size_t i = 0; i < txtColor.size(); ++i)
            if (watched == txtColor[i])
                cmdColor[i]->setFocus(Qt::OtherFocusReason);
    // The event is passed on, not swallowed, so the box still handles its FocusIn after the button
    // was given the focus.
    return QDialog::eventFilter(watched, event);
}

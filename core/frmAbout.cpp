/*
 * Builds the about box from fixed positions and leads from it to the licence page, the credits,
 * two web addresses and a system information program. The constructor makes and connects the
 * widgets and ends with Form_Load, which fills in the version; the title waits for Form_Activate,
 * run when the box is shown or becomes active. StartSysInfo looks up a program through GetKeyValue
 * and starts it through the helpers at the top. The registry and the starter it uses are
 * process-wide slots, so a replacement must be set before StartSysInfo runs.
 */
#include "core/frmAbout.h"
#include "platform/Twips.h"

#include "core/LabelControl.h"
#include "core/frmCred.h"
#include "core/frmQuickHelp.h"
#include "core/modMain.h"
#include "core/modShell.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/registry/RegistryStore.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

using pellor::platform::RegistryStore;
using pellor::platform::RegValue;

namespace {

using pellor::platform::kTwipsPerPixel;

// Returns the slot itself by reference, so that SetMachineRegistry can assign to it. The store is
// held as a plain pointer and never deleted here: whoever sets it must keep it alive, or set
// nullptr before it goes.
RegistryStore *&machineRegistry()
{
    static RegistryStore *store = nullptr;
    return store;
}

// An empty function is the normal state and means that startProgram uses QProcess.
std::function<bool(const QString &, const QStringList &)> &sysInfoStarter()
{
    static std::function<bool(const QString &, const QStringList &)> starter;
    return starter;
}

bool startProgram(const QString &program, const QStringList &arguments)
{
    // Refused before the replaceable starter is asked, so a replacement never sees an empty
    // program name.
    if (program.isEmpty())
        return false;
    if (sysInfoStarter())
        return sysInfoStarter()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

// A registered command line: the whole value when it names a file (paths with
// blanks are often registered unquoted), else split as a command line.
bool startCommandLine(const QString &commandLine)
{
    // This test has to come before the split: an unquoted "/opt/my tools/info" would otherwise
    // become the program "/opt/my" with the argument "tools/info".
    if (QFileInfo(commandLine).isFile())
        return startProgram(commandLine, {});
    QStringList parts = QProcess::splitCommand(commandLine);
    // An empty or blank value yields no parts, and takeFirst must not be called on an empty list.
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    return startProgram(program, parts);
}

} // namespace

namespace pellor {

QString VersionText(int major, int minor, int revision)
{
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString ProgramVersionText()
{
    return VersionText(PELLOR_VERSION_MAJOR, PELLOR_VERSION_MINOR, PELLOR_VERSION_PATCH);
}

void SetMachineRegistry(RegistryStore *store) { machineRegistry() = store; }

void SetSysInfoStarter(std::function<bool(const QString &, const QStringList &)> starter)
{
    sysInfoStarter() = std::move(starter);
}

} // namespace pellor

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(7080 / kTwipsPerPixel, 5340 / kTwipsPerPixel);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    // The title label stays without text here; Form_Activate supplies it before the box is first
    // seen.
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSize(20);
    lblTitle->setFont(titleFont);
    lblTitle->setGeometry(360 / kTwipsPerPixel, 240 / kTwipsPerPixel, 4800 / kTwipsPerPixel, 600 / kTwipsPerPixel);

    picAnim = new QWidget(this);
    picAnim->setObjectName(QStringLiteral("picAnim"));
    picAnim->setGeometry(0, 960 / kTwipsPerPixel, width(), 120 / kTwipsPerPixel);
    picAnim->setAutoFillBackground(true);
    QPalette strip = picAnim->palette();
    strip.setColor(QPalette::Window, QColor(0x2f, 0x5d, 0x8a));
    picAnim->setPalette(strip);
    picAnim->setCursor(Qt::PointingHandCursor);
    picAnim->setToolTip(pellor::MakerWebAddress);
    // A plain QWidget has no clicked signal, so eventFilter watches the strip and turns a left
    // button release into picAnim_Click.
    picAnim->installEventFilter(this);

    // Makes one caption line at the given height in twips, owned by the dialog. Of these labels
    // only the version is kept in a member, since its text is set later.
    auto text = [this](const QString &caption, int top, const char *name) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        label->setGeometry(360 / kTwipsPerPixel, top / kTwipsPerPixel, 4920 / kTwipsPerPixel, 540 / kTwipsPerPixel);
        return label;
    };
    lblVersion = text(QString(), 1260, "lblVersion");
    text(QStringLiteral("A programmer's and web author's editor for the Linux desktop."), 1740, "lblTagline");
    text(QStringLiteral("This product is licensed under the terms of the Pellor License Agreement."), 2400,
         "lblLicenseText");
    text(QStringLiteral("Desktop Edition, Qt 6 release"), 3300, "lblEdition");
    text(QStringLiteral("2026"), 3780, "lblYear");

    // Two links saved with only their size and font: no text, but they take
    // the focus and answer Space and Enter.
    for (int i = 0; i < 2; ++i) {
        auto *link = new LabelControl(this);
        link->setObjectName(QStringLiteral("lblLicense"));
        link->Index = i;
        link->ReadProperties({{QStringLiteral("Font"), font().toString()}});
        // The first link starts where the licence text ends, at 2400 + 540 = 2940 twips.
        link->move(360 / kTwipsPerPixel, (i == 0 ? 2940 : 4260) / kTwipsPerPixel);
        lblLicense[i] = link;
    }
    connect(lblLicense[0], &LabelControl::Click, this, &frmAbout::cmdLic_Click);
    connect(lblLicense[1], &LabelControl::Click, this, &frmAbout::cmdCred_Click);

    // The index is a row, not a count of buttons: row 3 puts Credits at 1380 + 3 * 540 = 3000
    // twips. Row 4 stays empty, so that OK in row 5, at 4080, stands apart from the others.
    auto button = [this](const QString &caption, const char *name, int index) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(5520 / kTwipsPerPixel, (1380 + index * 540) / kTwipsPerPixel, 1380 / kTwipsPerPixel, 420 / kTwipsPerPixel);
        return b;
    };
    cmdWeb = button(QStringLiteral("&On the web.."), "cmdWeb", 0);
    cmdLic = button(QStringLiteral("&License"), "cmdLic", 1);
    cmdSysInfo = button(QStringLiteral("&System Info..."), "cmdSysInfo", 2);
    cmdCred = button(QStringLiteral("Credits"), "cmdCred", 3);
    cmdOK = button(QStringLiteral("OK"), "cmdOK", 5);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCred, &QPushButton::clicked, this, &frmAbout::cmdCred_Click);
    connect(cmdLic, &QPushButton::clicked, this, &frmAbout::cmdLic_Click);
    connect(cmdWeb, &QPushButton::clicked, this, &frmAbout::cmdWeb_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    // OK comes first, so Enter closes the box until the user moves on.
    setTabOrder(cmdOK, cmdWeb);
    setTabOrder(cmdWeb, cmdLic);
    setTabOrder(cmdLic, cmdSysInfo);
    setTabOrder(cmdSysInfo, cmdCred);
    setTabOrder(cmdCred, lblLicense[0]);
    setTabOrder(lblLicense[0], lblLicense[1]);

    // Moves the box so that its middle falls on the middle of the area that panels leave free.
    // Without a primary screen the position is left to the window system.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Comes last because it writes to lblVersion, which must exist by then.
    Form_Load();
}

void frmAbout::Form_Load()
{
    lblVersion->setText(pellor::ProgramVersionText());
}

// Runs many times in the life of one box, so it may only do what can be repeated without harm.
void frmAbout::Form_Activate()
{
    lblTitle->setText(pellor::ProgramTitle);
    setWindowTitle(QStringLiteral("About ") + pellor::ProgramTitle);
}

void frmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
    // Every show starts with the focus on OK, wherever it was when the box was last hidden.
    cmdOK->setFocus(Qt::OtherFocusReason);
}

void frmAbout::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Qt sends ActivationChange both when the window gains and when it loses activation; the
    // second test keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    // Credits is the box's cancel button: Esc presses it instead of closing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Returning here keeps the event from QDialog, which would reject the dialog on Esc. With
        // a modifier held, the key takes the normal path below.
        event->accept();
        cmdCred->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, because only mouse events may be read as QMouseEvent.
    // Other buttons and other events go on to QDialog.
    if (watched == picAnim && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        picAnim_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The window the box was opened from, handed to ShellOpen in place of the box itself; null when
// the box has no parent.
QWidget *frmAbout::owner() const
{
    return parentWidget() ? parentWidget()->window() : nullptr;
}

// Serves both the License button and the first link. ShowDoc returns only when the help window is
// closed, so the window can live on the stack.
void frmAbout::cmdLic_Click()
{
    frmQuickHelp help(this);
    help.ShowDoc(pellor::platform::AppPaths::docsFolder() + QStringLiteral("/hc/pages/i_license.htm"),
                 QStringLiteral("License.."));
}

// Reached from the Credits button, from the second link and from Esc, which clicks that button.
void frmAbout::cmdCred_Click()
{
    frmCred credits(this);
    credits.exec();
}

void frmAbout::cmdWeb_Click()
{
    pellor::ShellOpen(pellor::ProductWebAddress, owner()); // a failure is not reported
}

void frmAbout::picAnim_Click()
{
    pellor::ShellOpen(pellor::MakerWebAddress, owner());
}

// Tries two registered places in turn: a full command line first, then a folder expected to hold
// MSINFO32.EXE. The second is read only when the first value cannot be read; a command line that
// was read but does not start leads straight to the message.
void frmAbout::StartSysInfo()
{
    // Must start out empty: GetKeyValue can return true without writing to it, and
    // startCommandLine then finds nothing to start and the message appears.
    QString path;
    bool started = false;
    const RegistryStore *machine = machineRegistry();
    if (GetKeyValue(machine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                    path)) {
        started = startCommandLine(path);
    } else if (GetKeyValue(machine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                           QStringLiteral("MSINFO"), path)) {
        const QString program = QDir(path).filePath(QStringLiteral("MSINFO32.EXE"));
        // Checked first, so that a folder without the program ends in the message and no start is
        // attempted.
        if (QFileInfo(program).isFile())
            started = startProgram(program, {});
    }
    if (!started)
        pellor::platform::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"),
                                 pellor::platform::vbOKOnly, pellor::ProgramTitle);
}

bool frmAbout::GetKeyValue(const RegistryStore *KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                           QString &KeyVal)
{
    // The null test has to stand first, as it guards the call on KeyRoot; with no registry set,
    // every lookup ends here.
    if (!KeyRoot || !KeyRoot->keyExists(KeyName)) {
        KeyVal.clear();
        return false;
    }
    const std::optional<RegValue> value = KeyRoot->value(KeyName, SubKeyRef);
    // The value is read into 1,024 bytes; a text needs one more for its NUL.
    constexpr qsizetype kBuffer = 1024;
    const bool text = value && (value->type == RegValue::Type::Text || value->type == RegValue::Type::ExpandText);
    // A text of 1,023 bytes still passes (1,023 + 1 = 1,024) and one of 1,024 is refused, while a
    // value of another kind may fill all 1,024.
    if (!value || value->data.size() + (text ? 1 : 0) > kBuffer) {
        KeyVal.clear();
        return false;
    }
    QByteArray bytes = value->data;
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    switch (value->type) {
    case RegValue::Type::Text:
        KeyVal = QString::fromUtf8(bytes);
        break;
    case RegValue::Type::Dword: {
        // The number's bytes as hexadecimal, most significant first.
        QString hex;
        // Runs from the last stored byte to the first, and pads each to two digits so that none
        // loses its leading zero: the bytes 78 56 34 12 give "12345678".
        for (qsizetype i = bytes.size() - 1; i >= 0; --i)
            hex += QStringLiteral("%1").arg(uchar(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
        KeyVal = hex;
        break;
    }
    default:
        break; // only text is read; other kinds leave the caller's value
    }
    return true;
}

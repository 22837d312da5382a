// The start procedure: one instance per user, folders and filters, the splash
// while the frame builds itself, first-run registration, then the welcome
// page or the file named on the command line, then the queued hand-overs.

#include "core/modMain.h"

#include "core/IconCachingStyle.h"
#include "core/ProgramFilters.h"
#include "core/frmSplash.h"
#include "core/modReg.h"
#include "core/modShellTypes.h"
#include "platform/dde/Dde.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>
#include <dlfcn.h>
#include <exception>
#include <thread>

Q_LOGGING_CATEGORY(lcStartup, "pellor.startup")

using pellor::platform::AppPaths;

bool StartupDone = false;
QStringList PendingOpenFiles;
QPointer<QObject> MainHost;
bool ShowWhiteSpaces = false;
bool HighlightCurrentLine = false;

QString LookupFolder;
QString LanguageFolder;
QString LibraryFolder;
QString AppDataFolder;
QString NoteCategoriesFile;
QString TaskCategoriesFile;
QString PluginsFolder;
QString ScriptsFolder;
QString TemplatesFolder;

namespace pellor {

namespace {
// Reading the font configuration and the font cache is the largest single
// cost of a start and needs nothing of the application. Started first, it
// runs while the application connects to the display; the splash, the first
// thing that draws text, waits for whatever is left of it. The toolkit loads
// the font library, so its entry point is looked up rather than linked.
std::jthread warmUpFontConfiguration()
{
    using FcInitFunction = int (*)();
    const auto fcInit = reinterpret_cast<FcInitFunction>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (!fcInit)
        return {};
    return std::jthread([fcInit] { fcInit(); });
}
} // namespace

StartAction ClassifyCommandLine(const QString &commandLine)
{
    if (commandLine.isEmpty())
        return StartAction::Welcome;
    if (commandLine == NoIntroSwitch)
        return StartAction::NoIntro;
    return StartAction::OpenFile;
}

QString RawCommandLine(const QStringList &arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

QString CommandLineFileName(const QString &commandLine)
{
    QString name = commandLine;
    name.remove(QLatin1Char('"'));
    return name;
}

int SecondStart(const QString &commandLine)
{
    using namespace pellor::platform;
    if (commandLine.isEmpty()) {
        MsgBox(QStringLiteral("Another instance of Pellor is already running"), vbInformation | vbOKOnly, ProgramTitle);
        return 0;
    }
    // The hand-over window's job: one "op:" request to the running frame.
    if (DdeClient::execute(ProgramTitle, QStringLiteral("Wnd"), QStringLiteral("op:") + commandLine))
        return 0;
    MsgBox(QStringLiteral("Unable to open file(s) this time. Possible reasons are - \r\n\r\n"
                          "Pellor has a busy dialog box. If so, kindly close it and try again later.\r\n"
                          "-Pellor is either initializing or closing."),
           vbInformation | vbOKOnly, ProgramTitle);
    return 1;
}

void SetProgramFolders()
{
    LookupFolder = AppPaths::lookupFolder();
    LanguageFolder = AppPaths::languageFolder();
    LibraryFolder = AppPaths::libraryFolder();
    AppDataFolder = AppPaths::appDataFolder();
    NoteCategoriesFile = AppPaths::noteCategoriesFile();
    TaskCategoriesFile = AppPaths::taskCategoriesFile();
    PluginsFolder = AppPaths::pluginsFolder();
    ScriptsFolder = AppPaths::scriptsFolder();
    TemplatesFolder = AppPaths::templatesFolder();
}

int ShowCriticalError(const QString &description, int number)
{
    using namespace pellor::platform;
    SaveRunInfo(number);
    MsgBox(QStringLiteral("Pellor cannot start because some critical system files are missing or corrupt. "
                          "Either Re-install the software or visit ")
               + ProductWebAddress
               + QStringLiteral(" to report the following error. \r\n\r\nError:") + description,
           vbCritical | vbOKOnly, QStringLiteral("Critical Error"));
    return 1;
}

int Main(int argc, char **argv, const StartProgram &program)
{
    QElapsedTimer clock;
    clock.start();
    const auto phase = [&clock](const char *name) { qCDebug(lcStartup, "%s at %lld ms", name, clock.elapsed()); };
    std::jthread fontConfiguration = warmUpFontConfiguration();
    // The web engine's OpenGL sharing is set up when it is first loaded.
    QApplication app(argc, argv);
    QApplication::setStyle(new IconCachingStyle); // the application owns it
    phase("application");
    QApplication::setApplicationName(ProgramTitle);
    QApplication::setQuitOnLastWindowClosed(true);

    StartupDone = false;
    const QString commandLine = RawCommandLine(QCoreApplication::arguments());

    if (platform::anotherInstanceRunning(ProgramTitle))
        return SecondStart(commandLine);

    phase("instance test");
    const StartAction action = ClassifyCommandLine(commandLine);
    AppPaths::seedDataRoot(); // a failure leaves the folders to be made on first use
    phase("seeded");
    SetProgramFolders();
    SettingsRootKey = QStringLiteral("Software\\Corvane\\Pellor");
    SaveRunInfo(0);
    phase("run info");
    ResetProgramFilters();

    if (program.prepare)
        program.prepare(action);
    phase("settings");
    if (fontConfiguration.joinable())
        fontConfiguration.join();
    phase("fonts ready");
    auto splash = std::make_unique<frmSplash>(AppDataFolder);
    splash->showDrawn();

    phase("splash");
    std::unique_ptr<StartFrame> frame = program.makeFrame();
    phase("frame created");
    frame->startDdeServer(); // requests that arrive now are queued until start-up ends
    try {
        frame->load();
    } catch (const std::exception &error) {
        splash.reset();
        return ShowCriticalError(QString::fromLocal8Bit(error.what()), 1);
    }

    phase("frame loaded");
    splash->repaint();
    splash.reset();

    frame->settle();

    if (ReadFirstRunMarker() == QLatin1String("0")) {
        WriteFirstRunMarker(QStringLiteral("1"));
        RegisterFileTypes();
    }

    phase("registration");
    frame->window()->show();
    phase("frame show");
    QTimer::singleShot(0, [&clock] { qCInfo(lcStartup, "frame shown at %lld ms", clock.elapsed()); });
    switch (action) {
    case StartAction::Welcome:
        program.showWelcome();
        break;
    case StartAction::OpenFile:
        program.openFile(CommandLineFileName(commandLine));
        break;
    case StartAction::NoIntro:
        break;
    }

    frame->window()->activateWindow();
    frame->focusActiveChild();

    StartupDone = true;
    for (const QString &file : std::as_const(PendingOpenFiles))
        program.openFile(file);

    MainHost = new QObject(frame->window());
    MainHost->setObjectName(QStringLiteral("IConnect"));

    const int code = QApplication::exec();
    frame.reset();
    return code;
}

} // namespace pellor

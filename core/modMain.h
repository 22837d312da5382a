#pragma once
// Program-wide state set by the start procedure, and the start procedure itself.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// While false, files handed over by a second start are queued, not opened.
extern bool StartupDone;
// Files handed over while StartupDone was false, in arrival order.
extern QStringList PendingOpenFiles;
// The program's own host object; created last at start, released at unload.
extern QPointer<QObject> MainHost;

// White space and the caret line in every editor (read from the settings).
extern bool ShowWhiteSpaces;
extern bool HighlightCurrentLine;

// Data folders, fixed at start (see AppPaths for where they live).
extern QString LookupFolder;
extern QString LanguageFolder;
extern QString LibraryFolder;
extern QString AppDataFolder;
extern QString NoteCategoriesFile;
extern QString TaskCategoriesFile;
extern QString PluginsFolder;
extern QString ScriptsFolder;
extern QString TemplatesFolder;

namespace pellor {

inline const QString ProgramTitle = QStringLiteral("Pellor");
inline const QString NoIntroSwitch = QStringLiteral("/nointro");
// Address named in the critical-error message.
inline const QString ProductWebAddress = QStringLiteral("https://pellor.example.org");

// What a start does with its command line when it is the only instance.
enum class StartAction { Welcome, NoIntro, OpenFile };
StartAction ClassifyCommandLine(const QString &commandLine);

// Linux hands over arguments, not a raw line: the arguments joined with single
// blanks stand for it, so quotes the user typed inside an argument stay.
QString RawCommandLine(const QStringList &arguments);

// The one file named on a command line: the whole line, every double quote removed.
QString CommandLineFileName(const QString &commandLine);

// Second start: hands a non-empty command line to the running instance
// ("op:" + line) or says that another instance runs. Returns the exit code.
int SecondStart(const QString &commandLine);

// Sets the nine folder paths of the program-wide state.
void SetProgramFolders();

// Records the error, shows the "Critical Error" box and returns the exit code
// the process ends with.
int ShowCriticalError(const QString &description, int number);

// The frame window as the start procedure sees it. The program builds it
// (app/) and hands it over; the start procedure knows no window above core.
class StartFrame
{
public:
    virtual ~StartFrame() = default;
    // Starts answering other processes; their requests queue until start-up ends.
    virtual void startDdeServer() = 0;
    // Builds the interface while the splash shows; throws std::exception on
    // a failure the program cannot start with.
    virtual void load() = 0;
    // Once the splash is gone: the document table is reset and the docked
    // panes lay themselves out.
    virtual void settle() = 0;
    virtual QWidget *window() = 0;
    // Gives the keyboard to the active child window.
    virtual void focusActiveChild() = 0;
};

// What the start procedure is handed by the program.
struct StartProgram
{
    // Makes the frame window (after the splash is shown).
    std::function<std::unique_ptr<StartFrame>()> makeFrame;
    // The welcome page, and opening one file (named on the command line or
    // handed over during start-up).
    std::function<void()> showWelcome;
    std::function<void(const QString &file)> openFile;
    // Optional: starts, on threads of its own, work of the frame's load and
    // of the action that follows it that needs no window (called once the
    // program's folders are known, before the splash); returns at once.
    std::function<void(StartAction action)> prepare;
};

// The program's entry; returns the process exit code.
int Main(int argc, char **argv, const StartProgram &program);

} // namespace pellor

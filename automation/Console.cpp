#include "automation/Console.h"

#include "automation/frmScript.h"
#include "core/modMain.h"
#include "platform/console/ConsoleRunner.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/modUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <array>
#include <utility>

namespace pellor::automation {

namespace {

QString quoted(const QString &value, MacroQuoting quoting)
{
    switch (quoting) {
    case MacroQuoting::Shell:
        return platform::ShellQuote(value);
    case MacroQuoting::Script:
        return QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    case MacroQuoting::None:
        break;
    }
    return value;
}

// The base name, folder and extension of a path, as the macros take them:
// a name without "." is its own extension and has an empty base name.
struct PathParts
{
    QString name, folder, ext;
};

PathParts partsOf(const QString &path)
{
    // Only "/" separates folders here: "\\" is an ordinary character of a
    // Linux file name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString last = path.mid(slash + 1);
    PathParts parts;
    parts.folder = slash > 0 ? path.left(slash) : slash == 0 ? QStringLiteral("/") : QString();
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    parts.name = dot >= 0 ? last.left(dot) : QString();
    parts.ext = dot >= 0 ? last.mid(dot + 1) : last;
    return parts;
}

QString menuArgument(const QString &text)
{
    return QLatin1Char('"') + QString(TrimBlanks(text)).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

} // namespace

QString ExpandFileVariables(const QString &fileName, const QString &line, MacroQuoting quoting)
{
    const QString file = TrimBlanks(fileName);
    // Only a document saved on disk has names to give.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return line;
    const PathParts parts = partsOf(file);
    // Longer macros before their prefixes; the short (8.3) forms are the long
    // ones here and there are no drives.
    const std::array<std::pair<QLatin1String, QString>, 9> macros{{
        {QLatin1String("$fnameext"), quoted(file, quoting)},
        {QLatin1String("$fname"), quoted(parts.name, quoting)},
        {QLatin1String("$fpath"), quoted(parts.folder, quoting)},
        {QLatin1String("$fext"), quoted(parts.ext, quoting)},
        {QLatin1String("$fdrive"), QString()},
        {QLatin1String("$fdosnameext"), quoted(file, quoting)},
        {QLatin1String("$fdosname"), quoted(parts.name, quoting)},
        {QLatin1String("$fdospath"), quoted(parts.folder, quoting)},
        {QLatin1String("$fdosext"), quoted(parts.ext, quoting)},
    }};
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size();) {
        bool replaced = false;
        if (line.at(i) == u'$') {
            for (const auto &[macro, value] : macros) {
                if (QStringView(line).mid(i).startsWith(macro)) {
                    out += value;
                    i += macro.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += line.at(i++);
    }
    return out;
}

ConsoleLine ReadConsoleLine(const QString &line, const QString &fileName)
{
    const QString typed = TrimBlanks(line);
    // The line's kind decides how a file name is quoted in it; a quoted
    // value never begins with ":", so the kind cannot change by expansion.
    const bool named = typed.startsWith(QLatin1String("::")) || typed.startsWith(QLatin1String(":$"));
    const MacroQuoting quoting = named                                   ? MacroQuoting::None
        : typed.startsWith(QLatin1Char(':'))                             ? MacroQuoting::Script
                                                                         : MacroQuoting::Shell;
    ConsoleLine out;
    out.expanded = ExpandFileVariables(fileName, typed, quoting);
    out.folderLine = ExpandFileVariables(fileName, typed, MacroQuoting::None);
    QString command = out.expanded;
    if (command.startsWith(QLatin1String("::")))
        command = QStringLiteral(":execmenucommand ") + menuArgument(command.mid(2));
    else if (command.startsWith(QLatin1String(":$")))
        command = QStringLiteral(":execconsolescript ") + menuArgument(command.mid(2));
    if (command.startsWith(QLatin1Char(':'))) {
        out.kind = ConsoleLine::Script;
        out.command = command;
        return out;
    }
    if (!command.startsWith(QLatin1Char('@')))
        command.prepend(QLatin1Char('@'));
    out.command = command;
    out.kind = command.toLower() == QLatin1String("@cls") ? ConsoleLine::Clear : ConsoleLine::Shell;
    return out;
}

QString ConsoleScript(const QString &code)
{
    return QStringLiteral("Sub Main() \r\n") + QString(code).replace(QStringLiteral("//"), QStringLiteral("\r\n"))
        + QStringLiteral("\r\nEnd Sub");
}

Console::Console(Hooks hooks, QObject *parent) : QObject(parent), m_hooks(std::move(hooks)) {}

Console::~Console() { StopAll(); }

QString Console::hookProgram() { return platform::AppPaths::programFolder() + QStringLiteral("/conhook"); }

bool Console::RunTyped(const QString &typed)
{
    const QString line = TrimBlanks(typed);
    const ConsoleLine read = ReadConsoleLine(line, m_hooks.activeFileName ? m_hooks.activeFileName() : QString());
    m_hooks.putStatus(line, false, true);
    switch (read.kind) {
    case ConsoleLine::Script:
        runScript(QStringLiteral("Console Script"), read.command.mid(1));
        return true;
    case ConsoleLine::Clear:
        m_hooks.clearOutput();
        return false;
    case ConsoleLine::Shell:
        // The hook starts in the editor's folder: a "cd" line moves it first.
        ChangeDirFromCommand(read.folderLine); // a folder that does not exist is passed over
        runShell(read.command);
        return true;
    }
    return true;
}

void Console::ExecuteCommand(const QString &Com)
{
    const ConsoleLine read = ReadConsoleLine(Com, m_hooks.activeFileName ? m_hooks.activeFileName() : QString());
    m_hooks.putStatus(read.expanded, false, true);
    switch (read.kind) {
    case ConsoleLine::Script:
        runScript(QStringLiteral("Workdesk Script"), read.command.mid(1));
        break;
    case ConsoleLine::Clear:
        // Clearing is the console's own: no shell is asked for "cls".
        m_hooks.clearOutput();
        break;
    case ConsoleLine::Shell:
        runShell(read.command);
        // Later lines of a run command start in the folder this one changed to.
        ChangeDirFromCommand(read.folderLine);
        break;
    }
}

void Console::runShell(const QString &command)
{
    // BatchLine puts the "@" back in front.
    const QString batch = platform::WriteBatchFile(QStringLiteral("consrun"), {command.mid(1)});
    ExecuteApp(batch);
}

void Console::runScript(const QString &name, const QString &code)
{
    const QString script = ConsoleScript(code);
    if (m_hooks.runScript)
        m_hooks.runScript(name, script);
    else
        frmScript::Run(name, script);
}

QString Console::ExecuteApp(const QString &batchPath, std::function<void(int exitCode)> finished)
{
    QProcess *hook = batchPath.isEmpty()
        ? nullptr
        : platform::StartHookProcess(hookProgram(), batchPath, ProgramTitle, this);
    if (!hook) {
        QFile::remove(batchPath);
        platform::MsgBox(QStringLiteral("Unable to execute the console application"), platform::vbCritical,
                         ProgramTitle);
        return QString();
    }
    m_running.emplace_back(hook);
    connect(hook, &QProcess::finished, this,
            [this, hook, finished = std::move(finished)](int exitCode, QProcess::ExitStatus status) {
                std::erase_if(m_running, [hook](const QPointer<QProcess> &p) { return !p || p == hook; });
                hook->deleteLater();
                // The hook sends every line and waits for each to be taken
                // before it ends, so the output is all in by now.
                if (finished)
                    finished(status == QProcess::NormalExit && exitCode < 128 ? exitCode : -1);
            });
    return QString();
}

void Console::StopAll()
{
    const auto running = std::exchange(m_running, {});
    for (const QPointer<QProcess> &hook : running) {
        if (!hook)
            continue;
        hook->disconnect(this);
        hook->terminate(); // the hook ends its command's whole process group
        if (!hook->waitForFinished(2000))
            hook->kill();
        hook->waitForFinished(1000);
        delete hook;
    }
}

int Console::runningCount() const
{
    int count = 0;
    for (const QPointer<QProcess> &hook : m_running)
        count += hook ? 1 : 0;
    return count;
}

} // namespace pellor::automation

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
        // A typed line moves it as typed, its macros unreplaced (so "cd $fpath"
        // moves nothing); a line the program sends moves it with them replaced.
        ChangeDirFromCommand(line); // a folder that does not exist is passed over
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

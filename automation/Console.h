#pragma once
// The console line of the assistant pane and the runner of its commands.
//
// A line gets the file-name macros of the active document, then is read by
// its first characters: "::name" runs a menu command, ":$file" a console
// script, ":code" a script line ("//" separates statements), and anything
// else is a shell command, run by the hook program "conhook" from a private
// batch file of its own; its output comes back over the frame's DDE service.
//
// Macros are replaced in one pass (a file name that itself contains "$fname"
// is never expanded again), each value quoted for where it stands in the
// language that runs the line: bare, inside double quotes or inside single
// quotes of a shell line, bare or inside a string literal of a script line.
// The value always reads back as exactly its characters, so no file name can
// add commands or words to a line.

#include "automation/ConsoleLine.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QProcess;

namespace pellor::automation {

class Console : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        // The frame's PutStatus and the output box's clearing.
        std::function<void(const QString &text, bool IfBreak, bool IfPrompt)> putStatus;
        std::function<void()> clearOutput;
        // The active document's file name ("" with none).
        std::function<QString()> activeFileName;
        // Runs a script under a name; by default in a new script-runner window.
        std::function<void(const QString &name, const QString &script)> runScript;
    };
    explicit Console(Hooks hooks, QObject *parent = nullptr);
    // Stops every command still running.
    ~Console() override;

    // A line typed into the console box; false when the history stays as it
    // is (the line cleared the box).
    bool RunTyped(const QString &typed);
    // A line sent by the program (run commands, scripts, console scripts).
    void ExecuteCommand(const QString &Com);

    // Starts the hook program with a batch file and returns "" at once; a
    // hook that cannot start is told in a message box. `finished` hears the
    // command's exit code (-1: it was stopped or crashed) once its output has
    // been delivered; it is not called when the hook did not start.
    QString ExecuteApp(const QString &batchPath, std::function<void(int exitCode)> finished = {});

    // Stops every command still running (each with all it started).
    void StopAll();
    int runningCount() const;

    // The hook program's path: the program folder + "/conhook".
    static QString hookProgram();

private:
    // Writes a shell command's batch file and starts it; false when nothing ran.
    void runShell(const QString &command);
    void runScript(const QString &name, const QString &code);

    Hooks m_hooks;
    std::vector<QPointer<QProcess>> m_running;
};

} // namespace pellor::automation

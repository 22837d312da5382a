#pragma once
// Console commands run by a hook program: the program that owns a console
// writes the command into a one-line batch file, starts its hook program with
// the batch file's path, and receives the output as "st:"/"sn:" execute
// strings on its own DDE service. This layer holds both halves: the caller's
// (WriteBatchFile, StartHook) and the hook program's (RunHook), so every hook
// program is a short main() around RunHook.
//
// Batch files are private: each command gets a file of its own (mode 0600) in
// the per-user runtime folder, which the hook removes when the command is
// done, so two commands in quick succession never share or overwrite one and
// no other user can read or change what runs. The hook is started from an
// argument list, never through a composed shell line.
//
// The hook runs the batch in a process group of its own and ends that group
// when it is told to stop (SIGTERM, SIGINT, SIGHUP), so stopping a hook stops
// everything its command started. A hook started with StartHookProcess is
// also stopped when its owner's process ends.
//
// Output travels in batches: one execute string may carry several requests,
// one a line, each "st:"/"sn:" + text (SplitOutputRequests reads them).
//
// Does not offer: a time limit, input to the command, or a console window.

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QProcess;

namespace pellor::platform {

// The batch line of a command: "@" + command (the "@" keeps the command out
// of the output), ended by CR LF.
QByteArray BatchLine(const QString &command);

// Writes a new private batch file named "<stem>-XXXXXX.bat" in the runtime
// folder holding the lines given (each BatchLine'd). The path, or "" when no
// file could be written.
QString WriteBatchFile(const QString &stem, const QStringList &commands);

// Starts `hookProgram` detached, in the current folder, with the arguments
// batchPath and service (the DDE application that receives the output).
// False when it could not be started; the batch file is then removed.
bool StartHook(const QString &hookProgram, const QString &batchPath, const QString &service);

// Starts `hookProgram` like StartHook, but as a child process owned by
// `parent`: its finished() signal reports the command's exit code, and it is
// told to stop when the owner's process ends. Null when it could not be
// started; the batch file is then removed.
QProcess *StartHookProcess(const QString &hookProgram, const QString &batchPath, const QString &service,
                           QObject *parent);

// Where in a POSIX shell line a text is put.
enum class ShellQuoteContext {
    Bare,         // between words or inside one, outside quotes
    SingleQuoted, // inside '...'
    DoubleQuoted, // inside "..."
};

// The text as written at that place of a shell line so that the shell reads
// exactly its characters and nothing of it as syntax. Bare it is one quoted
// word ('...', each "'" written as '\''); inside single quotes the same
// without the outer quotes; inside double quotes each \ " $ ` escaped by a
// backslash. A CR or LF goes between quotes of the other kind ('"\r"' or
// "'\n'"), so that the batch file carrying the line (BatchScript) never
// reads it as a line end followed by "@" or finds a CR LF pair in it.
QString ShellQuote(const QString &text, ShellQuoteContext where = ShellQuoteContext::Bare);

// The output requests an execute string carries: its lines when every line
// is an "st:"/"sn:" request, otherwise the string itself as one request.
QStringList SplitOutputRequests(const QString &message);

// The longest text, in characters, of one execute string the hook sends; a
// longer output line is sent in pieces of this size.
inline constexpr qsizetype HookMessageChars = 16000;

// The script a batch file holds, as /bin/sh takes it. Only the batch
// file's own syntax is translated: its lines end at CR LF or LF (which
// becomes LF; a lone CR is a character of its line), a leading "@" of each
// line is dropped, and a line that only switches the echo of commands
// ("echo off", "echo on": /bin/sh echoes none) is left empty.
QString BatchScript(const QByteArray &batchBytes);

// The hook program's work: runs the batch file with /bin/sh (output and
// errors together), sends each output line as "sn:" + line to service|"Wnd"
// as it arrives (the lines that arrived together in one execute string,
// joined by LF), removes the batch file and returns the shell's exit code
// (-1 when the file could not be read or the shell not started). `send` is
// the DDE client's execute by default (tests may pass their own).
using HookSender = std::function<bool(const QString &service, const QString &request)>;
int RunHook(const QString &batchPath, const QString &service, const HookSender &send = {});

// The topic every console output request goes to.
inline const QString ConsoleTopic = QStringLiteral("Wnd");

} // namespace pellor::platform

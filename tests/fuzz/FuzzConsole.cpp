// Fuzz target: the console line's macros and the batch file that carries a
// shell line. Whatever the file name, the command gets exactly that name,
// wherever the macro stands in the line: the line is expanded, written as
// the batch file's line, translated for the shell as the hook translates it,
// and run by /bin/sh, whose printf shows what it was given. A script line
// gets the name as one string, whatever it holds. Any line at all is read
// without harm.

#include "automation/ConsoleLine.h"
#include "platform/console/ConsoleRunner.h"
#include "platform/script/ScriptControl.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pellor::automation;

extern char **environ;

namespace {

// What /bin/sh -c `script` prints; nullopt when it could not be run.
std::optional<QByteArray> runShell(const QString &script)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const QByteArray text = script.toLocal8Bit();
    char sh[] = "/bin/sh", dashC[] = "-c";
    char *argv[] = {sh, dashC, const_cast<char *>(text.constData()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    QByteArray out;
    char chunk[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        out.append(chunk, n);
    }
    ::close(pipeFds[0]);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // Any line, with any file name: read without harm.
    const QString all = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const MacroQuoting quoting : {MacroQuoting::None, MacroQuoting::Shell, MacroQuoting::Script})
        ExpandFileMacros(QStringLiteral("/a b/c'd\".e"), all, quoting);
    ConsoleScript(ReadConsoleLine(all, QString()).command);
    pellor::platform::BatchScript(all.toUtf8());

    // The first byte picks where the macro stands; the rest is the file name
    // (a file name holds no NUL).
    QString file = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    file.remove(QChar(0));
    if (file.size() > 300)
        return 0;
    struct Form
    {
        const char *line;
        QString (*given)(const QString &file); // what the command must be given
    };
    static const Form shellForms[] = {
        {"printf %s $fnameext", [](const QString &f) { return f; }},
        {"printf %s \"$fnameext\"", [](const QString &f) { return f; }},
        {"printf %s '$fnameext'", [](const QString &f) { return f; }},
        {"printf %s \\$fnameext", [](const QString &f) { return f; }},
        {"printf %s \"\\$fnameext\"", [](const QString &f) { return f; }},
        {"printf %s \"x$fnameext\"'y$fnameext'z$fnameext", [](const QString &f) { return "x" + f + "y" + f + "z" + f; }},
        {"printf %s $fnameext$fnameext", [](const QString &f) { return f + f; }},
    };
    static const Form scriptForms[] = {
        {"$fnameext", [](const QString &f) { return f; }},
        {"\"<$fnameext>\"", [](const QString &f) { return "<" + f + ">"; }},
        {"\"/$fnameext/\" & $fnameext", [](const QString &f) { return "/" + f + "/" + f; }},
    };
    const uint8_t pick = data[0];
    if (pick & 0x80) {
        const Form &form = scriptForms[(pick & 0x7f) % std::size(scriptForms)];
        const QString code = ExpandFileMacros(file, QStringLiteral(":") + QLatin1String(form.line), MacroQuoting::Script)
                                 .mid(1)
                                 .replace(QStringLiteral("//"), QStringLiteral("\r\n")); // as the console runs it
        pellor::platform::ScriptControl control;
        control.AllowUI = false;
        control.Timeout = 2000;
        if (!control.AddCode(QStringLiteral("Function F()\r\nF = ") + code + QStringLiteral("\r\nEnd Function")))
            std::abort(); // the name broke the line's syntax
        if (control.Run(QStringLiteral("F")).toString() != form.given(file))
            std::abort(); // the script was given another text than the file's name
        return 0;
    }
    const Form &form = shellForms[pick % std::size(shellForms)];
    const QString command = ExpandFileMacros(file, QLatin1String(form.line), MacroQuoting::Shell);
    const QString script = pellor::platform::BatchScript(pellor::platform::BatchLine(command));
    const std::optional<QByteArray> printed = runShell(script);
    if (printed && *printed != form.given(file).toUtf8())
        std::abort(); // the command was given another name than the file's
    return 0;
}

#include "platform/console/ConsoleRunner.h"

#include "platform/dde/Dde.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

#include <csignal>
#include <cstring>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace pellor::platform {

QByteArray BatchLine(const QString &command)
{
    return QByteArray("@") + command.toLocal8Bit() + QByteArray("\r\n");
}

QString WriteBatchFile(const QString &stem, const QStringList &commands)
{
    const QString folder = ddeRuntimeFolder();
    if (folder.isEmpty())
        return {};
    // QTemporaryFile creates the file with O_EXCL and mode 0600.
    QTemporaryFile file(folder + QLatin1Char('/') + stem + QStringLiteral("-XXXXXX.bat"));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    QByteArray bytes;
    for (const QString &command : commands)
        bytes += BatchLine(command);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return {};
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.fileName();
}

namespace {

void configureHook(QProcess &process, const QString &hookProgram, const QString &batchPath, const QString &service)
{
    process.setProgram(hookProgram);
    process.setArguments({batchPath, service});
    process.setWorkingDirectory(QDir::currentPath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
}

} // namespace

bool StartHook(const QString &hookProgram, const QString &batchPath, const QString &service)
{
    QProcess process;
    configureHook(process, hookProgram, batchPath, service);
    if (process.startDetached())
        return true;
    QFile::remove(batchPath);
    return false;
}

QProcess *StartHookProcess(const QString &hookProgram, const QString &batchPath, const QString &service,
                           QObject *parent)
{
    auto *process = new QProcess(parent);
    configureHook(*process, hookProgram, batchPath, service);
    // Nothing may outlive the program that started it, even when that
    // program is killed: the hook hears of its owner's end and stops.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start();
    if (process->waitForStarted())
        return process;
    delete process;
    QFile::remove(batchPath);
    return nullptr;
}

QString ShellQuote(const QString &text, ShellQuoteContext where)
{
    const bool dq = where == ShellQuoteContext::DoubleQuoted;
    QString out;
    out.reserve(text.size() + 8);
    if (where == ShellQuoteContext::Bare)
        out += QLatin1Char('\'');
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n') {
            // Between quotes of the other kind: what follows the line break is
            // a quote, never "@", and a CR is never followed by a LF.
            const QChar other = dq ? QLatin1Char('\'') : QLatin1Char('"');
            const QChar own = dq ? QLatin1Char('"') : QLatin1Char('\'');
            out += own;
            out += other;
            out += c;
            out += other;
            out += own;
        } else if (!dq && c == u'\'') {
            out += QStringLiteral("'\\''");
        } else if (dq && (c == u'\\' || c == u'"' || c == u'$' || c == u'`')) {
            out += QLatin1Char('\\');
            out += c;
        } else {
            out += c;
        }
    }
    if (where == ShellQuoteContext::Bare)
        out += QLatin1Char('\'');
    return out;
}

QStringList SplitOutputRequests(const QString &message)
{
    const QStringList lines = message.split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return {message};
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("sn:")) && !line.startsWith(QLatin1String("st:")))
            return {message};
    }
    return lines;
}

QString BatchScript(const QByteArray &batchBytes)
{
    QString text = QString::fromLocal8Bit(batchBytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.startsWith(QLatin1Char('@')))
            line.remove(0, 1);
        const QString words = line.simplified();
        if (words.compare(QLatin1String("echo off"), Qt::CaseInsensitive) == 0
            || words.compare(QLatin1String("echo on"), Qt::CaseInsensitive) == 0)
            line.clear();
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

// Sends every whole line of `pending` and keeps the unfinished rest. The
// lines go out together, as few execute strings as their length allows, so a
// flood of output costs a handful of conversations, not one per line.
bool sendLines(QByteArray &pending, bool flushAll, const QString &service, const HookSender &send)
{
    QString message;
    bool ok = true;
    const auto flush = [&] {
        if (!message.isEmpty())
            ok = send(service, message) && ok;
        message.clear();
    };
    const auto add = [&](const QString &line) {
        if (!message.isEmpty() && message.size() + line.size() + 4 > HookMessageChars)
            flush();
        if (!message.isEmpty())
            message += QLatin1Char('\n');
        message += QStringLiteral("sn:") + line;
    };
    for (;;) {
        qsizetype end = pending.indexOf('\n');
        if (end < 0) {
            if (!flushAll || pending.isEmpty())
                break;
            end = pending.size();
        }
        QByteArray bytes = pending.left(end);
        pending.remove(0, std::min(end + 1, pending.size()));
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        const QString line = QString::fromLocal8Bit(bytes);
        // A line too long for one execute string goes in pieces.
        const qsizetype piece = HookMessageChars - 4;
        if (line.size() <= piece) {
            add(line);
            continue;
        }
        for (qsizetype at = 0; at < line.size(); at += piece)
            add(line.mid(at, piece));
    }
    flush();
    return ok;
}

// What the stop handler needs, set before the shell runs.
volatile sig_atomic_t g_shellGroup = 0;
char g_batchPath[4096] = {};

extern "C" void stopHook(int signal)
{
    if (g_shellGroup > 0)
        ::kill(-pid_t(g_shellGroup), SIGTERM);
    if (g_batchPath[0])
        ::unlink(g_batchPath);
    ::_exit(128 + signal);
}

void installStopHandler(const QString &batchPath)
{
    const QByteArray path = QFile::encodeName(batchPath);
    if (size_t(path.size()) < sizeof g_batchPath)
        std::memcpy(g_batchPath, path.constData(), size_t(path.size()) + 1);
    struct sigaction action = {};
    action.sa_handler = stopHook;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace

int RunHook(const QString &batchPath, const QString &service, const HookSender &sender)
{
    const HookSender send = sender ? sender : [](const QString &app, const QString &request) {
        return DdeClient::execute(app, ConsoleTopic, request);
    };
    QFile batch(batchPath);
    if (!batch.open(QIODevice::ReadOnly))
        return -1;
    const QString script = BatchScript(batch.readAll());
    batch.close();

    QProcess shell;
    shell.setProgram(QStringLiteral("/bin/sh"));
    shell.setArguments({QStringLiteral("-c"), script});
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.setStandardInputFile(QProcess::nullDevice());
    // A stop that comes while the shell starts is held back until its group
    // is known: handled earlier, it would end this hook and leave the
    // command running without anyone to report or stop it.
    sigset_t stops, previous;
    sigemptyset(&stops);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&stops, signal);
    ::pthread_sigmask(SIG_BLOCK, &stops, &previous);
    // The shell leads a process group of its own, so a stop reaches every
    // program the command started; it takes the stops as they were.
    shell.setChildProcessModifier([previous] {
        ::setpgid(0, 0);
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    });
    installStopHandler(batchPath);
    shell.start();
    if (!shell.waitForStarted()) {
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        QFile::remove(batchPath);
        return -1;
    }
    g_shellGroup = sig_atomic_t(shell.processId());
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    QByteArray pending;
    while (shell.state() != QProcess::NotRunning) {
        if (!shell.waitForReadyRead(-1))
            shell.waitForFinished(-1); // output closed early: wait for the end alone
        pending += shell.readAllStandardOutput();
        sendLines(pending, false, service, send);
    }
    pending += shell.readAllStandardOutput();
    sendLines(pending, true, service, send);
    g_shellGroup = 0;
    QFile::remove(batchPath);
    g_batchPath[0] = 0;
    return shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
}

} // namespace pellor::platform

#include "platform/console/ConsoleRunner.h"

#include "platform/dde/Dde.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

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

bool StartHook(const QString &hookProgram, const QString &batchPath, const QString &service)
{
    QProcess process;
    process.setProgram(hookProgram);
    process.setArguments({batchPath, service});
    process.setWorkingDirectory(QDir::currentPath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (process.startDetached())
        return true;
    QFile::remove(batchPath);
    return false;
}

QString BatchScript(const QByteArray &batchBytes)
{
    QString text = QString::fromLocal8Bit(batchBytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.startsWith(QLatin1Char('@')))
            line.remove(0, 1);
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

// Sends every whole line of `pending` and keeps the unfinished rest.
void sendLines(QByteArray &pending, bool flushAll, const QString &service, const HookSender &send)
{
    for (;;) {
        qsizetype end = pending.indexOf('\n');
        if (end < 0) {
            if (!flushAll || pending.isEmpty())
                return;
            end = pending.size();
        }
        QByteArray line = pending.left(end);
        pending.remove(0, std::min(end + 1, pending.size()));
        if (line.endsWith('\r'))
            line.chop(1);
        send(service, QStringLiteral("sn:") + QString::fromLocal8Bit(line));
    }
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
    shell.start();
    if (!shell.waitForStarted()) {
        QFile::remove(batchPath);
        return -1;
    }
    QByteArray pending;
    while (shell.state() != QProcess::NotRunning) {
        if (!shell.waitForReadyRead(-1))
            shell.waitForFinished(-1); // output closed early: wait for the end alone
        pending += shell.readAllStandardOutput();
        sendLines(pending, false, service, send);
    }
    pending += shell.readAllStandardOutput();
    sendLines(pending, true, service, send);
    QFile::remove(batchPath);
    return shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
}

} // namespace pellor::platform

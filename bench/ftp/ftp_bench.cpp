// Downloads and uploads a 50 MB text file through the program's FTP session
// and through curl, both in text mode against the same pyftpdlib server on
// 127.0.0.1, and prints the throughput of each and their ratio. The best of
// three runs counts for each.

#include "platform/ftp/FtpSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>

#include <signal.h>

namespace {

constexpr const char *kUser = "bench";
constexpr const char *kPassword = "bench-pass";
constexpr int kRuns = 3;

double bestSeconds(const std::function<bool()> &run)
{
    double best = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!run())
            return -1;
        best = std::min(best, clock.nsecsElapsed() / 1e9);
    }
    return best;
}

bool runCurl(const QStringList &arguments)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"), arguments);
    return curl.waitForFinished(120000) && curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/served");
    QDir().mkpath(root);

    QByteArray text;
    text.reserve(50 * 1024 * 1024 + 128);
    for (int i = 0; text.size() < 50 * 1024 * 1024; ++i)
        text += "line " + QByteArray::number(i).rightJustified(10, '0') + " of the benchmark's text file, plain ASCII.\n";
    {
        QFile file(root + QStringLiteral("/big.txt"));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return 1;
    }

    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    QProcess server;
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(QStringLiteral("/usr/bin/python3"),
                 {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(port), "-w", "-d", root, "-u",
                  kUser, "-P", kPassword});
    for (int i = 0; i < 200; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(100))
            break;
        QThread::msleep(50);
    }

    pellor::platform::FtpSession session;
    pellor::platform::FtpSite site{QStringLiteral("127.0.0.1"), port, kUser, kPassword, QStringLiteral("bench")};
    if (!session.open(site).ok()) {
        std::fprintf(stderr, "cannot log in to the local server\n");
        return 1;
    }
    const QString base = QStringLiteral("ftp://127.0.0.1:%1/").arg(port);
    const QStringList login = {"-s", "-S", "-B", "-u", QStringLiteral("%1:%2").arg(kUser, kPassword)};
    const QString local = dir.path() + QStringLiteral("/curl-down.txt");
    QFile(local).remove();
    {
        QFile upload(dir.path() + QStringLiteral("/up.txt"));
        if (!upload.open(QIODevice::WriteOnly) || upload.write(text) != text.size())
            return 1;
    }

    const double ourDown = bestSeconds([&] {
        QByteArray data;
        return session.download(QStringLiteral("big.txt"), data).ok() && data.size() == text.size();
    });
    const double curlDown = bestSeconds([&] { return runCurl(login + QStringList{base + "big.txt", "-o", local}); });
    const double ourUp = bestSeconds([&] { return session.upload(QStringLiteral("ours.txt"), text).ok(); });
    const double curlUp =
        bestSeconds([&] { return runCurl(login + QStringList{"-T", dir.path() + "/up.txt", base + "theirs.txt"}); });
    session.close();
    ::kill(pid_t(server.processId()), SIGTERM);
    server.waitForFinished(5000);

    if (ourDown < 0 || curlDown < 0 || ourUp < 0 || curlUp < 0) {
        std::fprintf(stderr, "a transfer failed\n");
        return 1;
    }
    const double mb = text.size() / (1024.0 * 1024.0);
    std::printf("file: %.1f MB\n", mb);
    std::printf("download ours: %.1f MB/s\n", mb / ourDown);
    std::printf("download curl: %.1f MB/s\n", mb / curlDown);
    std::printf("upload ours: %.1f MB/s\n", mb / ourUp);
    std::printf("upload curl: %.1f MB/s\n", mb / curlUp);
    std::printf("ratio download ours/curl: %.2f\n", curlDown / ourDown);
    std::printf("ratio upload ours/curl: %.2f\n", curlUp / ourUp);
    return (curlDown / ourDown >= 0.8 && curlUp / ourUp >= 0.8) ? 0 : 1;
}

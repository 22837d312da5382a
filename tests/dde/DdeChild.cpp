/*
 * Lets the test program play the other process of the DDE tests. A global gtest environment looks
 * for the child switch among the arguments; without it the setup returns at once and the tests run
 * as usual. With it, the words after the switch choose a mode, whose results go to standard output
 * as prefixed lines that ddeChildSaid() picks out again for the parent. The setup then ends in a
 * skip or a failure, so no test body runs.
 */
#include "tests/dde/DdeChild.h"

#include "platform/dde/Dde.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace pellor::test {

QString ddeChildFilter() { return QStringLiteral("--gtest_filter=DdePeerAllowed.*"); }
QString ddeChildSwitch() { return QStringLiteral("--dde-child"); }

QByteArrayList ddeChildSaid(const QByteArray &output)
{
    QByteArrayList said;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith(ddeChildPrefix))
            said << line.mid(qstrlen(ddeChildPrefix)).trimmed();
    }
    return said;
}

namespace {

void say(const char *text)
{
    std::fputs(ddeChildPrefix, stdout);
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    // Standard output is fully buffered on a pipe; without the flush, "held" would stay in the
    // buffer while the child waits on its input.
    std::fflush(stdout);
}

void useRuntime(const QString &folder)
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

void rawSend(const QString &path, const QString &command)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(3000)) {
        say("not-connected");
        return;
    }
    say("connected");
    const QByteArray payload = command.toUtf8();
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    socket.write(frame + payload);
    socket.waitForBytesWritten(3000);
    // Any readable byte counts as the acknowledgement, whatever its value.
    const bool acked = socket.waitForReadyRead(3000) && socket.bytesAvailable() > 0;
    say(acked ? "ack" : "no-ack");
}

// Runs before any test once QApplication exists; in child mode it does the
// child's part and then keeps the tests from running.
class ChildEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QStringList args = QCoreApplication::arguments();
        const qsizetype at = args.indexOf(ddeChildSwitch());
        if (at < 0 || at + 1 >= args.size())
            return;
        const QStringList rest = args.mid(at + 1);
        const QString mode = rest.value(0);
        bool ok = false;
        if (mode == QLatin1String("send") && rest.size() == 5) {
            useRuntime(rest[1]);
            ok = pellor::platform::DdeClient::execute(rest[2], rest[3], rest[4]);
        } else if (mode == QLatin1String("raw") && rest.size() == 3) {
            rawSend(rest[1], rest[2]);
            ok = true; // the parent judges by what was said
        } else if (mode == QLatin1String("hold") && rest.size() == 3) {
            useRuntime(rest[1]);
            say(pellor::platform::anotherInstanceRunning(rest[2]) ? "busy" : "held");
            std::string line;
            while (std::getline(std::cin, line)) {
            }
            ok = true;
        }
        // An unknown mode or a wrong number of arguments also arrives here with ok still false.
        // FAIL() returns from the method and makes RUN_ALL_TESTS() report failure.
        if (!ok)
            FAIL() << "child mode " << mode.toStdString() << " failed";
        GTEST_SKIP();
    }
};

const auto *const s_childEnvironment = ::testing::AddGlobalTestEnvironment(new ChildEnvironment);

} // namespace
} // namespace pellor::test

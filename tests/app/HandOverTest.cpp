// A real second start hands its command line to the running program.

#include "platform/dde/Dde.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString pellorProgram() { return pellor::test::binDir() + QStringLiteral("/pellor"); }

struct RunningPellor
{
    QProcess process;

    RunningPellor()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("pellor.dde.info=true;pellor.documents.info=true"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(pellorProgram(), {QStringLiteral("/nointro")});
        process.waitForStarted(10000);
    }
    ~RunningPellor()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    bool waitUntilServing()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            if (process.state() != QProcess::Running)
                return false;
            if (pellor::platform::DdeClient::serverAvailable(QStringLiteral("Pellor"), QStringLiteral("Wnd")))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    QString log()
    {
        return QString::fromUtf8(process.readAllStandardError());
    }
};

} // namespace

TEST(HandOver, SecondStartWithAFileHandsItToTheRunningProgram)
{
    RunningPellor first;
    ASSERT_TRUE(first.waitUntilServing()) << first.log().toStdString();

    const QString file = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("docs")) + QStringLiteral("/handed over.txt");
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello\n");
    text.close();

    QProcess second;
    second.start(pellorProgram(), {file});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    QString log;
    QElapsedTimer clock;
    clock.start();
    const QString opened = QStringLiteral("op: open ") + file;
    while (clock.elapsed() < 10000 && !log.contains(opened)) {
        first.process.waitForReadyRead(200);
        log += first.log();
    }
    EXPECT_TRUE(log.contains(opened)) << log.toStdString();
}

TEST(HandOver, FirstStartServesUntilItCloses)
{
    {
        RunningPellor first;
        ASSERT_TRUE(first.waitUntilServing()) << first.log().toStdString();
        EXPECT_TRUE(pellor::platform::DdeClient::execute(QStringLiteral("Pellor"), QStringLiteral("Wnd"), QStringLiteral("unknown request")));
    }
    EXPECT_FALSE(pellor::platform::DdeClient::serverAvailable(QStringLiteral("Pellor"), QStringLiteral("Wnd")));
}

TEST(StartUp, TheWebEngineIsNotMappedUntilAPageIsShown)
{
    RunningPellor running;
    ASSERT_TRUE(running.waitUntilServing()) << running.log().toStdString();
    QFile maps(QStringLiteral("/proc/%1/maps").arg(running.process.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("libQt6Widgets")) << "not the program's own map";
    EXPECT_FALSE(mapped.contains("WebEngine"));
}

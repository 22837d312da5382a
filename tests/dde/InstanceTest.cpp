#include "platform/dde/Dde.h"
#include "tests/dde/DdeChild.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

using pellor::platform::anotherInstanceRunning;
using pellor::platform::ddeRuntimeFolder;

namespace {

// Starts a child process that takes the single-instance lock of programName
// and keeps it until its standard input closes; returns what it said.
QByteArray startHolder(QProcess &child, const QString &programName)
{
    child.start(QCoreApplication::applicationFilePath(),
                {pellor::test::ddeChildFilter(), pellor::test::ddeChildSwitch(), QStringLiteral("hold"),
                 ddeRuntimeFolder(), programName});
    if (!child.waitForStarted(5000))
        return {};
    QByteArray output;
    while (pellor::test::ddeChildSaid(output).isEmpty() && child.waitForReadyRead(20000))
        output += child.readAllStandardOutput();
    return pellor::test::ddeChildSaid(output).value(0);
}

} // namespace

TEST(SingleInstance, FirstCallerHoldsTheLockForItsLifetime)
{
    EXPECT_FALSE(anotherInstanceRunning(QStringLiteral("Pellor")));
    EXPECT_FALSE(anotherInstanceRunning(QStringLiteral("Pellor"))); // still ours
    // A second process of the same program sees us.
    QProcess child;
    EXPECT_EQ(startHolder(child, QStringLiteral("Pellor")), QByteArray("busy"));
    child.closeWriteChannel();
    EXPECT_TRUE(child.waitForFinished(20000));
}

TEST(SingleInstance, SeenAcrossProcessesAndReleasedWhenTheHolderEnds)
{
    QProcess child;
    ASSERT_EQ(startHolder(child, QStringLiteral("Pellor")), QByteArray("held"));
    EXPECT_TRUE(anotherInstanceRunning(QStringLiteral("Pellor")));
    EXPECT_TRUE(anotherInstanceRunning(QStringLiteral("Pellor"))); // asking again takes nothing
    // Other programs are not affected.
    EXPECT_FALSE(anotherInstanceRunning(QStringLiteral("Zindle Pad 1.1")));

    child.closeWriteChannel();
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_FALSE(anotherInstanceRunning(QStringLiteral("Pellor")));
}

TEST(SingleInstance, LockOfAKilledProcessIsTakenOver)
{
    QProcess child;
    ASSERT_EQ(startHolder(child, QStringLiteral("Pellor")), QByteArray("held"));
    EXPECT_TRUE(anotherInstanceRunning(QStringLiteral("Pellor")));
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(anotherInstanceRunning(QStringLiteral("Pellor")));
    // And it is ours now.
    QProcess next;
    EXPECT_EQ(startHolder(next, QStringLiteral("Pellor")), QByteArray("busy"));
    next.closeWriteChannel();
    EXPECT_TRUE(next.waitForFinished(20000));
}

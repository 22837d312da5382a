// The opener: a hand-over to a running main program, the start of one when
// none answers, the retries and the one error box, and a second opener that
// only waits.

#include "Code/Opener/frmMain.h"
#include "platform/dde/Dde.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace pellor::opener;
using pellor::platform::DdeServer;

namespace {

// A desktop where nothing answers until `answerFrom` attempts were made;
// records every attempt, start and error box.
struct FakeDesktop
{
    int answerFrom = -1; // -1: never
    QStringList commands;
    QList<qint64> attemptTimes;
    QList<QPair<QString, QStringList>> starts;
    QStringList errors;
    QElapsedTimer clock;

    OpenerEnvironment environment(const QString &lockName = QStringLiteral("opener.lock"))
    {
        clock.start();
        OpenerEnvironment env;
        env.intervalMs = 20;
        env.program = QStringLiteral("/opt/fake/pellor");
        env.lockPath = QDir(pellor::test::TestEnvironment::instance()->runtimeDir()).filePath(lockName);
        env.execute = [this](const QString &app, const QString &topic, const QString &command) {
            EXPECT_EQ(app, "Pellor");
            EXPECT_EQ(topic, "Wnd");
            commands << command;
            attemptTimes << clock.elapsed();
            return answerFrom >= 0 && commands.size() >= answerFrom;
        };
        env.start = [this](const QString &program, const QStringList &args) { starts.append({program, args}); };
        env.showError = [this](const QString &text, const QString &title) {
            EXPECT_EQ(title, "Pellor");
            errors << text;
        };
        return env;
    }
};

TEST(Opener, DefaultsAreOneSecondAndTheMainProgramBesideTheOpener)
{
    const OpenerEnvironment env = OpenerEnvironment::desktop();
    EXPECT_EQ(env.intervalMs, 1000);
    EXPECT_EQ(env.program, QDir(QCoreApplication::applicationDirPath()).filePath("pellor"));
    EXPECT_EQ(env.arguments, QStringList{"/nointro"});
}

TEST(Opener, CommandLineIsPassedOnUnchanged)
{
    const struct { QStringList args; QString line; } cases[] = {
        {{"opener"}, ""},
        {{"opener", "\"/tmp/a b.txt\""}, "\"/tmp/a b.txt\""},
        {{"opener", " /tmp/x.txt "}, " /tmp/x.txt "},
        {{"opener", "/tmp/a", "b.txt"}, "/tmp/a b.txt"},
    };
    for (const auto &c : cases) {
        FakeDesktop desk;
        desk.answerFrom = 1;
        frmMain form(OpenerCommandLine(c.args), desk.environment());
        form.Form_Load();
        EXPECT_EQ(desk.commands, QStringList{"op:" + c.line});
    }
}

TEST(Opener, RunningServerGetsTheFileOnceAndTheOpenerEnds)
{
    // The real program against a real server in this process.
    DdeServer server(QStringLiteral("Pellor"), QStringLiteral("Wnd"));
    QStringList received;
    server.setExecuteHandler([&](const QString &s) { received << s; });
    ASSERT_TRUE(server.listen());

    QProcess opener;
    opener.start(pellor::test::binDir() + "/opener", {"/tmp/some file.txt"});
    ASSERT_TRUE(opener.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(opener.exitCode(), 0);
    EXPECT_EQ(received, QStringList{"op:/tmp/some file.txt"});
}

TEST(Opener, HandOverAtLoadStartsNothingAndNeedsNoTick)
{
    FakeDesktop desk;
    desk.answerFrom = 1;
    frmMain form("x.txt", desk.environment());
    QSignalSpy finished(&form, &frmMain::finished);
    form.Form_Load();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(form.retrying());
    EXPECT_TRUE(desk.starts.isEmpty());
}

TEST(Opener, NoServerStartsTheMainProgramOnceAndGivesUpAfterTenRetries)
{
    FakeDesktop desk;
    frmMain form("x.txt", desk.environment());
    QSignalSpy finished(&form, &frmMain::finished);
    form.Form_Load();
    ASSERT_EQ(desk.starts.size(), 1);
    EXPECT_EQ(desk.starts[0].first, "/opt/fake/pellor");
    EXPECT_EQ(desk.starts[0].second, QStringList{"/nointro"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 10000));

    EXPECT_EQ(desk.commands.size(), 11); // one at load, ten retries
    EXPECT_EQ(desk.errors, QStringList{frmMain::errorMessage()});
    EXPECT_EQ(desk.starts.size(), 1);
    // One retry per interval: ten of them take at least ten intervals (a
    // late tick may be followed by an early one, so gaps are not compared).
    EXPECT_GE(desk.attemptTimes.last() - desk.attemptTimes.first(), 10 * 20 * 95 / 100);
    // Nothing more happens after the end.
    QTest::qWait(100);
    EXPECT_EQ(desk.commands.size(), 11);
    EXPECT_EQ(desk.errors.size(), 1);
}

TEST(Opener, FirstSuccessfulRetryEndsWithoutAMessage)
{
    FakeDesktop desk;
    desk.answerFrom = 10; // the ninth tick
    frmMain form("x.txt", desk.environment());
    QSignalSpy finished(&form, &frmMain::finished);
    form.Form_Load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 10000));
    EXPECT_EQ(desk.commands.size(), 10);
    EXPECT_EQ(form.failedRetries(), 8);
    EXPECT_TRUE(desk.errors.isEmpty());
    EXPECT_FALSE(form.retrying());
}

TEST(Opener, SecondOpenerStartsNothingAndRetriesOnItsOwn)
{
    FakeDesktop first, second;
    frmMain a("a.txt", first.environment());
    a.Form_Load();
    frmMain b("b.txt", second.environment());
    b.Form_Load();
    EXPECT_EQ(first.starts.size(), 1);
    EXPECT_TRUE(second.starts.isEmpty());
    EXPECT_TRUE(b.retrying());

    // Once the server answers, each hands over its own file.
    first.answerFrom = second.answerFrom = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a.retrying() && !b.retrying(); }, 5000));
    EXPECT_EQ(first.commands.last(), "op:a.txt");
    EXPECT_EQ(second.commands.last(), "op:b.txt");
}

TEST(Opener, AnOpenerThatEndedLetsTheNextOneStart)
{
    FakeDesktop first, second;
    {
        frmMain a("a.txt", first.environment());
        a.Form_Load();
    }
    frmMain b("b.txt", second.environment());
    b.Form_Load();
    EXPECT_EQ(second.starts.size(), 1);
}

} // namespace

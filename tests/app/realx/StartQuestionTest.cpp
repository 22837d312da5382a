// A question asked while the program starts (the recovery of a document the
// last run left changed) comes on top of the splash with the keyboard, names
// the document, and takes the user's answer.
#include "tests/support/TestEnvironment.h"
#include "tests/support/realinput/RealInput.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using namespace pellor::test;

namespace {

QString probeProgram() { return QDir(binDir()).filePath(QStringLiteral("../tests-bin/start_probe")); }

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(StartQuestion, TheRecoveryQuestionComesOnTopOfTheSplashAndNamesTheDocument)
{
    const QString folder = TestEnvironment::instance()->makeDir(QStringLiteral("docs"));
    const QString path = folder + QStringLiteral("/kept.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("beta\n");
    }
    const QString seen = folder + QStringLiteral("/seen.txt");
    const QString questions = folder + QStringLiteral("/questions.txt");

    // A run that types into the document, autosaves it and dies.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELLOR_PROBE_OUT"), seen);
    env.insert(QStringLiteral("PELLOR_PROBE_KEYS"), QStringLiteral("abc"));
    env.insert(QStringLiteral("PELLOR_PROBE_CRASH"), QStringLiteral("1"));
    QProcess crashed;
    crashed.setProcessEnvironment(env);
    crashed.start(probeProgram(), {path});
    ASSERT_TRUE(crashed.waitForFinished(60000));
    ASSERT_TRUE(readText(seen).contains(QStringLiteral("abcbeta")));

    // The next run asks as it starts, with the splash up.
    env.remove(QStringLiteral("PELLOR_PROBE_CRASH"));
    env.insert(QStringLiteral("PELLOR_PROBE_KEYS"), QStringLiteral("Z"));
    env.insert(QStringLiteral("PELLOR_PROBE_QUESTIONS"), questions);
    QFile::remove(seen);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(probeProgram(), {QStringLiteral("/nointro")});
    ASSERT_TRUE(program.waitForStarted());

    realx::ShownWindow question;
    auto questionShown = [&] {
        for (const realx::ShownWindow &window : realx::shownWindows())
            if (window.title == QStringLiteral("Autosave Feature")) {
                question = window;
                return true;
            }
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(questionShown, 60000));
    // It settles on top: the window manager may take a moment to focus it.
    QTest::qWaitFor([&] {
        const auto shown = realx::shownWindows();
        return !shown.isEmpty() && shown.first().id == question.id && shown.first().focused;
    }, 3000);
    const QList<realx::ShownWindow> shown = realx::shownWindows();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first().title, QStringLiteral("Autosave Feature")) << "the question is under " << shown.first().title.toStdString();
    EXPECT_TRUE(shown.first().focused) << "the question does not have the keyboard";

    ASSERT_TRUE(QTest::qWaitFor([&] { return readText(questions).contains(QStringLiteral("Autosave Feature")); }, 5000));
    EXPECT_TRUE(readText(questions).contains(QDir::toNativeSeparators(path))) << readText(questions).toStdString();

    // The user answers Yes with the keyboard; the changes come back and the
    // document takes the next keys.
    realx::pressKeys(QStringLiteral("Alt+Y"));
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString after = readText(seen);
    EXPECT_TRUE(after.contains(QStringLiteral("caption=")) && after.contains(QStringLiteral("kept.txt"))) << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("abcbeta"))) << after.toStdString();
}

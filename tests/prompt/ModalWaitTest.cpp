// Acting on a modal window from a test: a check that fails inside the action
// fails the case and lets the window's call return, instead of leaving the
// case waiting on a window nobody closes.

#include "tests/support/ModalWait.h"

#include <QCoreApplication>
#include <QDialog>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A window that neither Esc nor its close box closes: only its own button does.
class StubbornDialog : public QDialog
{
public:
    void reject() override {}
};

} // namespace

TEST(ModalWaitChild, AFailedCheckInTheActionClosesTheWindow)
{
    if (qEnvironmentVariableIsEmpty("PELLOR_MODAL_WAIT_CHILD"))
        GTEST_SKIP() << "run as the child of ModalWait.AFailedCheckInTheActionFailsTheCaseInsteadOfWaiting";
    StubbornDialog dialog;
    pellor::test::whenModalShows<QDialog>([](QDialog *shown) {
        ASSERT_TRUE(shown->property("ready").toBool()) << "the check that stops the action";
        shown->accept(); // never reached
    });
    dialog.exec();
    std::printf("\nEXEC RETURNED\n");
    std::fflush(stdout);
}

TEST(ModalWait, AFailedCheckInTheActionFailsTheCaseInsteadOfWaiting)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELLOR_MODAL_WAIT_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ModalWaitChild.AFailedCheckInTheActionClosesTheWindow")});
    ASSERT_TRUE(child.waitForStarted(10000));
    const bool ended = child.waitForFinished(30000);
    if (!ended) {
        child.kill();
        child.waitForFinished(10000);
    }
    const QByteArray output = child.readAll();
    ASSERT_TRUE(ended) << "the child still waits on its window:\n" << output.constData();
    EXPECT_TRUE(output.contains("the check that stops the action")) << output.constData();
    EXPECT_TRUE(output.contains("\nEXEC RETURNED\n")) << output.constData();
    EXPECT_NE(child.exitCode(), 0) << output.constData(); // the failed check fails the child's case
}

// What a killed start leaves behind for the next one: the panes' layout.

#include "core/modReg.h"
#include "mainwindow/frmMain.h"
#include "panes/frmOutput.h"
#include "platform/panels/PanelContainer.h"
#include "platform/prompt/Prompt.h"
#include "tests/support/TestEnvironment.h"

#include <QDockWidget>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <signal.h>

// The first start is killed once its frame is on screen; the next start
// shows the assistant pane at its first-start height, not collapsed.
TEST(PaneState, AFirstStartKilledLeavesTheAssistantPaneItsHeight)
{
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("pellor.startup.info=true"));
    first.setProcessEnvironment(env);
    first.start(pellor::test::binDir() + QStringLiteral("/pellor"), {QStringLiteral("/nointro")});
    ASSERT_TRUE(first.waitForStarted(10000));
    QByteArray log;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            log += first.readAllStandardError();
            return log.contains("frame shown at") || first.state() != QProcess::Running;
        },
        60000))
        << log.toStdString();
    ASSERT_TRUE(log.contains("frame shown at")) << log.toStdString();
    ::kill(pid_t(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(10000));
    ASSERT_EQ(first.exitStatus(), QProcess::CrashExit);

    SettingsRootKey = QStringLiteral("Software\\Corvane\\Pellor");
    pellor::platform::ScriptedPrompts::installNew();
    frmMain frame;
    frame.Form_Load();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QDockWidget *pane = frame.ttMain->Panels(QStringLiteral("outpanel"))->dock();
    // Sized as at a first start: several lines of output, not the caption alone.
    const int firstStartHeight = frame.assistantPane->heightForOutputLines(8);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->height() > firstStartHeight; })) << pane->height();
    frame.close();
}

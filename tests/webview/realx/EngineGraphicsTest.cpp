// The web engine's OpenGL on a real display: a start pays nothing for it,
// and the first view of the engine sets it up and shows its page.

#include "platform/webview/WebView.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QOpenGLContext>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <signal.h>

namespace {

// The OpenGL driver and the toolkit's bridge to it, as a process maps them.
bool mapsOpenGl(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = maps.readAll();
    return all.contains("xcbglintegrations/") || all.contains("_dri.so") || all.contains("libGLX_mesa");
}

} // namespace

TEST(EngineGraphics, AStartLoadsNoOpenGlDriver)
{
    QProcess pellor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("pellor.startup.info=true"));
    pellor.setProcessEnvironment(env);
    pellor.start(pellor::test::binDir() + QStringLiteral("/pellor"), {QStringLiteral("/nointro")});
    ASSERT_TRUE(pellor.waitForStarted(10000));
    QByteArray log;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            log += pellor.readAllStandardError();
            return log.contains("frame shown at") || pellor.state() != QProcess::Running;
        },
        60000))
        << log.toStdString();
    ASSERT_TRUE(log.contains("frame shown at")) << log.toStdString();
    QTest::qWait(300); // the first paints after the frame is shown
    EXPECT_FALSE(mapsOpenGl(pellor.processId()));
    ::kill(pid_t(pellor.processId()), SIGKILL);
    pellor.waitForFinished(10000);
}

TEST(EngineGraphics, TheFirstEngineViewSharesOpenGlAndShowsItsPage)
{
    if (!pellor::test::aloneInProcess())
        return; // the process must not have made the engine's contexts before
    EXPECT_FALSE(mapsOpenGl(QCoreApplication::applicationPid()));
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);

    const QString page = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("pages")) + QStringLiteral("/a.html");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><p>Shown by the engine</p></body></html>");
    file.close();

    auto window = std::make_unique<QWidget>();
    window->resize(640, 480);
    pellor::platform::WebView *view = pellor::platform::createWebView(window.get());
    ASSERT_TRUE(pellor::platform::webEngineAvailable()) << "the web-engine component did not load";
    view->widget()->resize(640, 480);
    int loads = 0;
    bool ok = false;
    view->setLoadFinished([&](bool finished) {
        ++loads;
        ok = finished;
    });
    window->show();
    view->load(QUrl::fromLocalFile(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads > 0; }, 60000));
    EXPECT_TRUE(ok);
    ASSERT_NE(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    QString shown;
    view->toPlainText([&](const QString &text) { shown = text; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 30000));
    EXPECT_TRUE(shown.contains(QStringLiteral("Shown by the engine"))) << shown.toStdString();
}

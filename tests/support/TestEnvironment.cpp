#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace pellor::test {

namespace {
TestEnvironment *s_instance = nullptr;

void setEnv(const char *name, const QString &value)
{
    qputenv(name, QFile::encodeName(value));
}
} // namespace

TestEnvironment::TestEnvironment()
{
    s_instance = this;
    renew();
    // The real-X cases name the file where the X server fixture wrote its display.
    const QString displayFile = qEnvironmentVariable("PELLOR_TEST_X_DISPLAY_FILE");
    if (displayFile.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        QFile file(displayFile);
        const QByteArray display = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
        if (display.isEmpty()) {
            fprintf(stderr, "no X server: %s names no display (the RealX fixture did not start)\n", qPrintable(displayFile));
            std::exit(1);
        }
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QT_LOGGING_RULES", "qt.webenginecontext.info=false");
}

void TestEnvironment::renew()
{
    // A case that made a folder of its own the current one leaves it with
    // its folders; the next case starts in its new home instead.
    const bool inOldRoot = m_root && QDir::currentPath().startsWith(m_root->path());
    ++m_renewals;
    m_root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/pellor-test-XXXXXX"));
    const QString root = m_root->path();
    for (const char *sub : {"home", "data", "config", "runtime"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setEnv("HOME", home());
    setEnv("XDG_DATA_HOME", dataHome());
    setEnv("XDG_CONFIG_HOME", configHome());
    setEnv("XDG_RUNTIME_DIR", runtimeDir());
    if (inOldRoot)
        QDir::setCurrent(home());
}

TestEnvironment::~TestEnvironment()
{
    if (s_instance == this)
        s_instance = nullptr;
}

TestEnvironment *TestEnvironment::instance() { return s_instance; }

QString TestEnvironment::home() const { return m_root->path() + QStringLiteral("/home"); }
QString TestEnvironment::dataHome() const { return m_root->path() + QStringLiteral("/data"); }
QString TestEnvironment::configHome() const { return m_root->path() + QStringLiteral("/config"); }
QString TestEnvironment::runtimeDir() const { return m_root->path() + QStringLiteral("/runtime"); }

QString TestEnvironment::makeDir(const QString &name) const
{
    const QString path = home() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

bool aloneInProcess()
{
    const TestEnvironment *env = TestEnvironment::instance();
    if (!env || env->renewals() <= 1)
        return true;
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess alone;
    alone.setProcessChannelMode(QProcess::MergedChannels);
    alone.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(info->test_suite_name()),
                                                            QString::fromUtf8(info->name()))});
    const bool finished = alone.waitForFinished(100000);
    const QByteArray output = alone.readAll();
    EXPECT_TRUE(finished) << output.constData();
    EXPECT_TRUE(alone.exitStatus() == QProcess::NormalExit && alone.exitCode() == 0)
        << "run in a process of its own:\n" << output.constData();
    return false;
}

QString binDir() { return QStringLiteral(PELLOR_BIN_DIR); }
QString sourceDir() { return QStringLiteral(PELLOR_SOURCE_DIR); }

} // namespace pellor::test

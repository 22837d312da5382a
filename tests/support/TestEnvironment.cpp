#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace pellor::test {

namespace {
TestEnvironment *s_instance = nullptr;

void setEnv(const char *name, const QString &value)
{
    qputenv(name, QFile::encodeName(value));
}
} // namespace

TestEnvironment::TestEnvironment()
    : m_root(QDir::tempPath() + QStringLiteral("/pellor-test-XXXXXX"))
{
    s_instance = this;
    const QString root = m_root.path();
    for (const char *sub : {"home", "data", "config", "runtime"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setEnv("HOME", home());
    setEnv("XDG_DATA_HOME", dataHome());
    setEnv("XDG_CONFIG_HOME", configHome());
    setEnv("XDG_RUNTIME_DIR", runtimeDir());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QT_LOGGING_RULES", "qt.webenginecontext.info=false");
}

TestEnvironment::~TestEnvironment()
{
    if (s_instance == this)
        s_instance = nullptr;
}

TestEnvironment *TestEnvironment::instance() { return s_instance; }

QString TestEnvironment::home() const { return m_root.path() + QStringLiteral("/home"); }
QString TestEnvironment::dataHome() const { return m_root.path() + QStringLiteral("/data"); }
QString TestEnvironment::configHome() const { return m_root.path() + QStringLiteral("/config"); }
QString TestEnvironment::runtimeDir() const { return m_root.path() + QStringLiteral("/runtime"); }

QString TestEnvironment::makeDir(const QString &name) const
{
    const QString path = home() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

QString binDir() { return QStringLiteral(PELLOR_BIN_DIR); }
QString sourceDir() { return QStringLiteral(PELLOR_SOURCE_DIR); }

} // namespace pellor::test

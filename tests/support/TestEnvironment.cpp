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
{
    s_instance = this;
    renew();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QT_LOGGING_RULES", "qt.webenginecontext.info=false");
}

void TestEnvironment::renew()
{
    // A case that made a folder of its own the current one leaves it with
    // its folders; the next case starts in its new home instead.
    const bool inOldRoot = m_root && QDir::currentPath().startsWith(m_root->path());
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

QString binDir() { return QStringLiteral(PELLOR_BIN_DIR); }
QString sourceDir() { return QStringLiteral(PELLOR_SOURCE_DIR); }

} // namespace pellor::test

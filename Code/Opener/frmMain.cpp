#include "Code/Opener/frmMain.h"

#include "platform/dde/Dde.h"
#include "platform/filelock/FileLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>

namespace pellor::opener {

OpenerEnvironment OpenerEnvironment::desktop()
{
    OpenerEnvironment env;
    env.program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pellor"));
    const QString runtime = platform::ddeRuntimeFolder();
    if (!runtime.isEmpty())
        env.lockPath = QDir(runtime).filePath(QStringLiteral("opener-waiting.lock"));
    env.execute = [](const QString &application, const QString &topic, const QString &command) {
        return platform::DdeClient::execute(application, topic, command);
    };
    env.start = [](const QString &program, const QStringList &arguments) {
        QProcess::startDetached(program, arguments);
    };
    env.showError = [](const QString &text, const QString &title) {
        QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
    };
    return env;
}

QString OpenerCommandLine(const QStringList &arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

frmMain::frmMain(QString commandLine, OpenerEnvironment environment, QObject *parent)
    : QObject(parent), m_commandLine(std::move(commandLine)), m_env(std::move(environment))
{
    m_timer.setInterval(m_env.intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &frmMain::timMain_Timer);
}

frmMain::~frmMain() = default;

QString frmMain::errorMessage()
{
    return QStringLiteral("A Problem occurred while initializing Pellor. Make sure that Pellor.EXE is in the "
                          "proper folder, and the executable is not corrupted");
}

bool frmMain::handOver()
{
    return m_env.execute && m_env.execute(m_env.application, m_env.topic, QStringLiteral("op:") + m_commandLine);
}

void frmMain::Form_Load()
{
    m_failedRetries = 0;
    if (handOver()) {
        m_done = true;
        emit finished();
        return;
    }
    m_timer.start();

    // Only the first opener of a burst starts the main program; the lock is
    // held until this opener ends, and the kernel drops it if it dies.
    // Without a place for the lock it starts anyway: a second main program
    // hands its file to the first.
    if (!m_env.lockPath.isEmpty()) {
        m_lock = std::make_unique<platform::FileLock>(m_env.lockPath);
        if (!m_lock->tryLock(0) && m_lock->heldElsewhere())
            return;
    }
    if (m_env.start)
        m_env.start(m_env.program, m_env.arguments);
}

void frmMain::timMain_Timer()
{
    if (m_done)
        return;
    if (handOver()) {
        m_done = true;
        m_timer.stop();
        emit finished();
        return;
    }
    ++m_failedRetries;
    if (m_failedRetries != MaxFailedRetries)
        return;
    // Ticks that fall while the box is open still try; the box is tied to
    // the count of exactly ten, so it never comes twice.
    if (m_env.showError)
        m_env.showError(errorMessage(), QStringLiteral("Pellor"));
    if (!m_done) {
        m_done = true;
        m_timer.stop();
        emit finished();
    }
}

} // namespace pellor::opener

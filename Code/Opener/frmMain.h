#pragma once
// The opener's invisible window: one hand-over attempt at load, then one a
// second until the main program answers, starting it once when no other
// opener is already waiting for it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace pellor::platform {
class FileLock;
}

namespace pellor::opener {

inline constexpr int RetryIntervalMs = 1000;
inline constexpr int MaxFailedRetries = 10;

// What the window talks to; the defaults are the real desktop, tests swap in
// fakes and a short interval.
struct OpenerEnvironment
{
    QString application = QStringLiteral("Pellor");
    QString topic = QStringLiteral("Wnd");
    int intervalMs = RetryIntervalMs;
    // The main program and its arguments, started without a shell.
    QString program;
    QStringList arguments{QStringLiteral("/nointro")};
    // Lock file that marks "an opener is already waiting" for this user.
    QString lockPath;
    // One hand-over attempt; true when the server acknowledged it.
    std::function<bool(const QString &application, const QString &topic, const QString &command)> execute;
    // Starts a program; a failure is not reported (the retries show it).
    std::function<void(const QString &program, const QStringList &arguments)> start;
    // The one error box; returns when the user has closed it.
    std::function<void(const QString &text, const QString &title)> showError;

    // The real desktop: the main program beside this executable, the DDE
    // client, a detached process, a critical message box.
    static OpenerEnvironment desktop();
};

class frmMain : public QObject
{
    Q_OBJECT
public:
    frmMain(QString commandLine, OpenerEnvironment environment, QObject *parent = nullptr);
    ~frmMain() override;

    // The load step: an attempt, then either the end or the retry timer
    // (and the start of the main program when no other opener waits).
    void Form_Load();

    int failedRetries() const { return m_failedRetries; }
    bool retrying() const { return m_timer.isActive(); }

    static QString errorMessage();

signals:
    // The program may end now (after a hand-over or after the error box).
    void finished();

private:
    bool handOver();
    void timMain_Timer();

    QString m_commandLine;
    OpenerEnvironment m_env;
    QTimer m_timer;
    int m_failedRetries = 0;
    bool m_done = false;
    std::unique_ptr<platform::FileLock> m_lock;
};

// The command line as the desktop handed it over: the arguments after the
// program's name, joined by single blanks, unchanged otherwise.
QString OpenerCommandLine(const QStringList &arguments);

} // namespace pellor::opener

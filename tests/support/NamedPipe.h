#pragma once
// A named pipe that tells whether anything opened it for reading. A watcher
// keeps trying to open it for writing without waiting, which succeeds only
// while a reader holds (or waits on) the pipe; its close then ends that
// reader's wait with an empty read, so a program that wrongly reads the pipe
// goes on, and the test can say so instead of hanging.

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellor::test {

class NamedPipe
{
public:
    explicit NamedPipe(const QString &path) : m_path(path)
    {
        m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        if (m_made)
            m_watcher = std::thread([this] { watch(); });
    }
    ~NamedPipe()
    {
        m_stop = true;
        if (m_watcher.joinable())
            m_watcher.join();
        ::unlink(QFile::encodeName(m_path).constData());
    }
    NamedPipe(const NamedPipe &) = delete;
    NamedPipe &operator=(const NamedPipe &) = delete;

    bool made() const { return m_made; }
    QString path() const { return m_path; }
    bool wasOpenedForReading() const { return m_opened; }

private:
    void watch()
    {
        const QByteArray native = QFile::encodeName(m_path);
        while (!m_stop) {
            const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    QString m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_watcher;
};

} // namespace pellor::test

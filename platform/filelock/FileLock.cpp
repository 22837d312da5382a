#include "platform/filelock/FileLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pellor::platform {

FileLock::FileLock(QString path)
    : m_path(std::move(path))
{
}

FileLock::~FileLock() { unlock(); }

bool FileLock::tryLock(int waitMs)
{
    if (m_fd >= 0)
        return true;
    m_heldElsewhere = false;
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    for (int pause = 1;; pause = qMin(pause * 2, 20)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return true;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            break;
        const qint64 left = waitMs - clock.elapsed();
        if (left <= 0) {
            m_heldElsewhere = true;
            break;
        }
        QThread::msleep(qMin<qint64>(pause, left));
    }
    ::close(fd);
    return false;
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace pellor::platform

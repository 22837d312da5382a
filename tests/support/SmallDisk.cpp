#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace pellor::test {

namespace {
QString fillerOf(const QString &root) { return root + QStringLiteral("/.filler"); }
} // namespace

SmallDisk::SmallDisk(const QString &name, int kilobytes)
    : m_path(TestEnvironment::instance()->makeDir(name))
{
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
    if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, options.constData()) == 0)
        m_mounted = true;
    else
        m_whyNot = QString::fromLocal8Bit(std::strerror(errno));
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

void SmallDisk::fill(qint64 spare)
{
    const int fd = ::open(QFile::encodeName(fillerOf(m_path)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    while (::write(fd, "f", 1) > 0) {
    }
    if (spare > 0) {
        const off_t size = ::lseek(fd, 0, SEEK_END);
        // Should this fail the disk stays full: a test then sees a full disk.
        [[maybe_unused]] const int freed = ::ftruncate(fd, size > spare ? size - spare : 0);
    }
    ::close(fd);
}

void SmallDisk::free() { QFile::remove(fillerOf(m_path)); }

bool SmallDisk::setReadOnly(bool readOnly)
{
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", flags, nullptr) == 0;
}

QString SmallDisk::sparseFile(const QString &name, qint64 size, qint64 offset, const QByteArray &data) const
{
    const QString path = m_path + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(size) || !f.seek(offset) || f.write(data) != data.size())
        return {};
    return path;
}

} // namespace pellor::test

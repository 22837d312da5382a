#include "platform/savefile/SaveFile.h"

#include <QSaveFile>

#include <cerrno>
#include <utility>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace pellor::platform {

namespace {

bool failWith(QString *error, const QString &reason)
{
    if (error)
        *error = reason.isEmpty() ? QStringLiteral("The file could not be written.") : reason;
    return false;
}

} // namespace

bool WriteAllChecked(QFileDevice &file, const QByteArray &bytes, QString *error)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        // A write the disk could take only part of returns less; the next
        // one then reports why.
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return failWith(error, file.errorString());
        written += n;
    }
    // A buffered device fails only here, when the buffer goes to the disk.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return failWith(error, file.errorString());
    return true;
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString *error, FileAccess access)
{
    bool given = false;
    return WriteWholeFileInBlocks(
        path, [&](QString *) { return std::exchange(given, true) ? QByteArray() : bytes; }, error, access);
}

bool WriteWholeFileInBlocks(const QString &path, const std::function<QByteArray(QString *failure)> &nextBlock,
                            QString *error, FileAccess access)
{
    QSaveFile file(path);
    // Unbuffered, so that each write reaches the kernel, and its failure is
    // seen, before anything is renamed: the toolkit's commit does not see a
    // buffer that failed to flush and would rename a cut file over the old.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failWith(error, file.errorString());
    if (access == FileAccess::OwnerOnly && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return failWith(error, reason);
    }
    QString failure;
    for (QByteArray block = nextBlock(&failure); !block.isEmpty() || !failure.isEmpty();
         block = nextBlock(&failure)) {
        if (!failure.isEmpty()) {
            file.cancelWriting();
            return failWith(error, failure);
        }
        if (!WriteAllChecked(file, block, error)) {
            file.cancelWriting();
            return false;
        }
    }
    // Some file systems report a full disk only when the data is forced out;
    // one that cannot sync this file at all is no failure of the write.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return failWith(error, reason);
    }
    if (!file.commit())
        return failWith(error, file.errorString());
    return true;
}

} // namespace pellor::platform

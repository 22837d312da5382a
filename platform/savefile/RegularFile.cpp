/*
 * Refuses whatever is not a regular file in two looks: stat on the path before opening, then fstat
 * on the descriptor that was really opened. Both sort the mode through one helper, where an empty
 * string means acceptable, so callers test the kind for emptiness.
 */
#include "platform/savefile/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellor::platform {

namespace {

// The phrases are complete with their article, because NotARegularFileReason puts them into a
// sentence unchanged.
QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

} // namespace

QString SpecialFileKind(const QString &path)
{
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder. A path that cannot be looked
    // at gives an empty kind too; the later open then reports the reason.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return kindOf(st.st_mode);
}

QString NotARegularFileReason(const QString &kind)
{
    // This kind is already a negation; the general form would read "It is not a regular file, not
    // a file."
    if (kind == QLatin1String("not a regular file"))
        return QStringLiteral("It is not a regular file.");
    return QStringLiteral("It is ") + kind + QStringLiteral(", not a file.");
}

bool OpenRegularFileForReading(QFile &file, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QByteArray native = QFile::encodeName(file.fileName());
    // Looked at before it is opened: opening a device may act on it.
    if (const QString kind = SpecialFileKind(file.fileName()); !kind.isEmpty())
        return fail(NotARegularFileReason(kind));
    // Opened without waiting, in case a pipe took the file's place since.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    // When fstat fails, st holds nothing usable, so the file is refused under the general kind.
    if (!known || !S_ISREG(st.st_mode)) {
        const QString kind = known ? kindOf(st.st_mode) : QStringLiteral("not a regular file");
        ::close(fd);
        return fail(NotARegularFileReason(kind));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Once this succeeds the QFile closes the descriptor; until then it has to be closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
}

} // namespace pellor::platform

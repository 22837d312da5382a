#include "core/PictureFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <thread>

#include <sys/stat.h>

namespace pellor {

namespace {

QImage readImage(const QString &path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (!suffix.isEmpty()) {
        QImageReader reader(path, suffix);
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return QImage(path);
}

// What a file was when it was read: a picture read ahead is used only while
// its file still matches. Read from the file system as it is: a time in the
// local zone would consult the zone's file each time.
struct Stamp
{
    qint64 size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const Stamp &) const = default;
};

QString keyOf(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

Stamp stampOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

struct ReadAhead
{
    QImage image;
    Stamp stamp;
};

// The start's picture threads and what the read-ahead read. The read-ahead
// writes the table only before it ends, and the main thread reads it only
// after joining it. Both threads use the toolkit's image reader, so they end
// before the toolkit's own state goes, at the latest when the application
// object does: static state ends in an order of its own.
struct PictureThreads
{
    std::jthread prefetch;
    QHash<QString, ReadAhead> pictures;
    std::jthread formatLoading;
};

void joinIfRunning(std::jthread &thread)
{
    if (thread.joinable())
        thread.join();
}

PictureThreads &threads()
{
    static PictureThreads state = [] {
        qAddPostRoutine([] {
            joinIfRunning(threads().prefetch);
            joinIfRunning(threads().formatLoading);
        });
        return PictureThreads{};
    }();
    return state;
}

void finishPrefetch() { joinIfRunning(threads().prefetch); }

} // namespace

QPixmap readPictureFile(const QString &path)
{
    finishPrefetch();
    QHash<QString, ReadAhead> &pictures = threads().pictures;
    if (const auto ahead = pictures.find(keyOf(path)); ahead != pictures.end()) {
        const ReadAhead picture = *ahead;
        pictures.erase(ahead);
        if (picture.stamp == stampOf(path))
            return QPixmap::fromImage(picture.image);
    }
    const QImage image = readImage(path);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

void prefetchPictureFiles(const QStringList &paths)
{
    finishPrefetch();
    PictureThreads &state = threads();
    state.prefetch = std::jthread([paths, &state] {
        for (const QString &path : paths) {
            const Stamp stamp = stampOf(path);
            QImage image = readImage(path);
            if (!image.isNull() && stamp == stampOf(path))
                state.pictures.insert(keyOf(path), {std::move(image), stamp});
        }
    });
}

void loadImageFormatsAhead()
{
    PictureThreads &state = threads();
    if (state.formatLoading.joinable())
        return;
    state.formatLoading = std::jthread([] {
        // A reader that must find out the format of bytes no format claims
        // asks every plug-in, and the plug-ins stay loaded for the process.
        QBuffer unknown;
        unknown.setData(QByteArrayLiteral("\0\0\0\0"));
        unknown.open(QIODevice::ReadOnly);
        QImageReader reader(&unknown);
        (void)reader.format();
    });
}

} // namespace pellor

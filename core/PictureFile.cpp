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

// The thread and what it read; the thread writes the table only before it
// ends, and the main thread reads it only after joining it.
struct Prefetch
{
    std::jthread thread; // joined at exit at the latest
    QHash<QString, ReadAhead> pictures;
};

Prefetch &prefetch()
{
    static Prefetch state;
    return state;
}

// Loading the format plug-ins; joined at exit at the latest.
std::jthread &formatLoading()
{
    static std::jthread thread;
    return thread;
}

void finishPrefetch()
{
    if (prefetch().thread.joinable())
        prefetch().thread.join();
}

} // namespace

QPixmap readPictureFile(const QString &path)
{
    finishPrefetch();
    if (const auto ahead = prefetch().pictures.find(keyOf(path)); ahead != prefetch().pictures.end()) {
        const ReadAhead picture = *ahead;
        prefetch().pictures.erase(ahead);
        if (picture.stamp == stampOf(path))
            return QPixmap::fromImage(picture.image);
    }
    const QImage image = readImage(path);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

void prefetchPictureFiles(const QStringList &paths)
{
    finishPrefetch();
    Prefetch &state = prefetch();
    state.thread = std::jthread([paths, &state] {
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
    if (formatLoading().joinable())
        return;
    // Ended before the toolkit's own state goes, at the latest when the
    // application object does: static state ends in an order of its own.
    qAddPostRoutine([] {
        if (formatLoading().joinable())
            formatLoading().join();
    });
    formatLoading() = std::jthread([] {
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

#include "core/PictureFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <thread>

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
// its file still matches.
struct Stamp
{
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const Stamp &) const = default;
};

QString keyOf(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

Stamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? Stamp{info.size(), info.lastModified()} : Stamp{};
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

} // namespace pellor

#include "FileSearch.h"

#include <QFile>
#include <QMetaObject>
#include <QMutexLocker>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filequest {

namespace {

// Wildcard match of a case-folded name against a case-folded pattern.
bool wildcardMatch(const QChar *name, qsizetype nameLen, const QChar *pat, qsizetype patLen)
{
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < nameLen) {
        if (p < patLen && (pat[p] == u'?' || pat[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < patLen && pat[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < patLen && pat[p] == u'*')
        ++p;
    return p == patLen;
}

struct Named
{
    QString name;
    QString key; // case-folded, for the order
};

void sortByName(std::vector<Named> &list)
{
    std::sort(list.begin(), list.end(), [](const Named &a, const Named &b) {
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.name < b.name;
    });
}

} // namespace

std::optional<FilePattern> FilePattern::parse(const QString &text)
{
    FilePattern pattern;
    for (const QString &piece : text.split(u';')) {
        const QString part = piece.trimmed();
        if (part.isEmpty())
            continue;
        for (QChar c : part)
            if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
                return std::nullopt;
        // The file list's "*.*" lists every file, with or without a point in its name.
        if (part == QLatin1String("*.*") || part == QLatin1String("*"))
            pattern.m_everything = true;
        pattern.m_parts.append(part.toCaseFolded());
    }
    if (pattern.m_parts.isEmpty())
        return std::nullopt;
    return pattern;
}

bool FilePattern::matches(const QString &fileName) const
{
    if (m_everything)
        return true;
    const QString name = fileName.toCaseFolded();
    for (const QString &part : m_parts)
        if (wildcardMatch(name.constData(), name.size(), part.constData(), part.size()))
            return true;
    return false;
}

QString folderPrefix(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The walk itself, on the search's thread.
struct FileSearch::Walk
{
    FileSearch *owner;
    FilePattern pattern;
    std::shared_ptr<std::atomic<bool>> stop;
    std::function<void(const QString &)> enterHook;
    int unreadable = 0; // folders that could not be read

    // True when stopped on entry (the caller then lists nothing more).
    bool searchFolder(const QString &folder)
    {
        if (enterHook)
            enterHook(folder);
        if (stop->load())
            return true;
        const QString prefix = folderPrefix(folder);
        std::vector<Named> folders, files;
        errno = 0;
        DIR *dir = opendir(QFile::encodeName(folder).constData());
        if (!dir) {
            if (errno == ENOMEM)
                return true; // as if stopped: this branch is given up, the search goes on above
            // A folder the user may not read (common from "/" or a home with
            // private folders) is passed over and counted.
            ++unreadable;
            return false;
        }
        while (true) {
            errno = 0;
            const dirent *entry = readdir(dir);
            if (!entry) {
                if (errno != 0) {
                    const int failure = errno;
                    closedir(dir);
                    if (failure == ENOMEM)
                        return true;
                    ++unreadable;
                    return false;
                }
                break;
            }
            const char *raw = entry->d_name;
            if (raw[0] == '.')
                continue; // hidden, and "." and ".."
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN || type == DT_LNK) {
                struct stat info;
                const QByteArray full = QFile::encodeName(prefix) + raw;
                if (type == DT_UNKNOWN) {
                    if (::lstat(full.constData(), &info) != 0)
                        continue; // gone meanwhile
                    type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG
                         : S_ISLNK(info.st_mode)                                 ? DT_LNK
                                                                                 : DT_UNKNOWN;
                }
                // A link counts as the file it points to; a link to a folder
                // is not followed, so a cycle of links cannot trap the walk.
                if (type == DT_LNK)
                    type = ::stat(full.constData(), &info) == 0 && S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
            }
            if (type == DT_DIR) {
                const QString name = QFile::decodeName(raw);
                folders.push_back({name, name.toCaseFolded()});
            } else if (type == DT_REG) {
                const QString name = QFile::decodeName(raw);
                if (pattern.matches(name))
                    files.push_back({name, name.toCaseFolded()});
            }
        }
        closedir(dir);

        sortByName(folders);
        for (auto n = folders.size(); n > 0 && !stop->load(); --n) {
            if (searchFolder(prefix + folders[n - 1].name))
                return false;
        }

        if (files.empty())
            return false;
        sortByName(files);
        Batch batch{prefix, {}};
        batch.names.reserve(qsizetype(files.size()));
        for (Named &file : files)
            batch.names.append(std::move(file.name));
        owner->deliver(std::move(batch));
        return false;
    }
};

FileSearch::FileSearch(QObject *parent)
    : QObject(parent)
{
}

FileSearch::~FileSearch()
{
    stop();
    wait();
}

void FileSearch::start(const QString &folder, const FilePattern &pattern)
{
    if (m_running)
        return;
    wait(); // the thread of the last search has ended; join it
    {
        QMutexLocker lock(&m_mutex);
        m_pending.clear();
    }
    m_running = true;
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_thread = std::thread([this, folder, pattern, stopFlag = m_stop] {
        Walk walk{this, pattern, stopFlag, m_enterHook};
        walk.searchFolder(folder);
        const int unreadable = walk.unreadable;
        QMetaObject::invokeMethod(
            this,
            [this, unreadable] {
                m_running = false;
                emit finished(unreadable);
            },
            Qt::QueuedConnection);
    });
}

void FileSearch::stop()
{
    if (m_stop)
        m_stop->store(true);
}

void FileSearch::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

QList<FileSearch::Batch> FileSearch::takeFound()
{
    QMutexLocker lock(&m_mutex);
    return std::exchange(m_pending, {});
}

void FileSearch::deliver(Batch batch)
{
    bool wasEmpty;
    {
        QMutexLocker lock(&m_mutex);
        wasEmpty = m_pending.isEmpty();
        m_pending.append(std::move(batch));
    }
    // One notice per run of batches: the window takes them all at once.
    if (wasEmpty)
        QMetaObject::invokeMethod(this, &FileSearch::found, Qt::QueuedConnection);
}

} // namespace filequest

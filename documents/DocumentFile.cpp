#include "documents/DocumentFile.h"

#include "platform/paths/AppPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QThreadPool>

using pellor::platform::AppPaths;
using pellor::platform::TextEncoding;

namespace pellor::documents {

namespace {

QString shortHash(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// One folder name standing for an arbitrary text (an account, a remote
// folder): readable where it can be, unique by its hash, never "." or "..".
QString safeFolderName(const QString &text)
{
    QString readable;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            readable += c;
        else if (!readable.endsWith(u'_'))
            readable += u'_';
        if (readable.size() >= 40)
            break;
    }
    return readable + u'-' + shortHash(text);
}

struct OwnList
{
    QMutex mutex;
    QString loadedFrom; // the list file read, so a new data root reads its own
    QSet<QString> paths;
};

OwnList &ownList()
{
    static OwnList list;
    return list;
}

void loadLocked(OwnList &list)
{
    const QString listFile = OwnFiles::listFile();
    if (list.loadedFrom == listFile)
        return;
    list.loadedFrom = listFile;
    list.paths.clear();
    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly))
        return; // no list yet: nothing beside a user's file is ours
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (!line.isEmpty())
            list.paths.insert(QString::fromUtf8(line));
}

void saveLocked(const OwnList &list)
{
    QByteArray bytes;
    for (const QString &path : list.paths)
        bytes += path.toUtf8() + '\n';
    QDir().mkpath(QFileInfo(OwnFiles::listFile()).absolutePath());
    WriteWholeFile(OwnFiles::listFile(), bytes); // an unwritable list only costs the crash offer
}

bool insideAutosaveFolder(const QString &path)
{
    const QString folder = QDir::cleanPath(AppPaths::autosaveFolder()) + u'/';
    return QDir::cleanPath(path).startsWith(folder);
}

} // namespace

QString UntitledAutosaveName(const QString &caption)
{
    QString name = caption;
    name.remove(u'>');
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = u'_' + name;
    return name + QStringLiteral(".auto");
}

QString AutosavePath(const QString &filename, const QString &caption, bool untitled)
{
    if (untitled || filename.isEmpty())
        return AppPaths::autosaveFolder() + u'/' + UntitledAutosaveName(caption);
    const QString beside = filename + QStringLiteral(".auto");
    if (QFileInfo::exists(beside) && !OwnFiles::isOwn(beside))
        return AppPaths::autosaveFolder() + QStringLiteral("/files/") + shortHash(filename) + QStringLiteral(".auto");
    return beside;
}

QString DesignCopyPath(const QString &filename) { return filename + QStringLiteral(".tmp"); }

bool IsPlainBaseName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return false;
    return true;
}

std::optional<QString> FtpLocalPath(const QString &account, const QString &remoteDir, const QString &remoteName)
{
    if (!IsPlainBaseName(remoteName))
        return std::nullopt;
    return AppPaths::tempFolder() + QStringLiteral("/ftp/") + safeFolderName(account) + u'/'
        + safeFolderName(remoteDir) + u'/' + remoteName;
}

DiskStamp DiskStamp::of(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// --- OwnFiles ---

QString OwnFiles::listFile() { return AppPaths::autosaveFolder() + QStringLiteral("/own-files.lst"); }

bool OwnFiles::isOwn(const QString &path)
{
    if (insideAutosaveFolder(path))
        return true;
    OwnList &list = ownList();
    QMutexLocker lock(&list.mutex);
    loadLocked(list);
    return list.paths.contains(QDir::cleanPath(path));
}

void OwnFiles::record(const QString &path)
{
    if (insideAutosaveFolder(path))
        return;
    OwnList &list = ownList();
    QMutexLocker lock(&list.mutex);
    loadLocked(list);
    const QString clean = QDir::cleanPath(path);
    if (list.paths.contains(clean))
        return;
    list.paths.insert(clean);
    saveLocked(list);
}

void OwnFiles::forget(const QString &path)
{
    OwnList &list = ownList();
    QMutexLocker lock(&list.mutex);
    loadLocked(list);
    if (list.paths.remove(QDir::cleanPath(path)))
        saveLocked(list);
}

bool OwnFiles::removeOwn(const QString &path)
{
    if (path.isEmpty())
        return true;
    if (!isOwn(path))
        return true; // a user's file of that name is not ours to delete
    const bool gone = QFile::remove(path) || !QFileInfo::exists(path);
    if (gone)
        forget(path);
    return gone;
}

void OwnFiles::reload()
{
    OwnList &list = ownList();
    QMutexLocker lock(&list.mutex);
    list.loadedFrom.clear();
}

// --- AutosaveWriter ---

AutosaveWriter::AutosaveWriter(Finished finished) : m_finished(std::move(finished)) {}

AutosaveWriter::~AutosaveWriter() { waitForDone(); }

void AutosaveWriter::submit(const QString &path, QByteArray utf8, TextEncoding encoding)
{
    QMutexLocker lock(&m_mutex);
    m_waiting = Job{path, std::move(utf8), encoding};
    if (m_running)
        return; // the running worker picks the newest job up when it is done
    m_running = true;
    QThreadPool::globalInstance()->start([this] { runJobs(); });
}

void AutosaveWriter::runJobs()
{
    for (;;) {
        Job job;
        {
            QMutexLocker lock(&m_mutex);
            if (!m_waiting) {
                m_running = false;
                m_idle.wakeAll();
                return;
            }
            job = std::move(*m_waiting);
            m_waiting.reset();
        }
        const QByteArray bytes = EncodeForWrite(job.utf8, job.encoding);
        QDir().mkpath(QFileInfo(job.path).absolutePath());
        QString error;
        const bool ok = WriteWholeFile(job.path, bytes, &error);
        if (m_finished)
            m_finished(ok, error);
        QMutexLocker lock(&m_mutex);
        m_lastOk = ok;
    }
}

void AutosaveWriter::cancelAndWait()
{
    QMutexLocker lock(&m_mutex);
    m_waiting.reset();
    while (m_running)
        m_idle.wait(&m_mutex);
}

void AutosaveWriter::waitForDone()
{
    QMutexLocker lock(&m_mutex);
    while (m_running)
        m_idle.wait(&m_mutex);
}

bool AutosaveWriter::lastWriteOk() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastOk;
}

} // namespace pellor::documents

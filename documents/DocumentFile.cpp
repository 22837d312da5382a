#include "documents/DocumentFile.h"

#include "platform/filelock/FileLock.h"
#include "platform/paths/AppPaths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QThreadPool>

#include <map>
#include <memory>
#include <unistd.h>

using pellor::platform::AppPaths;
using pellor::platform::TextEncoding;
using pellor::platform::TextPieces;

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
    // The list file as last read: its path (a new data root reads its own)
    // and its stamp (another program running at once may have written it).
    QString loadedFrom;
    DiskStamp seen;
    QHash<QString, OwnEntry> entries; // by copy
};

OwnList &ownList()
{
    static OwnList list;
    return list;
}

// Fields are percent-encoded, so no file name can break a line apart. A line
// without a tab was written before documents and sessions were kept: its
// copy sits beside the document it holds.
OwnEntry parseLine(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() < 3) {
        OwnEntry entry{QString::fromUtf8(line), QString(), QString()};
        if (entry.copy.endsWith(QLatin1String(".auto")))
            entry.document = entry.copy.chopped(5);
        return entry;
    }
    const auto field = [&](int n) { return QString::fromUtf8(QByteArray::fromPercentEncoding(fields[n])); };
    return {field(0), field(1), field(2)};
}

// Reads the list again when the file changed since.
void loadLocked(OwnList &list)
{
    const QString listFile = OwnFiles::listFile();
    const DiskStamp now = DiskStamp::of(listFile);
    if (list.loadedFrom == listFile && now == list.seen)
        return;
    list.loadedFrom = listFile;
    list.seen = now;
    list.entries.clear();
    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly))
        return; // no list yet: nothing beside a user's file is ours
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        const OwnEntry entry = parseLine(line);
        list.entries.insert(entry.copy, entry);
    }
}

// Changes the list as it is on disk now, under the list's own lock, so two
// programs recording at once both keep their entries.
template <typename Change>
void changeLocked(OwnList &list, Change change)
{
    AppPaths::makeFolder(QFileInfo(OwnFiles::listFile()).absolutePath());
    pellor::platform::FileLock lock(OwnFiles::listFile() + QStringLiteral(".lock"));
    lock.tryLock(2000); // unlocked, the change is still made: losing it costs more than a race
    list.loadedFrom.clear();
    loadLocked(list);
    if (!change(list.entries))
        return;
    QByteArray bytes;
    for (const OwnEntry &entry : std::as_const(list.entries)) {
        for (const QString *field : {&entry.copy, &entry.document, &entry.session})
            bytes += field->toUtf8().toPercentEncoding("/ ()") + '\t';
        bytes.chop(1);
        bytes += '\n';
    }
    // An unwritable list only costs the crash offer.
    if (WriteOwnFile(OwnFiles::listFile(), bytes))
        list.seen = DiskStamp::of(OwnFiles::listFile());
}

bool folderWritable(const QString &file)
{
    // The kernel's answer, which knows read-only mounts (root may write any
    // folder by its permissions, but not those).
    return ::access(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), W_OK) == 0;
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

namespace {
// A side file hidden beside a document: a leading dot, as Linux hides files.
QString hiddenBeside(const QString &filename, QLatin1String suffix)
{
    const QFileInfo info(filename);
    return info.path() + QStringLiteral("/.") + info.fileName() + suffix;
}
} // namespace

QString AutosavePath(const QString &filename, const QString &caption, bool untitled)
{
    if (untitled || filename.isEmpty())
        return AutosaveSession::folder() + u'/' + UntitledAutosaveName(caption);
    const QString beside = hiddenBeside(filename, QLatin1String(".auto"));
    if (!folderWritable(filename) || (QFileInfo::exists(beside) && !OwnFiles::isOwn(beside)))
        return FallbackAutosavePath(filename);
    return beside;
}

QString FallbackAutosavePath(const QString &filename)
{
    return AppPaths::autosaveFolder() + QStringLiteral("/files/") + shortHash(filename) + QStringLiteral(".auto");
}

QString LegacyAutosavePath(const QString &filename) { return filename + QStringLiteral(".auto"); }

QString DesignCopyPath(const QString &filename) { return hiddenBeside(filename, QLatin1String(".tmp")); }

QString LegacyDesignCopyPath(const QString &filename) { return filename + QStringLiteral(".tmp"); }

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

bool WriteOwnFile(const QString &path, const QByteArray &bytes, QString *error)
{
    AppPaths::makeFolder(QFileInfo(path).absolutePath()); // a failure shows as the write's
    const bool mine = AppPaths::isPrivatePath(path);
    return WriteWholeFile(path, bytes, error,
                          mine ? pellor::platform::FileAccess::OwnerOnly : pellor::platform::FileAccess::AsBefore);
}

bool WriteOwnFile(const QString &path, const TextPieces &text, TextEncoding &encoding, QString *error)
{
    AppPaths::makeFolder(QFileInfo(path).absolutePath());
    const bool mine = AppPaths::isPrivatePath(path);
    return pellor::platform::WriteTextPieces(path, text, encoding, error,
                                             mine ? pellor::platform::FileAccess::OwnerOnly
                                                  : pellor::platform::FileAccess::AsBefore);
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
    return list.entries.contains(QDir::cleanPath(path));
}

void OwnFiles::record(const QString &path, const QString &document)
{
    const OwnEntry entry{QDir::cleanPath(path), document.isEmpty() ? QString() : QDir::cleanPath(document),
                         AutosaveSession::id()};
    // A copy in the autosave folder needs no entry unless it holds a file
    // document: the recovery at start must know which file it belongs to.
    if (entry.document.isEmpty() && insideAutosaveFolder(path))
        return;
    OwnList &list = ownList();
    QMutexLocker lock(&list.mutex);
    loadLocked(list);
    const auto known = list.entries.constFind(entry.copy);
    if (known != list.entries.cend() && known->document == entry.document && known->session == entry.session)
        return;
    changeLocked(list, [&entry](QHash<QString, OwnEntry> &entries) {
        entries.insert(entry.copy, entry);
        return true;
    });
}

namespace {
OwnEntry ownEntry(const QString &path)
{
    OwnList &list = ownList();
    QMutexLocker lock(&list.mutex);
    loadLocked(list);
    return list.entries.value(QDir::cleanPath(path));
}
} // namespace

QList<OwnEntry> OwnFiles::entries()
{
    OwnList &list = ownList();
    QMutexLocker lock(&list.mutex);
    loadLocked(list);
    return list.entries.values();
}

std::optional<QString> OwnFiles::recoverableCopyOf(const QString &document)
{
    const QString clean = QDir::cleanPath(document);
    std::optional<QString> newest;
    qint64 newestTime = 0;
    for (const OwnEntry &entry : entries()) {
        if (entry.document != clean || !QFileInfo::exists(entry.copy))
            continue;
        if (entry.session != AutosaveSession::id() && AutosaveSession::isLive(entry.session))
            continue; // another running program is writing it
        const qint64 time = DiskStamp::of(entry.copy).modified;
        if (!newest || time > newestTime) {
            newest = entry.copy;
            newestTime = time;
        }
    }
    return newest;
}

void OwnFiles::forget(const QString &path)
{
    OwnList &list = ownList();
    QMutexLocker lock(&list.mutex);
    const QString clean = QDir::cleanPath(path);
    loadLocked(list);
    if (!list.entries.contains(clean))
        return;
    changeLocked(list, [&clean](QHash<QString, OwnEntry> &entries) { return entries.remove(clean) > 0; });
}

bool OwnFiles::removeOwn(const QString &path)
{
    if (path.isEmpty())
        return true;
    if (!isOwn(path))
        return true; // a user's file of that name is not ours to delete
    const OwnEntry entry = ownEntry(path);
    if (entry.session != AutosaveSession::id() && AutosaveSession::isLive(entry.session))
        return true; // another running program's copy: it cleans up after itself
    const bool gone = QFile::remove(path) || !QFileInfo::exists(path);
    if (gone)
        forget(path);
    return gone;
}

void OwnFiles::removeStaleDesignCopies()
{
    for (const OwnEntry &entry : entries()) {
        // Design copies are the entries without a document; removeOwn spares
        // those of a program still running.
        if (entry.document.isEmpty() && entry.session != AutosaveSession::id() && !insideAutosaveFolder(entry.copy))
            removeOwn(entry.copy);
    }
}

void OwnFiles::reload()
{
    OwnList &list = ownList();
    QMutexLocker lock(&list.mutex);
    list.loadedFrom.clear();
}

// --- AutosaveSession ---

namespace {

struct Session
{
    QString folder; // the autosave folder it lives in
    QString id;
    std::unique_ptr<pellor::platform::FileLock> lock;
    std::map<QString, std::unique_ptr<pellor::platform::FileLock>> adopted;
};

Session &session()
{
    static Session current;
    return current;
}

QString lockFileOf(const QString &id) { return AppPaths::autosaveFolder() + u'/' + id + QStringLiteral(".lock"); }

} // namespace

QString AutosaveSession::id()
{
    Session &current = session();
    if (current.folder != AppPaths::autosaveFolder())
        AutosaveSession::renew(); // a new data root (tests) gets a session of its own
    if (current.id.isEmpty()) {
        current.folder = AppPaths::autosaveFolder();
        current.id = QStringLiteral("session-%1-%2")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        AppPaths::makeFolder(AppPaths::autosaveFolder());
        current.lock = std::make_unique<pellor::platform::FileLock>(lockFileOf(current.id));
        // Unlocked (a folder that cannot be written), the session's copies
        // cannot be written either: nothing is lost by going on.
        current.lock->tryLock();
    }
    return current.id;
}

QString AutosaveSession::folder() { return AppPaths::autosaveFolder() + u'/' + id(); }

bool AutosaveSession::isLive(const QString &id)
{
    if (id.isEmpty())
        return false;
    if (id == session().id)
        return true;
    if (session().adopted.count(id))
        return false;
    if (!QFileInfo::exists(lockFileOf(id)))
        return false; // a session takes its lock before it writes anything
    pellor::platform::FileLock probe(lockFileOf(id));
    if (probe.tryLock())
        return false;
    return probe.heldElsewhere();
}

bool AutosaveSession::adopt(const QString &id)
{
    Session &current = session();
    if (id.isEmpty() || id == current.id)
        return false;
    if (current.adopted.count(id))
        return true;
    auto lock = std::make_unique<pellor::platform::FileLock>(lockFileOf(id));
    if (!lock->tryLock())
        return false; // its program runs (or its lock file cannot be made: left alone)
    current.adopted.emplace(id, std::move(lock));
    return true;
}

void AutosaveSession::releaseAdopted()
{
    for (const auto &[id, lock] : session().adopted) {
        QDir(AppPaths::autosaveFolder()).rmdir(id);
        QFile::remove(lock->path());
    }
    session().adopted.clear();
}

void AutosaveSession::renew()
{
    Session &current = session();
    current.adopted.clear();
    current.lock.reset();
    current.id.clear();
    current.folder.clear();
}

// --- AutosaveWriter ---

AutosaveWriter::AutosaveWriter(Finished finished) : m_finished(std::move(finished)) {}

AutosaveWriter::~AutosaveWriter() { waitForDone(); }

void AutosaveWriter::submit(const Target &target, TextPieces text, TextEncoding encoding)
{
    QMutexLocker lock(&m_mutex);
    m_waiting = Job{target, std::move(text), encoding};
    if (m_running)
        return; // the running worker picks the newest job up when it is done
    m_running = true;
    QThreadPool::globalInstance()->start([this] { runJobs(); });
}

namespace {

bool writeCopy(const QString &path, const AutosaveWriter::Target &target, const TextPieces &text, TextEncoding encoding,
               QString *error)
{
    // Recorded before the file exists, so a crash mid-write still finds it ours.
    OwnFiles::record(path, target.untitled ? QString() : target.filename);
    return WriteOwnFile(path, text, encoding, error);
}

} // namespace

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
        const Target &target = job.target;
        QString path = AutosavePath(target.filename, target.caption, target.untitled);
        QString error;
        bool ok = writeCopy(path, target, job.text, job.encoding, &error);
        if (!ok && !target.untitled) {
            // The file's own disk has no room (or fails): the program's own
            // folder keeps the text, and the next start offers it back.
            const QString fallback = FallbackAutosavePath(target.filename);
            if (fallback != path && writeCopy(fallback, target, job.text, job.encoding, nullptr)) {
                ok = true;
                path = fallback;
            }
        }
        if (ok && !target.untitled) {
            // The document's copies elsewhere hold older text.
            for (const QString &older : {AutosavePath(target.filename, target.caption, false),
                                         FallbackAutosavePath(target.filename), LegacyAutosavePath(target.filename)})
                if (older != path)
                    OwnFiles::removeOwn(older);
        }
        job.text = {}; // the editor's thread may fill the buffer again
        if (m_finished)
            m_finished(ok, error, ok ? path : QString());
        QMutexLocker lock(&m_mutex);
        m_lastOk = ok;
        if (ok)
            m_lastWritten = path;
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

bool AutosaveWriter::busy() const
{
    QMutexLocker lock(&m_mutex);
    return m_running;
}

bool AutosaveWriter::lastWriteOk() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastOk;
}

QString AutosaveWriter::lastWritten() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastWritten;
}

} // namespace pellor::documents

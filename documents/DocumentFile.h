#pragma once
// A document's bytes, apart from any window: where its autosave copy, design
// copy and FTP download live, how its text is encoded and written, and which
// of those side files this program wrote itself.
//
// Decoding stays with the editor control (it reads a file once and remembers
// its encoding and line ends); this file encodes with the same rules
// (TextEncoding) for copies written outside the editor, such as autosaves
// written on a worker thread.
//
// Failure styles: path rules never fail; FtpLocalPath returns nullopt for a
// remote name that is not a plain base name; writes return false with the
// reason and leave an existing file as it was.

#include "platform/editor/TextEncoding.h"
#include "platform/savefile/SaveFile.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <optional>

namespace pellor::documents {

// --- path rules ---

// Autosave copy of a document: Filename + ".auto" beside a file; for an
// untitled document the caption without ">" (and without anything that
// cannot stand in a file name) + ".auto" in the program's autosave folder.
// A file document whose ".auto" name is taken by a file this program did not
// write gets a copy in the autosave folder's "files" subfolder instead, so
// the user's file is never overwritten.
QString AutosavePath(const QString &filename, const QString &caption, bool untitled);
// The name an untitled caption gives inside the autosave folder.
QString UntitledAutosaveName(const QString &caption);
// The design view's copy of a document.
QString DesignCopyPath(const QString &filename);

// A name from an FTP server is used locally only when it is a plain base
// name: not empty, not "." or "..", no "/" or "\", no control characters.
bool IsPlainBaseName(const QString &name);
// The local copy of a remote file: temp/ftp/<account>/<remote folder>/<name>,
// the account and folder each turned into one safe folder name, so two
// accounts' files of one name never collide. nullopt for an unsafe name.
std::optional<QString> FtpLocalPath(const QString &account, const QString &remoteDir, const QString &remoteName);

// --- encoding and writing ---

// The editor's own: documents write as the editor saves.
using pellor::platform::EncodeForWrite;
using pellor::platform::WriteWholeFile;

// --- the file as last seen ---
// What a file looked like when the document last read or wrote it, so a save
// can tell that another program has changed it since.
struct DiskStamp
{
    qint64 size = -1;   // -1: no such file
    qint64 modified = 0; // milliseconds since the epoch
    static DiskStamp of(const QString &path);
    bool operator==(const DiskStamp &) const = default;
};

// --- side files this program wrote ---
// Autosave and design copies beside a user's files are recorded in a list in
// the autosave folder, which survives a crash; only files on that list (or
// inside the program's own autosave folder) are ever offered back or deleted.
class OwnFiles
{
public:
    static bool isOwn(const QString &path);
    static void record(const QString &path);
    static void forget(const QString &path);
    // Deletes the file when it is this program's; forgets it either way.
    // True when the file is gone afterwards (or was never ours to delete).
    static bool removeOwn(const QString &path);
    // The list's file (tests).
    static QString listFile();
    // Drops the in-memory copy, so the next call reads the list again.
    static void reload();
};

// --- autosave writer ---
// Writes a document's autosave copy on a worker thread, one write at a time;
// a write asked for while one runs replaces any still waiting, so the newest
// text always lands last. The editor's thread only copies the bytes. A write
// that fails leaves the previous copy as it was.
class AutosaveWriter
{
public:
    // Told on the worker thread after each write: whether it landed, and why not.
    using Finished = std::function<void(bool ok, const QString &error)>;
    explicit AutosaveWriter(Finished finished = {});
    ~AutosaveWriter(); // waits for the write in progress
    AutosaveWriter(const AutosaveWriter &) = delete;
    AutosaveWriter &operator=(const AutosaveWriter &) = delete;

    void submit(const QString &path, QByteArray utf8, pellor::platform::TextEncoding encoding);
    // Drops a waiting write and waits for the running one (before the copy is
    // deleted, so a late write cannot bring it back).
    void cancelAndWait();
    // Waits until nothing is waiting or running.
    void waitForDone();
    // Result of the last finished write.
    bool lastWriteOk() const;

private:
    struct Job
    {
        QString path;
        QByteArray utf8;
        pellor::platform::TextEncoding encoding;
    };
    void runJobs();

    const Finished m_finished;

    mutable QMutex m_mutex;
    QWaitCondition m_idle;
    std::optional<Job> m_waiting;
    bool m_running = false;
    bool m_lastOk = true;
};

} // namespace pellor::documents

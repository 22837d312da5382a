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
#include "platform/editor/TextPieces.h"
#include "platform/savefile/SaveFile.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <optional>

namespace pellor::documents {

// --- path rules ---

// Autosave copy of a document: hidden beside a file (".name.auto" in the
// file's folder); for an untitled document the caption without ">" (and without anything that
// cannot stand in a file name) + ".auto" in this session's folder inside the
// program's autosave folder (two programs running at once each have their
// own "New Document 1"). A file document whose folder cannot be written, or
// whose copy name is taken by a file this program did not write, gets its
// copy in the autosave folder instead (FallbackAutosavePath), so the text is
// kept and the user's file is never overwritten.
QString AutosavePath(const QString &filename, const QString &caption, bool untitled);
// A file document's copy in the program's own autosave folder: where it goes
// when it cannot go beside the file (a read-only folder, a full disk).
QString FallbackAutosavePath(const QString &filename);
// The names older runs wrote beside a file ("name.auto", "name.tmp"): still
// offered back and cleaned up, never written.
QString LegacyAutosavePath(const QString &filename);
QString LegacyDesignCopyPath(const QString &filename);
// The name an untitled caption gives inside the autosave folder.
QString UntitledAutosaveName(const QString &caption);
// The design view's copy of a document, hidden beside it (".name.tmp").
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
// Writes a file of the program's own (an autosave copy, an FTP download, the
// list of own files), making its folder first; inside the program's temp
// folder both are the user's alone.
bool WriteOwnFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// The same for a document's text in `encoding` (WriteTextPieces).
bool WriteOwnFile(const QString &path, const pellor::platform::TextPieces &text,
                  pellor::platform::TextEncoding &encoding, QString *error = nullptr);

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

// --- autosave sessions ---
// Each running program is one autosave session: it holds a kernel lock on a
// file named after the session in the autosave folder for as long as it runs
// (the kernel lets go when it dies), and keeps its untitled copies in a
// folder of the same name. Only copies of a session whose lock can be taken,
// a program that is gone, are ever recovered: two programs sharing one data
// folder (two logins of one user) never take each other's live copies.
class AutosaveSession
{
public:
    // This program's session, taken on first use.
    static QString id();
    // Its folder of untitled copies.
    static QString folder();
    // True when a running program holds that session (this one's included;
    // not one this program adopted).
    static bool isLive(const QString &id);
    // Takes over a session whose program is gone: its lock is held until
    // releaseAdopted, so no other start takes its copies too. False while
    // its program runs; true for one adopted already.
    static bool adopt(const QString &id);
    // Lets go of the adopted sessions, removing their lock files and
    // their folders when empty.
    static void releaseAdopted();
    // Lets go of this session and takes a new one, as the next run does
    // (tests that restart the program inside one process).
    static void renew();
};

// --- side files this program wrote ---
// Autosave and design copies beside a user's files, and autosave copies of
// file documents kept in the autosave folder, are recorded in a list in the
// autosave folder, which survives a crash: the copy, the document it holds
// and the session that wrote it. Only files on that list (or inside the
// program's own autosave folder) are ever offered back or deleted. Programs
// running at once share the list: each change is made under a file lock on
// the list as it is on disk.
struct OwnEntry
{
    QString copy;
    QString document; // "" for a design copy
    QString session;  // "" when written before sessions were kept
};

class OwnFiles
{
public:
    static bool isOwn(const QString &path);
    // Records a side file of a document as this session's.
    static void record(const QString &path, const QString &document = QString());
    static QList<OwnEntry> entries();
    // The newest autosave copy of a document that no other running program
    // holds (one of this program counts); nullopt when there is none.
    static std::optional<QString> recoverableCopyOf(const QString &document);
    static void forget(const QString &path);
    // Deletes the file when it is this program's; forgets it either way.
    // True when the file is gone afterwards (or was never ours to delete).
    static bool removeOwn(const QString &path);
    // Deletes the design copies that programs no longer running left behind
    // (a design copy is only needed while its document's design view is).
    static void removeStaleDesignCopies();
    // The list's file (tests).
    static QString listFile();
    // Drops the in-memory copy, so the next call reads the list again.
    static void reload();
};

// --- autosave writer ---
// Writes a document's autosave copy on a worker thread, one write at a time;
// a write asked for while one runs replaces any still waiting, so the newest
// text always lands last. The editor's thread only hands over the text
// (copied a slice at a time, CodeEditor::copyTextInSlices): where the copy
// goes, the list of the program's own files, any change of encoding and the
// write itself all happen on the worker. A file document's copy that cannot
// be written beside the file (a full disk) goes to the program's own
// autosave folder instead; once a copy lands, the document's older copies
// elsewhere are removed. A write that fails everywhere leaves the previous
// copy as it was.
class AutosaveWriter
{
public:
    // Which document the copy is of.
    struct Target
    {
        QString filename; // "" for an untitled document
        QString caption;
        bool untitled = false;
        bool operator==(const Target &) const = default;
    };
    // Told on the worker thread after each write: whether it landed, where,
    // and why not.
    using Finished = std::function<void(bool ok, const QString &error, const QString &written)>;
    explicit AutosaveWriter(Finished finished = {});
    ~AutosaveWriter(); // waits for the write in progress
    AutosaveWriter(const AutosaveWriter &) = delete;
    AutosaveWriter &operator=(const AutosaveWriter &) = delete;

    void submit(const Target &target, pellor::platform::TextPieces text, pellor::platform::TextEncoding encoding);
    void submit(const Target &target, const QByteArray &utf8, pellor::platform::TextEncoding encoding)
    {
        submit(target, pellor::platform::TextPieces::whole(utf8), encoding);
    }
    // Drops a waiting write and waits for the running one (before the copy is
    // deleted, so a late write cannot bring it back).
    void cancelAndWait();
    // Waits until nothing is waiting or running.
    void waitForDone();
    // Whether a write is waiting or running.
    bool busy() const;
    // Result of the last finished write.
    bool lastWriteOk() const;
    // Where the last write that landed put the copy ("" before any).
    QString lastWritten() const;

private:
    struct Job
    {
        Target target;
        pellor::platform::TextPieces text;
        pellor::platform::TextEncoding encoding;
    };
    void runJobs();

    const Finished m_finished;

    mutable QMutex m_mutex;
    QWaitCondition m_idle;
    std::optional<Job> m_waiting;
    bool m_running = false;
    bool m_lastOk = true;
    QString m_lastWritten;
};

} // namespace pellor::documents

#pragma once
// Filequest's search: the patterns of its criteria box, and the walk of a
// folder tree on a thread of its own, so that the window stays responsive
// and Stop takes effect at once.
//
// The walk visits a folder's sub-folders from the last in name order to the
// first, each one whole, and lists the folder's own matching files after
// them, in name order (names compared without regard to case). A stop is
// noticed on entry to the next folder: that folder and its parent add
// nothing more, and every folder above them still lists its own files on
// the way back but enters no further sub-folder. A folder that cannot be
// read adds nothing and the walk goes on past it. Hidden files and folders
// (names starting with ".") and files that are not regular files take no
// part; links to folders are not followed, so a tree with a link cycle ends.

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace filequest {

// One or more wildcard patterns separated by ";" ("*" any run, "?" any one
// character), compared without regard to case; "*.*" stands for every file.
class FilePattern
{
public:
    // The pattern of the text; nothing when it is refused: blank, or a piece
    // holding a folder separator or a control character.
    static std::optional<FilePattern> parse(const QString &text);
    bool matches(const QString &fileName) const;

private:
    QStringList m_parts; // case-folded
    bool m_everything = false;
};

// The folder prefix that a folder's files are listed under: the root keeps
// its own "/", any other folder gets one.
QString folderPrefix(const QString &folder);

class FileSearch : public QObject
{
    Q_OBJECT
public:
    // The files of one folder, in the order they are listed.
    struct Batch
    {
        QString prefix;
        QStringList names;
    };

    explicit FileSearch(QObject *parent = nullptr);
    // Stops a running search and waits for it.
    ~FileSearch() override;

    // Starts a search of folder (written without a trailing "/", except the
    // root) and every folder below it. Does nothing while one runs.
    void start(const QString &folder, const FilePattern &pattern);
    // Asks the running search to stop; it finishes soon after.
    void stop();
    bool isRunning() const { return m_running; }
    // Waits until the search has finished (its finished() is still queued).
    void wait();

    // Called on the search's thread as each folder is entered, before the
    // stop is looked at; set only while no search runs.
    void setEnterHook(std::function<void(const QString &folder)> hook) { m_enterHook = std::move(hook); }

    // What was found since the last call, folder by folder.
    QList<Batch> takeFound();

signals:
    // New batches are waiting; emitted on this object's thread.
    void found();
    // The search has ended, normally or stopped; `unreadable` folders could
    // not be read and were passed over.
    void finished(int unreadable);

private:
    struct Walk;
    void deliver(Batch batch);

    std::function<void(const QString &)> m_enterHook;
    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_stop;
    bool m_running = false;
    QMutex m_mutex;
    QList<Batch> m_pending;
};

} // namespace filequest

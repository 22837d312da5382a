#pragma once
// Whole-file writes that the caller does not wait for: small files the
// program keeps on disk at each change (the assistant pane's lists), whose
// write and flush to the disk must not hold the thread the user works on.
//
// Offers: each file written through WriteWholeFile on a worker thread, one
// write at a time and in the order asked; a write asked for a file whose
// earlier write has not started yet replaces that one, so the newest bytes
// always land last. Each result (the file, whether it landed, the reason) is
// kept until the owner takes it; the owner is told on the worker thread that
// one is there.
// Does not offer: telling the user (the owner decides), nor writes that
// outlive the writer (its end waits for them).

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>

namespace pellor::platform {

class BackgroundWriter
{
public:
    struct Result
    {
        QString path;
        bool ok = false;
        QString error;
    };
    // Called on the worker thread after each write; the owner takes the
    // results on its own thread (takeResults).
    using Written = std::function<void()>;

    explicit BackgroundWriter(Written written = {});
    ~BackgroundWriter(); // waits for every write asked for
    BackgroundWriter(const BackgroundWriter &) = delete;
    BackgroundWriter &operator=(const BackgroundWriter &) = delete;

    void submit(const QString &path, QByteArray bytes);
    // The bytes made on the worker, just before the write (by a function
    // that must not touch widgets); one replaced before it ran never runs.
    void submit(const QString &path, std::function<QByteArray()> makeBytes);
    // Waits until nothing is waiting or being written.
    void waitForDone();
    // The results of the writes finished since the last call, oldest first.
    QList<Result> takeResults();

private:
    struct Job
    {
        QString path;
        std::function<QByteArray()> makeBytes;
    };
    void runJobs();

    const Written m_written;
    QMutex m_mutex;
    QWaitCondition m_idle;
    QList<Job> m_waiting;
    QList<Result> m_results;
    bool m_running = false;
};

} // namespace pellor::platform

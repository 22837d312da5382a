#include "platform/savefile/BackgroundWrite.h"

#include "platform/savefile/SaveFile.h"

#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace pellor::platform {

BackgroundWriter::BackgroundWriter(Written written) : m_written(std::move(written)) {}

BackgroundWriter::~BackgroundWriter() { waitForDone(); }

void BackgroundWriter::submit(const QString &path, QByteArray bytes)
{
    submit(path, [bytes = std::move(bytes)] { return bytes; });
}

void BackgroundWriter::submit(const QString &path, std::function<QByteArray()> makeBytes)
{
    QMutexLocker lock(&m_mutex);
    auto same = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Job &job) { return job.path == path; });
    if (same != m_waiting.end())
        same->makeBytes = std::move(makeBytes);
    else
        m_waiting.append({path, std::move(makeBytes)});
    if (m_running)
        return; // the running worker takes it when it is done
    m_running = true;
    QThreadPool::globalInstance()->start([this] { runJobs(); });
}

void BackgroundWriter::runJobs()
{
    for (;;) {
        Job job;
        {
            QMutexLocker lock(&m_mutex);
            if (m_waiting.isEmpty()) {
                m_running = false;
                m_idle.wakeAll();
                return;
            }
            job = m_waiting.takeFirst();
        }
        Result result{job.path, false, QString()};
        result.ok = WriteWholeFile(job.path, job.makeBytes(), &result.error);
        job = Job(); // its bytes go before the owner hears
        {
            QMutexLocker lock(&m_mutex);
            m_results.append(std::move(result));
        }
        if (m_written)
            m_written();
    }
}

void BackgroundWriter::waitForDone()
{
    QMutexLocker lock(&m_mutex);
    while (m_running)
        m_idle.wait(&m_mutex);
}

QList<BackgroundWriter::Result> BackgroundWriter::takeResults()
{
    QMutexLocker lock(&m_mutex);
    return std::exchange(m_results, {});
}

} // namespace pellor::platform

#include "Code/Hexedit/FileBuffer.h"

#include "platform/savefile/RegularFile.h"
#include "platform/savefile/SaveFile.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace veltobin {

namespace {

// Large enough that the per-chunk work vanishes beside the scan, small enough
// that even a cold disk returns within a fraction of the search's time slice.
constexpr qint64 kChunk = qint64(4) << 20;

// A disk fails a page of the cache at a time: past a failed read, the reader
// tries again at the next page.
constexpr qint64 kFailUnit = 4096;

// Why a read found the file's end before the end it had when it was opened.
const QString &cutShort()
{
    static const QString text = QStringLiteral("Another program has cut this file short since it was opened.");
    return text;
}

} // namespace

const QString FileBuffer::kEmptyFile = QStringLiteral("Empty file. Unable to load symbols");
const QString FileBuffer::kTruncated =
    QStringLiteral("Another program has cut this file short since it was opened. Nothing was saved; open the file again.");

FileBuffer::FileBuffer() = default;
FileBuffer::~FileBuffer() = default;

QString FileBuffer::load(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    QString error;
    if (!pellor::platform::OpenRegularFileForReading(*file, &error))
        return error;
    const qint64 size = file->size();
    if (size <= 0)
        return kEmptyFile;
    m_edits.clear();
    m_file = std::move(file); // closes the previous file
    m_size = size;
    return QString();
}

void FileBuffer::clear()
{
    m_edits.clear();
    m_file.reset();
    m_size = 0;
    m_scratch.clear();
}

bool FileBuffer::truncatedOnDisk() const
{
    struct stat st;
    return m_file && ::fstat(m_file->handle(), &st) == 0 && st.st_size < m_size;
}

qint64 FileBuffer::readFile(qint64 first, char *out, qint64 count, QString *failure) const
{
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::pread(m_file->handle(), out + done, size_t(count - done), off_t(first - 1 + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *failure = QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
        if (n == 0) {
            *failure = cutShort();
            break;
        }
        done += n;
    }
    return done;
}

void FileBuffer::applyEdits(qint64 first, char *out, qint64 count) const
{
    for (auto it = m_edits.lower_bound(first); it != m_edits.end() && it->first < first + count; ++it)
        out[it->first - first] = char(it->second);
}

unsigned char FileBuffer::at(qint64 p, bool *readable) const
{
    bool ok = false;
    unsigned char value = 0;
    if (p >= 1 && p <= m_size) {
        const auto edit = m_edits.find(p);
        if (edit != m_edits.end()) {
            value = edit->second;
            ok = true;
        } else {
            QString failure;
            ok = readFile(p, reinterpret_cast<char *>(&value), 1, &failure) == 1;
            if (!ok)
                value = 0;
        }
    }
    if (readable)
        *readable = ok;
    return value;
}

QByteArray FileBuffer::bytes(qint64 first, qint64 count, QBitArray *unreadable, QString *failure) const
{
    if (unreadable)
        unreadable->clear();
    if (failure)
        failure->clear();
    if (first < 1 || first > m_size || count <= 0)
        return QByteArray();
    count = std::min(count, m_size - first + 1);
    QByteArray out(count, '\0');
    QBitArray lost(count);
    qint64 done = 0;
    while (done < count) {
        QString why;
        done += readFile(first + done, out.data() + done, count - done, &why);
        if (done >= count)
            break;
        if (failure && failure->isEmpty())
            *failure = why;
        // Past the file's new end nothing more can be read; past a failing
        // page the next page may still be read.
        qint64 resume = count;
        if (why != cutShort()) {
            const qint64 offset = first - 1 + done;
            resume = std::min(count, (offset / kFailUnit + 1) * kFailUnit - (first - 1));
        }
        std::memset(out.data() + done, 0, size_t(resume - done));
        lost.fill(true, done, resume);
        done = resume;
    }
    applyEdits(first, out.data(), count);
    if (unreadable) {
        for (auto it = m_edits.lower_bound(first); it != m_edits.end() && it->first < first + count; ++it)
            lost.clearBit(it->first - first);
        *unreadable = std::move(lost);
    }
    return out;
}

void FileBuffer::set(qint64 p, unsigned char value)
{
    if (p < 1 || p > m_size)
        return;
    unsigned char own = 0;
    QString failure;
    if (readFile(p, reinterpret_cast<char *>(&own), 1, &failure) == 1 && own == value)
        m_edits.erase(p);
    else
        m_edits[p] = value;
}

QByteArray FileBuffer::readWhole(qint64 first, qint64 count, QString *failure) const
{
    count = std::min(count, m_size - first + 1);
    if (count <= 0)
        return QByteArray();
    QByteArray out(count, Qt::Uninitialized);
    if (readFile(first, out.data(), count, failure) < count)
        return QByteArray();
    applyEdits(first, out.data(), count);
    return out;
}

QString FileBuffer::save(const QString &path)
{
    if (truncatedOnDisk())
        return kTruncated;
    qint64 at = 1;
    QString error;
    const bool written = pellor::platform::WriteWholeFileInBlocks(
        path,
        [&](QString *failure) {
            const QByteArray block = readWhole(at, kChunk, failure);
            if (*failure == cutShort())
                *failure = kTruncated;
            at += block.size();
            return block;
        },
        &error);
    if (!written)
        return error;
    // The buffer now stands for the saved file. Should opening it fail, the
    // old file with its edits still holds the same bytes.
    load(path);
    return QString();
}

qint64 FileBuffer::find(const QByteArray &pattern, qint64 &from, qint64 budget, const unsigned char *fold,
                        QString *failure) const
{
    const qint64 n = pattern.size();
    if (n == 0 || m_size == 0)
        return 0;
    from = std::max<qint64>(from, 1);
    while (from + n - 1 <= m_size) {
        if (budget <= 0)
            return -1;
        // The chunk holds every start from..from+kChunk-1 and the tail each
        // needs; the next chunk starts right after the last start.
        const qint64 len = std::min(kChunk + n - 1, m_size - from + 1);
        m_scratch.resize(len);
        char *hay = m_scratch.data();
        QString why;
        const qint64 got = readFile(from, hay, len, &why);
        applyEdits(from, hay, got);
        if (fold) {
            for (qint64 i = 0; i < got; ++i)
                hay[i] = char(fold[static_cast<unsigned char>(hay[i])]);
        }
        // A hit wholly inside what could be read still comes first.
        const void *hit = memmem(hay, size_t(got), pattern.constData(), size_t(n));
        if (hit)
            return from + (static_cast<const char *>(hit) - hay);
        if (got < len) {
            from += got;
            if (failure)
                *failure = why;
            return kUnreadable;
        }
        from += len - n + 1;
        budget -= len;
    }
    return 0;
}

} // namespace veltobin

#include "Code/Hexedit/FileBuffer.h"

#include "platform/savefile/RegularFile.h"
#include "platform/savefile/SaveFile.h"

#include <algorithm>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace veltobin {

namespace {

// Large enough that the per-chunk work vanishes beside the scan, small enough
// that even a cold disk returns within a fraction of the search's time slice.
constexpr qint64 kChunk = qint64(4) << 20;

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

    const unsigned char *map = file->map(0, size);
    QByteArray copy;
    if (!map) {
        // Some file systems cannot map; read the bytes instead, as long as
        // they fit into one array.
        if (size > qint64(std::numeric_limits<int>::max()))
            return file->errorString();
        copy = file->readAll();
        if (copy.size() != size)
            return file->errorString().isEmpty() ? QStringLiteral("Unable to read the file") : file->errorString();
    }

    m_edits.clear();
    m_copy = std::move(copy);
    m_map = map;
    m_file = std::move(file); // unmaps the previous file
    m_size = size;
    return QString();
}

void FileBuffer::clear()
{
    m_edits.clear();
    m_copy.clear();
    m_map = nullptr;
    m_file.reset();
    m_size = 0;
}

const unsigned char *FileBuffer::data() const
{
    return m_map ? m_map : reinterpret_cast<const unsigned char *>(m_copy.constData());
}

qint64 FileBuffer::safeEnd() const
{
    if (!m_map)
        return m_size;
    struct stat st;
    if (::fstat(m_file->handle(), &st) != 0)
        return m_size;
    return std::min<qint64>(m_size, st.st_size);
}

unsigned char FileBuffer::at(qint64 p) const
{
    if (p < 1 || p > m_size)
        return 0;
    const auto edit = m_edits.find(p);
    if (edit != m_edits.end())
        return edit->second;
    return p <= safeEnd() ? data()[p - 1] : 0;
}

QByteArray FileBuffer::bytes(qint64 first, qint64 count) const
{
    if (first < 1 || first > m_size || count <= 0)
        return QByteArray();
    count = std::min(count, m_size - first + 1);
    const qint64 readable = std::clamp<qint64>(safeEnd() - first + 1, 0, count);
    QByteArray out(count, '\0');
    std::memcpy(out.data(), data() + first - 1, size_t(readable));
    for (auto it = m_edits.lower_bound(first); it != m_edits.end() && it->first < first + count; ++it)
        out[it->first - first] = char(it->second);
    return out;
}

void FileBuffer::set(qint64 p, unsigned char value)
{
    if (p < 1 || p > m_size)
        return;
    if (p <= safeEnd() && data()[p - 1] == value)
        m_edits.erase(p);
    else
        m_edits[p] = value;
}

QByteArray FileBuffer::readForSave(qint64 first, qint64 count, QString *failure) const
{
    count = std::min(count, m_size - first + 1);
    if (count <= 0)
        return QByteArray();
    if (!m_map)
        return bytes(first, count);
    // Read through the descriptor, not the mapping: a page the kernel cannot
    // supply (a hole of a sparse file on a full disk, a file cut short, a
    // failing disk) is then an error to report, where touching it in the
    // mapping would end the program.
    QByteArray out(count, '\0');
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::pread(m_file->handle(), out.data() + done, size_t(count - done), off_t(first - 1 + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *failure = QString::fromLocal8Bit(std::strerror(errno));
            return QByteArray();
        }
        if (n == 0) {
            *failure = kTruncated;
            return QByteArray();
        }
        done += n;
    }
    for (auto it = m_edits.lower_bound(first); it != m_edits.end() && it->first < first + count; ++it)
        out[it->first - first] = char(it->second);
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
            const QByteArray block = readForSave(at, kChunk, failure);
            at += block.size();
            return block;
        },
        &error);
    if (!written)
        return error;
    // The buffer now stands for the saved file. Should mapping it fail, the
    // old mapping with its edits still holds the same bytes.
    load(path);
    return QString();
}

qint64 FileBuffer::find(const QByteArray &pattern, qint64 &from, qint64 budget, const unsigned char *fold) const
{
    const qint64 n = pattern.size();
    if (n == 0 || m_size == 0)
        return 0;
    from = std::max<qint64>(from, 1);
    QByteArray scratch;
    const bool whole = !truncatedOnDisk();
    while (from + n - 1 <= m_size) {
        if (budget <= 0)
            return -1;
        // The chunk holds every start from..from+kChunk-1 and the tail each
        // needs; the next chunk starts right after the last start.
        const qint64 len = std::min(kChunk + n - 1, m_size - from + 1);
        const unsigned char *hay = data() + from - 1;
        const bool edited = m_edits.lower_bound(from) != m_edits.end()
                            && m_edits.lower_bound(from)->first < from + len;
        if (edited || fold || !whole) {
            scratch = bytes(from, len);
            if (fold) {
                for (char &c : scratch)
                    c = char(fold[static_cast<unsigned char>(c)]);
            }
            hay = reinterpret_cast<const unsigned char *>(scratch.constData());
        }
        const void *hit = memmem(hay, size_t(len), pattern.constData(), size_t(n));
        if (hit)
            return from + (static_cast<const unsigned char *>(hit) - hay);
        from += len - n + 1;
        budget -= len;
    }
    return 0;
}

} // namespace veltobin

#pragma once
// The bytes of the file the binary editor shows. The file is mapped read-only,
// so opening costs nothing in proportion to its size, and the bytes the user
// overwrites are kept apart until the whole file is saved. Bytes are only ever
// replaced: the size never changes.
//
// Positions are 1-based, as the window counts them: position p is the byte at
// offset p - 1 of the file. Sizes and positions are 64-bit throughout.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <map>
#include <memory>

namespace veltobin {

class FileBuffer
{
public:
    FileBuffer();
    ~FileBuffer();
    FileBuffer(const FileBuffer &) = delete;
    FileBuffer &operator=(const FileBuffer &) = delete;

    // Opens the file and maps it. On success the buffer holds the file and no
    // edits, and "" is returned. On failure the buffer is left exactly as it
    // was and the error text is returned. A file of 0 bytes is refused with
    // kEmptyFile, so that the caller can tell it apart.
    QString load(const QString &path);
    static const QString kEmptyFile;

    void clear();
    bool isLoaded() const { return m_size > 0; }
    qint64 size() const { return m_size; }

    // Byte at position p (1 <= p <= size()).
    unsigned char at(qint64 p) const;
    // Bytes first..first+count-1 with the edits applied, cut to the file.
    QByteArray bytes(qint64 first, qint64 count) const;
    // Replaces byte p; a byte set back to the file's own value stops being an edit.
    void set(qint64 p, unsigned char value);
    qint64 editCount() const { return qint64(m_edits.size()); }

    // Writes every byte, edits applied, to the file at `path` through a
    // temporary file that replaces it only when every write succeeded; the
    // old file stays as it was on any failure. On success the buffer holds the
    // saved file (mapped again, no edits) and "" is returned. A file that
    // cannot be read back whole while saving (cut short, on a failing or full
    // disk) gives an error, and the buffer and its edits stay as they were.
    QString save(const QString &path);

    // Finds `pattern` at a position >= from, reading at most `budget` bytes
    // of the file before it returns. When `fold` is given, every byte of the
    // file passes through it before it is compared (the pattern must already
    // be folded). Returns the hit's position, 0 when there is none up to the
    // end of the file, or -1 when the budget ran out first; `from` then holds
    // where the next call goes on.
    qint64 find(const QByteArray &pattern, qint64 &from, qint64 budget,
                const unsigned char *fold = nullptr) const;

    // Whether another program has cut the file short since it was mapped.
    // The bytes past its new end read as 0 (touching them in the mapping
    // would end the program), and the buffer refuses to save.
    bool truncatedOnDisk() const { return safeEnd() < m_size; }
    static const QString kTruncated;

private:
    const unsigned char *data() const;
    // Bytes first..first+count-1, edits applied, read from the file for a
    // save; empty with the reason in `failure` when the file cannot give them.
    QByteArray readForSave(qint64 first, qint64 count, QString *failure) const;
    // The last position that may still be read from the mapping.
    qint64 safeEnd() const;

    std::unique_ptr<QFile> m_file;
    const unsigned char *m_map = nullptr;
    QByteArray m_copy; // the file's bytes when the file system cannot map it
    qint64 m_size = 0;
    std::map<qint64, unsigned char> m_edits; // position -> new value
};

} // namespace veltobin

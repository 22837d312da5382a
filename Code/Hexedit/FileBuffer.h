#pragma once
// The bytes of the file the binary editor shows. The file stays open and is
// read a piece at a time as the page, the search and the save need it, so
// opening costs nothing in proportion to its size; the bytes the user
// overwrites are kept apart until the whole file is saved. Bytes are only ever
// replaced: the size never changes.
//
// Every read goes through the file's descriptor, never through a mapping: a
// part of the file the kernel cannot supply (cut short by another program, a
// hole of a sparse file on a full disk, a failing disk) is then an error the
// reader reports, where touching it in a mapping would end the program.
//
// Positions are 1-based, as the window counts them: position p is the byte at
// offset p - 1 of the file. Sizes and positions are 64-bit throughout.

#include <QBitArray>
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

    // Opens the file. On success the buffer holds the file and no
    // edits, and "" is returned. On failure the buffer is left exactly as it
    // was and the error text is returned. A file of 0 bytes is refused with
    // kEmptyFile, so that the caller can tell it apart.
    QString load(const QString &path);
    static const QString kEmptyFile;

    void clear();
    bool isLoaded() const { return m_size > 0; }
    qint64 size() const { return m_size; }

    // Byte at position p (1 <= p <= size()), edits applied. A byte the file
    // cannot give reads as 0 with `readable` false.
    unsigned char at(qint64 p, bool *readable = nullptr) const;
    // Bytes first..first+count-1 with the edits applied, cut to the file.
    // The bytes the file cannot give read as 0; `unreadable` (when given)
    // gets one bit per byte, set for those, and `failure` the first reason
    // ("" when every byte was read).
    QByteArray bytes(qint64 first, qint64 count, QBitArray *unreadable = nullptr, QString *failure = nullptr) const;
    // Replaces byte p; a byte set back to the file's own value stops being an
    // edit. A byte the file cannot give stays an edit whatever its value.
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
    // end of the file, -1 when the budget ran out first, or kUnreadable when
    // a part of the file it had to read cannot be read (the reason in
    // `failure`); `from` then holds where the next call goes on, or the
    // first position of the part that failed.
    qint64 find(const QByteArray &pattern, qint64 &from, qint64 budget, const unsigned char *fold = nullptr,
                QString *failure = nullptr) const;
    static constexpr qint64 kUnreadable = -2;

    // Whether another program has cut the file short since it was opened.
    // The bytes past its new end cannot be read, and the buffer refuses to
    // save.
    bool truncatedOnDisk() const;
    static const QString kTruncated;

private:
    // The one reader of the file: fills out[0..count) with the file's bytes
    // at first..first+count-1 (edits not applied) and returns how many it
    // read before the first failure, whose reason is then in `failure`.
    qint64 readFile(qint64 first, char *out, qint64 count, QString *failure) const;
    // Bytes first..first+count-1, edits applied, all or nothing: empty with
    // the reason in `failure` when any of them cannot be read.
    QByteArray readWhole(qint64 first, qint64 count, QString *failure) const;
    void applyEdits(qint64 first, char *out, qint64 count) const;

    std::unique_ptr<QFile> m_file;
    qint64 m_size = 0;
    mutable QByteArray m_scratch; // the search's chunk, kept between calls
    std::map<qint64, unsigned char> m_edits; // position -> new value
};

} // namespace veltobin

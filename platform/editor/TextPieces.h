#pragma once
// A document's bytes (UTF-8, as the editor holds them) in two pieces of one
// buffer, the way a gap buffer holds text: `head` bytes at the buffer's
// start, then `tail` bytes at its end; what lies between is no part of the
// text. Written out piece by piece, a large document needs no second whole
// copy of itself.

#include "platform/editor/TextEncoding.h"
#include "platform/savefile/SaveFile.h"

#include <QByteArray>
#include <QString>

namespace pellor::platform {

struct TextPieces
{
    QByteArray buffer;
    qsizetype head = 0;
    qsizetype tail = 0;

    // A text held in one array.
    static TextPieces whole(const QByteArray &bytes) { return {bytes, bytes.size(), 0}; }
    qsizetype size() const { return head + tail; }
    // The two pieces, without copying (valid while `buffer` is).
    QByteArray headBytes() const { return QByteArray::fromRawData(buffer.constData(), head); }
    QByteArray tailBytes() const { return QByteArray::fromRawData(buffer.constData() + buffer.size() - tail, tail); }
    // The text in one array (a copy unless it is one piece already).
    QByteArray joined() const;
};

// Replaces the file with the text in `encoding`, atomically, as
// WriteWholeFile does. UTF-8 (with or without its mark) is written straight
// from the pieces; another encoding is made from a joined copy. `encoding`
// becomes UTF-8 when the text no longer fits the old code page
// (EncodeForWrite).
bool WriteTextPieces(const QString &path, const TextPieces &text, TextEncoding &encoding, QString *error = nullptr,
                     FileAccess access = FileAccess::AsBefore);

} // namespace pellor::platform

#pragma once
// Byte-exact text encodings of documents and data files: a file is UTF-8 when
// its bytes are valid UTF-8, otherwise Windows-1252. The five bytes that
// Windows-1252 leaves unassigned map to the C1 controls of the same number,
// so a Windows-1252 file decoded and encoded again is unchanged. A document
// that starts with a byte-order mark is UTF-8 or UTF-16 (little or big
// endian) by its mark: the mark is not part of its text, and is written back.
// A document without a mark whose start shows UTF-16's pattern of NUL bytes
// (the zero half of most characters, on the same side of each pair) is
// UTF-16 of that byte order, and is written back without a mark.

#include <QByteArray>
#include <QString>

namespace pellor::platform {

enum class TextEncoding { Utf8, Windows1252, Utf8Bom, Utf16LE, Utf16BE, Utf16LENoBom, Utf16BENoBom };

bool IsValidUtf8(const char *data, qsizetype size);
inline bool IsValidUtf8(const QByteArray &bytes) { return IsValidUtf8(bytes.constData(), bytes.size()); }

// A document's encoding: by its byte-order mark where it has one that its
// bytes bear out, else UTF-16 by the NUL bytes of its start where the whole
// file decodes as such, else UTF-8 or Windows-1252.
TextEncoding DetectEncoding(const QByteArray &bytes);
// A document's bytes as UTF-8 text, without the byte-order mark.
QByteArray ToUtf8(const QByteArray &bytes, TextEncoding encoding);

// Decodes by the detected encoding.
QString DecodeText(const QByteArray &bytes);

// Windows-1252 bytes as text, one character per byte.
QString DecodeCp1252(const QByteArray &bytes);

// Windows-1252 bytes to their UTF-8 form, and back. Characters that
// Windows-1252 cannot hold are written as "?".
QByteArray Cp1252ToUtf8(const QByteArray &bytes);
QByteArray Utf8ToCp1252(const QByteArray &utf8);

// The bytes a text held as UTF-8 is written as: in the encoding it was read
// with (its byte-order mark first); Windows-1252 only when every character
// fits, else UTF-8 (and `encoding` becomes Utf8: text typed that the old code
// page cannot hold would otherwise be lost).
QByteArray EncodeForWrite(const QByteArray &utf8, TextEncoding &encoding);

} // namespace pellor::platform

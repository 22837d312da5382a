#pragma once
// Byte-exact text encodings of documents and data files: a file is UTF-8 when
// its bytes are valid UTF-8, otherwise Windows-1252. The five bytes that
// Windows-1252 leaves unassigned map to the C1 controls of the same number,
// so a Windows-1252 file decoded and encoded again is unchanged.

#include <QByteArray>
#include <QString>

namespace pellor::platform {

enum class TextEncoding { Utf8, Windows1252 };

bool IsValidUtf8(const char *data, qsizetype size);
inline bool IsValidUtf8(const QByteArray &bytes) { return IsValidUtf8(bytes.constData(), bytes.size()); }

TextEncoding DetectEncoding(const QByteArray &bytes);

// Decodes by the detected encoding.
QString DecodeText(const QByteArray &bytes);

// Windows-1252 bytes as text, one character per byte.
QString DecodeCp1252(const QByteArray &bytes);

// Windows-1252 bytes to their UTF-8 form, and back. Characters that
// Windows-1252 cannot hold are written as "?".
QByteArray Cp1252ToUtf8(const QByteArray &bytes);
QByteArray Utf8ToCp1252(const QByteArray &utf8);

// The bytes a text held as UTF-8 is written as: Windows-1252 when it was read
// so and every character fits, else UTF-8 (and `encoding` becomes Utf8: text
// typed that the old code page cannot hold would otherwise be lost).
QByteArray EncodeForWrite(const QByteArray &utf8, TextEncoding &encoding);

} // namespace pellor::platform

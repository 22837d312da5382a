#pragma once
// The stored form of account passwords: Base64 (RFC 4648 alphabet, "="
// padding) of the password's bytes after protection for the current user.
// Account files written before protection hold the Base64 of the password
// itself; they are read as well, and the editor writes them back protected.
//
// Failure styles: the decoder refuses bad input with an empty result, never
// an error; UnprotectPassword falls back to the plain form.

#include <QByteArray>
#include <QString>

namespace pellor::internet {

// Base64 of the bytes; with wrapLen above 0 a CR LF after every wrapLen
// characters but the last line's.
QString EncodeBase64(const QByteArray &bytes, int wrapLen = 0);
// The bytes of a Base64 text. Blanks, CR and LF are ignored; any other
// character outside the alphabet and "=", or a length that is no multiple of
// four, gives an empty result.
QByteArray DecodeBase64(const QString &text);

// Account texts and passwords are stored as Windows-1252 bytes, one per
// character. A text that code page cannot hold is stored as UTF-8 instead,
// so nothing typed is lost; bytes that are valid UTF-8 read as UTF-8.
QByteArray AnsiBytes(const QString &text);
QString AnsiText(const QByteArray &bytes);

// The stored form of a password; empty when it could not be protected
// (the reason in *error): a password is never stored in the clear.
QString ProtectPassword(const QString &password, QString *error = nullptr);
// The password of a stored form, protected or plain; empty for an empty or
// refused form.
QString UnprotectPassword(const QString &stored);

} // namespace pellor::internet

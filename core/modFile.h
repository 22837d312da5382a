#pragma once
// Whole-file text reading and writing, combo filling, long
// and short path forms, the open dialog.
//
// Failure styles: GetLastPart, StripLastPart, ReadTextFile, WriteTextFile,
// LoadComboFromFile and ShowOpenDialog never fail (their answers are "",
// false or no change). CutAtNull and GetLongPath fail to the caller by
// returning std::nullopt; CreatePath returns false with an error text.
//
// Some helpers normalise an argument in the caller's variable, as callers of
// this program expect: given a modifiable QString they change it, given a
// temporary or const text they do not.

#include "platform/text/modUtils.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QComboBox;

namespace pellor {

// The text before its first NUL; nullopt (ErrInvalidArgument) when it holds none.
std::optional<QString> CutAtNull(const QString &text);

// The whole file, every line followed by CR LF. A line ends at CR LF, at a
// lone CR, or at a lone LF (Linux files end their lines with LF). "" when the
// file cannot be read. Bytes are read as UTF-8 when they are valid UTF-8,
// else as Windows-1252; a UTF-8 byte-order mark is dropped.
QString ReadTextFile(const QString &path);
// Creates or replaces the file with the text unchanged (UTF-8, no line end
// added), after replacing every HTML editing control generator tag with the
// program's own (in `text` itself when it is a modifiable variable). Written
// through a temporary file: a failed write leaves the old file as it was.
bool WriteTextFile(const QString &path, QString &text);
bool WriteTextFile(const QString &path, const QString &text);
// The generator tag that pages written by WriteTextFile carry.
QString ProgramGeneratorTag();
// The tag the HTML editing control writes into its pages.
QString EditingControlGeneratorTag();

// Clears `combo` and fills it with the file's non-blank lines, each trimmed
// of spaces, in file order. False, combo untouched, when the file cannot be read.
bool LoadComboFromFile(const QString &path, QComboBox *combo);

// Creates every missing folder of `path` level by level; a trailing "/" is
// dropped first (in the caller's variable). The root "/" is never tested;
// a relative path's first folder is made like the others, but a path without
// any "/" makes nothing.
// False with `error` set when a folder cannot be created; the folders made
// before it stay.
bool CreatePath(QString &path, QString *error = nullptr);
bool CreatePath(const QString &path, QString *error = nullptr);

// Linux keeps no short (8.3) names: the long form of an existing path is the
// path itself. nullopt (ErrInvalidArgument) when the path does not exist.
std::optional<QString> GetLongPath(const QString &path);
// The path itself when it exists, else "".
QString GetShortPath(const QString &path);

// A file-open dialog through the prompt service (the file must exist); the
// chosen path, or "" when cancelled or blank.
QString ShowOpenDialog(const QString &title, const QString &filter);

// Text bytes as this program reads them: UTF-8 when valid, else Windows-1252.
QString DecodeText(const QByteArray &bytes);

} // namespace pellor

#pragma once
// What the binary editor reads from its search and go-to lines, apart from
// the window: the bytes a search looks for and the position a go-to names.

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace veltobin {

// Byte -> the byte of its upper-case glyph, for the search without case.
const std::array<unsigned char, 256> &UpperFold();

// The bytes a character search looks for: each character as the byte the
// character pane shows it by, folded by UpperFold unless `matchCase`. Empty
// when a character is shown by no byte (it cannot be found).
QByteArray TextSearchPattern(const QString &text, bool matchCase);

// The bytes a hex search looks for: the text's hex digits read in pairs,
// every other character skipped (the search line offers only whole pairs).
QByteArray HexSearchPattern(const QString &text);

// The position a go-to line names: its leading ASCII digits, after leading
// and trailing blanks (0, the start of the file, when there are none);
// nullopt when the number lies past a file of `fileSize` bytes or is too long
// to hold.
std::optional<qint64> GoToPosition(const QString &text, qint64 fileSize);

} // namespace veltobin

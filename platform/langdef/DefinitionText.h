#pragma once
// Text rules shared by every reader of the language subsystem's own files
// (definition files, run commands, lookup tag files): decoding, the line
// reader and the key/value split.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pellor::languages {

// UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252.
QString DecodeDataText(const QByteArray &bytes);

// Splits text into lines. A line ends at a carriage return, alone or followed
// by a line feed; a line feed after anything else stays inside the line
// (the "Command=" lines keep their menu name and command lines apart that way).
// Text after the last line end is a last line; a final line end adds none.
QStringList SplitDataLines(const QString &text);

// Reads a whole file and splits it as above. False when it cannot be opened.
bool ReadDataLines(const QString &path, QStringList &lines);

// With an "=" the key is the text before the first "=" and the value the text
// after it, both trimmed of blanks (TrimBlanks); without one the key is the
// whole text unchanged and the value empty.
void SplitKeyValueLine(const QString &line, QString &key, QString &value);

// True for a line a reader skips: blank, or a "//" comment.
bool IsSkippedLine(const QString &line);

// Calls visit(lowerKey, value) for every line a reader does not skip, in
// order, with the line split as SplitKeyValueLine does and its key lower-cased.
template <typename Visit>
void ForEachEntry(const QStringList &lines, Visit &&visit)
{
    for (const QString &line : lines) {
        if (IsSkippedLine(line))
            continue;
        QString key;
        QString value;
        SplitKeyValueLine(line, key, value);
        visit(key.toLower(), value);
    }
}

} // namespace pellor::languages

#include "languages/LookupTagFile.h"

#include "platform/langdef/DefinitionText.h"
#include "platform/text/modUtils.h"

namespace pellor::languages {

namespace {

enum class LineKind { Comment, Property, Script, Block, Blank, Text };

// Lines outside a body are told apart by the first two characters of their
// trimmed text, in lower case only: "/P" is an ordinary line.
LineKind classify(const QString &trimmed)
{
    if (trimmed.isEmpty())
        return LineKind::Blank;
    const QStringView head = QStringView(trimmed).left(2);
    if (head == u"//")
        return LineKind::Comment;
    if (head == u"/p")
        return LineKind::Property;
    if (head == u"/s")
        return LineKind::Script;
    if (head == u"/b")
        return LineKind::Block;
    return LineKind::Text;
}

// The key and value of a property line (trimmed, "/p" at its start).
void splitProperty(const QString &trimmed, QString &key, QString &value)
{
    SplitKeyValueLine(trimmed.mid(2), key, value);
}

QString titleOf(const QString &trimmed) { return TrimBlanks(trimmed.mid(2)); }

bool isEndLine(const QString &line) { return TrimBlanks(line).startsWith(QLatin1String("/end")); }

// The body after a "/s" or "/b" line: every line up to the end line (which
// is consumed) or the end of the file, exactly as read, joined by CR LF.
// Leading empty lines add nothing, since nothing goes before the first text.
QString readBody(const QStringList &lines, qsizetype &i)
{
    QString body;
    for (++i; i < lines.size(); ++i) {
        if (isEndLine(lines[i]))
            break;
        if (!body.isEmpty())
            body += QLatin1String("\r\n");
        body += lines[i];
    }
    return body;
}

} // namespace

double LookupNumber(const QString &value)
{
    qsizetype i = 0;
    while (i < value.size() && value[i] == QLatin1Char(' '))
        ++i;
    const qsizetype start = i;
    if (i < value.size() && (value[i] == QLatin1Char('-') || value[i] == QLatin1Char('+')))
        ++i;
    const qsizetype digitsFrom = i;
    while (i < value.size() && value[i].isDigit() && value[i].unicode() < 128)
        ++i;
    if (i < value.size() && value[i] == QLatin1Char('.')) {
        ++i;
        while (i < value.size() && value[i].isDigit() && value[i].unicode() < 128)
            ++i;
    }
    if (i == digitsFrom || (i == digitsFrom + 1 && value[digitsFrom] == QLatin1Char('.')))
        return 0;
    bool ok = false;
    const double number = value.mid(start, i - start).toDouble(&ok);
    return ok ? number : 0;
}

QString LookupIconPath(const QString &value, const QString &imagesFolder)
{
    QString path = value;
    path.remove(QLatin1Char('"'));
    // Folders reach us written either way; a value with no folder part
    // names a picture of the lookup folder's "images".
    if (!value.contains(QLatin1Char('\\')) && !value.contains(QLatin1Char('/'))) {
        QString folder = imagesFolder;
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        return folder + path;
    }
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool GetCommand(const QString &file, const QStringList &names, QStringList &results)
{
    QStringList lines;
    if (!ReadDataLines(file, lines))
        return false;
    while (results.size() < names.size())
        results.append(QString());
    for (const QString &line : lines) {
        const QString trimmed = TrimBlanks(line);
        if (classify(trimmed) != LineKind::Property)
            continue;
        QString key;
        QString value;
        splitProperty(trimmed, key, value);
        for (qsizetype n = 0; n < names.size(); ++n)
            if (key.compare(names[n], Qt::CaseInsensitive) == 0)
                results[n] = value;
    }
    return true;
}

bool ReadLookupHeader(const QString &file, LookupHeader &header)
{
    QStringList results(4);
    if (!GetCommand(file,
                    {QStringLiteral("name"), QStringLiteral("lang"), QStringLiteral("desc"), QStringLiteral("pref")},
                    results))
        return false;
    header = {results[0], results[1], results[2], results[3]};
    return true;
}

bool LookupLangMatches(const QString &lang, const QString &language, QString *matchedPart)
{
    const QString value = TrimBlanks(lang);
    if (value.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        if (matchedPart)
            *matchedPart = value;
        return true;
    }
    if (value.isEmpty())
        return false;
    const QStringList parts = value.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const QString name = TrimBlanks(part);
        if (name.compare(language, Qt::CaseInsensitive) == 0) {
            if (matchedPart)
                *matchedPart = name;
            return true;
        }
    }
    return false;
}

bool ReadLookupEntries(const QString &file, const QString &imagesFolder, QList<LookupItem> &items)
{
    QStringList lines;
    if (!ReadDataLines(file, lines))
        return false;

    QString pendingIcon;
    bool iconPending = false;
    bool bold = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const QString trimmed = TrimBlanks(line);
        const LineKind kind = classify(trimmed);
        if (kind == LineKind::Comment)
            continue;
        if (kind == LineKind::Property) {
            QString key;
            QString value;
            splitProperty(trimmed, key, value);
            const QString lower = key.toLower();
            if (lower == QLatin1String("bold")) {
                bold = true;
            } else if (lower == QLatin1String("icon")) {
                pendingIcon = LookupIconPath(value, imagesFolder);
                iconPending = true;
            } else if (!key.isEmpty()) {
                items.append({LookupItem::Setting, lower, value, {}});
            }
            continue;
        }

        LookupEntry entry;
        if (kind == LineKind::Script || kind == LineKind::Block) {
            entry.kind = kind == LineKind::Script ? LookupEntryKind::Script : LookupEntryKind::Block;
            entry.display = titleOf(trimmed) + QLatin1String("  ");
            entry.payload = readBody(lines, i);
        } else if (kind == LineKind::Text) {
            entry.display = line + QLatin1String("  ");
            entry.payload = line;
        }

        // The icon is registered with the first line after its "icon" line
        // that is not a comment or property, a blank one included; from then
        // on its file name is the key of every entry until the next "icon".
        if (iconPending) {
            const QString name = GetLastPart(pendingIcon, QStringLiteral("\\"));
            items.append({LookupItem::Icon, name, pendingIcon, {}});
            pendingIcon = name;
            iconPending = false;
        }
        if (kind == LineKind::Blank)
            continue;
        entry.iconKey = pendingIcon;
        entry.bold = bold;
        bold = false;
        items.append({LookupItem::Entry, {}, {}, entry});
    }
    return true;
}

bool ReadLookupBlocks(const QString &file, QList<LookupBlock> &blocks)
{
    QStringList lines;
    if (!ReadDataLines(file, lines))
        return false;
    // Only "/b" starts a body here: the lines of a script body are read as
    // lines of their own, so a "/b" inside a script starts a block.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = TrimBlanks(lines[i]);
        if (classify(trimmed) != LineKind::Block)
            continue;
        LookupBlock block;
        block.caption = titleOf(trimmed);
        block.text = readBody(lines, i);
        blocks.append(block);
    }
    return true;
}

} // namespace pellor::languages

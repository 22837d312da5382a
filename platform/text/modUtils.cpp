#include "platform/text/modUtils.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace pellor {

namespace {

bool headMatches(const QString &text, const QString &prefix, bool matchCase)
{
    const QString head = text.left(prefix.size());
    if (matchCase)
        return head == prefix;
    return head.toLower() == prefix.toLower();
}

bool isPathDelimiter(const QString &delimiter)
{
    return delimiter == QLatin1String("/") || delimiter == QLatin1String("\\");
}

// Where the last part begins when the text is split at every occurrence of
// the delimiter, left to right without overlaps: {start of last delimiter,
// its length}, or {-1, 0} when the text has none.
std::pair<qsizetype, qsizetype> lastDelimiter(const QString &text, const QString &delimiter)
{
    if (delimiter.isEmpty())
        return {-1, 0};
    if (isPathDelimiter(delimiter)) {
        const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
        const qsizetype backslash = text.lastIndexOf(QLatin1Char('\\'));
        return {std::max(slash, backslash), 1};
    }
    qsizetype last = -1;
    for (qsizetype from = 0;;) {
        const qsizetype at = text.indexOf(delimiter, from);
        if (at < 0)
            break;
        last = at;
        from = at + delimiter.size();
    }
    return {last, delimiter.size()};
}

} // namespace

QString GetLastPart(const QString &text, const QString &delimiter)
{
    if (text.isEmpty())
        return QString(); // nothing
    const auto [at, length] = lastDelimiter(text, delimiter);
    if (at < 0)
        return text;
    return text.mid(at + length);
}

QString StripLastPart(const QString &text, const QString &delimiter)
{
    const auto [at, length] = lastDelimiter(text, delimiter);
    if (at < 0)
        return QStringLiteral("");
    return text.left(at);
}

QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

bool StartsWith(QString &text, const QString &prefix, bool trim, bool matchCase)
{
    if (trim)
        text = TrimBlanks(text);
    if (text.size() < prefix.size())
        return false;
    return headMatches(text, prefix, matchCase);
}

bool StartsWith(const QString &text, const QString &prefix, bool trim, bool matchCase)
{
    QString copy = text;
    return StartsWith(copy, prefix, trim, matchCase);
}

QString StripPrefix(QString &text, const QString &prefix, bool trim, bool matchCase)
{
    if (trim)
        text = TrimBlanks(text);
    if (text.size() <= prefix.size())
        return QStringLiteral("");
    if (!headMatches(text, prefix, matchCase))
        return QStringLiteral("");
    return text.mid(prefix.size());
}

QString StripPrefix(const QString &text, const QString &prefix, bool trim, bool matchCase)
{
    QString copy = text;
    return StripPrefix(copy, prefix, trim, matchCase);
}

bool ChangeDirFromCommand(QString &command, QString *error)
{
    QString rest = StripPrefix(command, QStringLiteral("cd"), true, false);
    if (rest.isEmpty())
        rest = StripPrefix(command, QStringLiteral("chdir"), true, false);
    if (rest.isEmpty())
        return true;
    rest = TrimBlanks(rest);
    if (rest.isEmpty() || !QDir::setCurrent(rest)) {
        if (error)
            *error = ErrPathNotFound + QStringLiteral(": ") + rest;
        return false;
    }
    return true;
}

bool ChangeDirFromCommand(const QString &command, QString *error)
{
    QString copy = command;
    return ChangeDirFromCommand(copy, error);
}

QString AddQuotes(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void SelectComboItem(QComboBox *combo, QString &text)
{
    text = text.toLower();
    if (!combo || combo->count() == 0)
        return;
    int index = 0;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).toLower() == text) {
            index = i;
            break;
        }
    }
    combo->setCurrentIndex(index);
    // Listeners of the user's choice (the lookup pane reloads its list) must
    // hear a programmatic selection too.
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
}

void SelectComboItem(QComboBox *combo, const QString &text)
{
    QString copy = text;
    SelectComboItem(combo, copy);
}

} // namespace pellor

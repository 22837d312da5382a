#include "platform/langdef/LanguageDefinitionFile.h"

#include "platform/langdef/DefinitionText.h"

#include "platform/editor/TextEncoding.h"
#include "platform/savefile/SaveFile.h"
#include "platform/text/modUtils.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace pellor::languages {

std::array<LanguagePropertySlot, 14> LanguageProperties;

namespace {

const LanguagePropertySlot kProperties[LanguagePropertyCount] = {
    {QStringLiteral("Keywords"), QStringLiteral("Keywords of this language")},
    {QStringLiteral("Operators"), QStringLiteral("Operators of this language")},
    {QStringLiteral("Escape Character"), QStringLiteral("Escape Character(s) of this language")},
    {QStringLiteral("Multi Line Comments 1"), QStringLiteral("Enter How Multi Line Comments Start")},
    {QStringLiteral("Multi Line Comments 2"), QStringLiteral("Enter How Multi Line Comments End")},
    {QStringLiteral("Scope Keywords 1"), QStringLiteral("Enter How Scope Keywords Start")},
    {QStringLiteral("Scope Keywords 2"), QStringLiteral("Enter How Scope Keywords End")},
    {QStringLiteral("Single Line Comments"), QStringLiteral("Enter How Single Line Comments Start")},
    {QStringLiteral("String Delimiter"), QStringLiteral("Enter The String Delimiter")},
    {QStringLiteral("Tag Attribute Names"), QStringLiteral("Enter The Tag Attribute Names (for SGML style languages)")},
    {QStringLiteral("Tag Element Names"), QStringLiteral("Enter The Tag Element Names (for SGML style languages)")},
    {QStringLiteral("Tag Entities"), QStringLiteral("Enter The Tag Entities (for SGML style languages)")},
    {QStringLiteral("Termination Character"), QStringLiteral("Enter The Line Termination Character")},
};

const QString kCrLf = QStringLiteral("\r\n");
const QString kNewl = QStringLiteral("&newl;");

int propertyIndexOfKey(const QString &lowerKey)
{
    for (int i = 0; i < LanguagePropertyCount; ++i) {
        if (kProperties[i].name.compare(lowerKey, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Any line break (CR LF, CR or LF) replaced by `with`. A lone CR would end
// the line of the file and a lone LF would split a command's menu name from
// its lines, so none may reach the file as it is.
QString replaceLineBreaks(const QString &text, const QString &with)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            out += with;
        } else if (c == QLatin1Char('\n')) {
            out += with;
        } else {
            out += c;
        }
    }
    return out;
}

QString reduceBlanks(QString value)
{
    while (value.contains(QLatin1String("  ")))
        value.replace(QLatin1String("  "), QLatin1String(" "));
    return value;
}

// The whole text is a number (the conversion a Boolean or number reading of
// a stored text accepts).
bool wholeNumber(const QString &text, double &number)
{
    bool ok = false;
    number = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

// Case and Break of the loader: a non-zero number or the word True.
bool truthValue(const QString &value, bool fallback)
{
    double n = 0;
    if (wholeNumber(value, n))
        return n != 0;
    if (value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

int wholeRounded(double n)
{
    if (!std::isfinite(n) || n > 2147483647.0 || n < -2147483648.0)
        return 0;
    return int(std::nearbyint(n));
}

LanguageCommand parseCommand(const QString &value)
{
    LanguageCommand command;
    const QStringList parts = value.split(QLatin1Char('\n'));
    command.menuName = parts.value(0);
    if (parts.size() > 1)
        command.lines = QString(parts.at(1)).replace(kNewl, kCrLf);
    return command;
}

// A check box takes 0 or 1 only; any other number is refused and the box
// keeps what it had.
void setCheckValue(int &box, const QString &value)
{
    const double n = LeadingNumber(value);
    const int v = wholeRounded(n);
    if (v == 0 || v == 1)
        box = v;
}

} // namespace

void InitLanguageProperties()
{
    for (int i = 0; i < LanguagePropertyCount; ++i)
        LanguageProperties[i] = kProperties[i];
    LanguageProperties[13] = {};
}

QString LanguagePropertyName(int index)
{
    return (index >= 0 && index < LanguagePropertyCount) ? kProperties[index].name : QString();
}

double LeadingNumber(const QString &text)
{
    // Blanks anywhere before the digits are passed over, as the classic
    // number reading does; it stops at the first character that cannot
    // continue a number.
    QString digits;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        digits += text[i++];
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            seenDigit = true;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            digits += c;
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        QString exponent = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            exponent += text[j++];
        const qsizetype startDigits = j;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128)
            exponent += text[j++];
        if (j > startDigits)
            digits += exponent;
    }
    bool ok = false;
    const double n = QLocale::c().toDouble(digits, &ok);
    return ok ? n : 0;
}

QString LanguageDefinitionFile::ToText(const QString &dateTimeText)
{
    const QString rule = QStringLiteral("//") + QString(65, QLatin1Char('-'));
    QStringList lines;
    lines << rule << QStringLiteral("// Pellor - Language Definition File")
          << QStringLiteral("// Created By Pellor At ") + dateTimeText << rule << QString();
    // A line break typed into one of these boxes would end the line in the
    // file and turn the rest into lines of their own: it is stored as a blank.
    const QString blank = QStringLiteral(" ");
    lines << QStringLiteral("Name=") + replaceLineBreaks(name, blank)
          << QStringLiteral("Author=") + replaceLineBreaks(author, blank)
          << QStringLiteral("Description=") + replaceLineBreaks(description, blank)
          << QStringLiteral("Case=") + QString::number(caseValue)
          << QStringLiteral("Break=") + QString::number(breakValue)
          << QStringLiteral("Style=") + QString::number(style)
          << QStringLiteral("File Extensions=") + TrimBlanks(replaceLineBreaks(extensions, blank));
    for (int i = 0; i < LanguagePropertyCount; ++i) {
        properties[i] = reduceBlanks(properties[i]);
        // A final line feed is kept: only a carriage return ends a line of
        // the file, and a comment-mark list needs it (its mark is the list
        // without its last part, so "<!--" alone would give none).
        QString value = properties[i];
        const bool finalLf = value.endsWith(QLatin1Char('\n')) && !value.endsWith(QLatin1String("\r\n"));
        if (finalLf)
            value.chop(1);
        lines << kProperties[i].name + QLatin1Char('=') + replaceLineBreaks(value, blank)
                     + (finalLf ? QStringLiteral("\n") : QString());
    }
    for (const LanguageCommand &command : std::as_const(commands)) {
        lines << QStringLiteral("Command=") + replaceLineBreaks(command.menuName, blank)
                     + QLatin1Char('\n') + replaceLineBreaks(command.lines, kNewl);
    }
    // Every line ends with CR LF, and one more follows: the file ends with an empty line.
    return lines.join(kCrLf) + kCrLf + kCrLf;
}

bool LanguageDefinitionFile::SaveToFile(const QString &filename, QString *error)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(now.time(), QLocale::LongFormat);
    // In the older code page where every character fits, as the older
    // editors wrote it; UTF-8 only for a character it cannot hold.
    platform::TextEncoding encoding = platform::TextEncoding::Windows1252;
    const QByteArray bytes = platform::EncodeForWrite(ToText(stamp).toUtf8(), encoding);
    return pellor::platform::WriteWholeFile(filename, bytes, error);
}

bool LanguageDefinitionFile::LoadFromFile(const QString &filename)
{
    QStringList lines;
    if (!ReadDataLines(filename, lines))
        return false;
    commands.clear();
    for (QString &value : properties)
        value.clear();
    ForEachEntry(lines, [this](const QString &key, const QString &value) {
        if (key == QLatin1String("name")) {
            name = value;
        } else if (key == QLatin1String("author")) {
            author = value;
        } else if (key == QLatin1String("description")) {
            description = value;
        } else if (key == QLatin1String("case")) {
            setCheckValue(caseValue, value);
        } else if (key == QLatin1String("break")) {
            setCheckValue(breakValue, value);
        } else if (key == QLatin1String("style")) {
            const int v = wholeRounded(LeadingNumber(value));
            if (v == 0 || v == 1) // the style box has two entries
                style = v;
        } else if (key == QLatin1String("file extensions")) {
            extensions = value;
        } else if (key == QLatin1String("command")) {
            commands.append(parseCommand(value));
        } else if (const int p = propertyIndexOfKey(key); p >= 0) {
            properties[p] = value;
        }
    });
    return true;
}

LanguageRegistration ParseLanguageRegistration(const QStringList &lines)
{
    LanguageRegistration out;
    ForEachEntry(lines, [&out](const QString &key, const QString &value) {
        if (key == QLatin1String("name")) {
            out.name = value;
        } else if (key == QLatin1String("case")) {
            out.caseSensitive = truthValue(value, out.caseSensitive);
        } else if (key == QLatin1String("break")) {
            out.breakBefore = truthValue(value, out.breakBefore);
        } else if (key == QLatin1String("style")) {
            out.style = wholeRounded(LeadingNumber(value));
        } else if (key == QLatin1String("file extensions")) {
            out.extensions = value;
        } else if (const int p = propertyIndexOfKey(key); p >= 0) {
            out.lists[p] = value;
        }
    });
    for (QString &list : out.lists) {
        // Every blank separates two entries; "&spc;" stands for a blank
        // inside one entry, so it is turned back only after the split.
        list.replace(QLatin1Char(' '), QLatin1Char('\n'));
        list.replace(QLatin1String("&spc;"), QLatin1String(" "));
    }
    return out;
}

bool ReadLanguageRegistration(const QString &path, LanguageRegistration &out)
{
    QStringList lines;
    if (!ReadDataLines(path, lines))
        return false;
    out = ParseLanguageRegistration(lines);
    return true;
}

platform::CodeLanguageList CodeListOfProperty(int index)
{
    // Which list of the editor's language object each property fills.
    static constexpr platform::CodeLanguageList kListOfProperty[LanguagePropertyCount] = {
        platform::ListKeywords,
        platform::ListOperators,
        platform::ListEscape,
        platform::ListMultiLineCommentStarts,
        platform::ListMultiLineCommentEnds,
        platform::ListScopeOpen,
        platform::ListScopeClose,
        platform::ListSingleLineComments,
        platform::ListStringDelimiters,
        platform::ListTagAttributes,
        platform::ListTagElements,
        platform::ListTagEntities,
        platform::ListLineTerminator,
    };
    return kListOfProperty[qBound(0, index, LanguagePropertyCount - 1)];
}

platform::CodeLanguage MakeCodeLanguage(bool caseSensitive, int style,
                                        const std::array<QString, LanguagePropertyCount> &properties)
{
    platform::CodeLanguage language;
    language.caseSensitive = caseSensitive;
    language.style = style;
    for (int i = 0; i < LanguagePropertyCount; ++i)
        language.lists[CodeListOfProperty(i)] = properties[i];
    return language;
}

bool ReadLanguageCommands(const QString &path, QList<LanguageCommand> &out)
{
    QStringList lines;
    if (!ReadDataLines(path, lines))
        return false;
    out.clear();
    ForEachEntry(lines, [&out](const QString &key, const QString &value) {
        if (key == QLatin1String("command"))
            out.append(parseCommand(value));
    });
    return true;
}

} // namespace pellor::languages

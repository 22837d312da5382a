#include "platform/ftp/FtpListing.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace pellor::platform {

namespace {

QString decodeName(const QByteArray &bytes)
{
    // Servers send names as UTF-8 these days; an older one's bytes are kept
    // one character each.
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLatin1(bytes);
    return text;
}

int monthOf(const QString &token)
{
    static const QStringList months = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    return int(months.indexOf(token.toLower())) + 1;
}

struct Token
{
    QString text;
    qsizetype end = 0; // index just past the token
};

std::vector<Token> tokens(const QString &line, int count)
{
    std::vector<Token> out;
    qsizetype i = 0;
    while (i < line.size() && int(out.size()) < count) {
        while (i < line.size() && line[i] == u' ')
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != u' ')
            ++i;
        if (i > start)
            out.push_back({line.mid(start, i - start), i});
    }
    return out;
}

bool isDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

std::optional<FtpEntry> parseUnix(const QString &line, const QDateTime &now)
{
    static const QRegularExpression modes(QStringLiteral("^[-dlcbps][-rwxsStTlL]{9}"));
    if (!modes.match(line).hasMatch())
        return std::nullopt;
    const std::vector<Token> parts = tokens(line, 10);
    // Owner and group may be one token or two: find the month, which follows the size.
    for (size_t m = 3; m + 2 < parts.size(); ++m) {
        const int month = monthOf(parts[m].text);
        if (month == 0 || !isDigits(parts[m - 1].text) || !isDigits(parts[m + 1].text))
            continue;
        const QString &when = parts[m + 2].text;
        const int day = parts[m + 1].text.toInt();
        QTime time(0, 0);
        int year = now.date().year();
        if (when.contains(u':')) {
            time = QTime::fromString(when, QStringLiteral("H:mm"));
            if (QDateTime(QDate(year, month, day), time, Qt::UTC) > now.addDays(1))
                --year;
        } else if (isDigits(when)) {
            year = when.toInt();
        } else {
            continue;
        }
        // The name is everything after the one blank that ends the date.
        QString name = line.mid(parts[m + 2].end + 1);
        if (line[0] == u'l') {
            const qsizetype arrow = name.indexOf(QLatin1String(" -> "));
            if (arrow > 0)
                name.truncate(arrow);
        }
        FtpEntry entry;
        entry.name = name;
        entry.size = parts[m - 1].text.toLongLong();
        entry.modified = QDateTime(QDate(year, month, day), time.isValid() ? time : QTime(0, 0), Qt::UTC).toLocalTime();
        entry.created = entry.modified;
        entry.folder = line[0] == u'd';
        return entry;
    }
    return std::nullopt;
}

std::optional<FtpEntry> parseWindows(const QString &line)
{
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{1,2})-(\\d{1,2})-(\\d{2,4})\\s+(\\d{1,2}):(\\d{2})\\s*([AaPp][Mm])?\\s+(<DIR>|\\d+)\\s(.+)$"));
    const QRegularExpressionMatch match = form.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    int year = match.captured(3).toInt();
    if (year < 100)
        year += year < 70 ? 2000 : 1900;
    int hour = match.captured(4).toInt();
    const QString half = match.captured(6).toUpper();
    if (half == QLatin1String("PM") && hour < 12)
        hour += 12;
    if (half == QLatin1String("AM") && hour == 12)
        hour = 0;
    FtpEntry entry;
    // Windows servers align the name with blanks after the size.
    entry.name = match.captured(8).trimmed();
    entry.folder = match.captured(7) == QLatin1String("<DIR>");
    entry.size = entry.folder ? 0 : match.captured(7).toLongLong();
    entry.modified = QDateTime(QDate(year, match.captured(1).toInt(), match.captured(2).toInt()),
                               QTime(hour, match.captured(5).toInt()), Qt::UTC)
                         .toLocalTime();
    entry.created = entry.modified;
    return entry;
}

} // namespace

std::vector<FtpEntry> ParseFtpListing(const QByteArray &listing, const QDateTime &now)
{
    std::vector<FtpEntry> entries;
    for (QByteArray raw : listing.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (raw.isEmpty())
            continue;
        const QString line = decodeName(raw);
        std::optional<FtpEntry> entry = parseUnix(line, now.toUTC());
        if (!entry)
            entry = parseWindows(line);
        if (!entry || entry->name.isEmpty() || entry->name == QLatin1String(".") || entry->name == QLatin1String(".."))
            continue;
        entries.push_back(*entry);
    }
    return entries;
}

void FtpReplyLines::add(const QString &line)
{
    const bool coded = line.size() >= 4 && line[0].isDigit() && line[1].isDigit() && line[2].isDigit();
    if (multi) {
        open += u'\n' + line;
        if (coded && line[3] == u' ' && line.left(3) == open.left(3)) {
            replies << open;
            multi = false;
        }
        return;
    }
    if (coded && line[3] == u'-') {
        open = line;
        multi = true;
        return;
    }
    replies << line;
}

QString FtpFolderOfReply(const QString &reply)
{
    const qsizetype first = reply.indexOf(u'"');
    if (!reply.startsWith(QLatin1String("257")) || first < 0)
        return {};
    QString folder;
    for (qsizetype i = first + 1; i < reply.size(); ++i) {
        if (reply[i] == u'"') {
            if (i + 1 < reply.size() && reply[i + 1] == u'"') {
                folder += u'"';
                ++i;
                continue;
            }
            return folder;
        }
        folder += reply[i];
    }
    return {};
}

bool FtpPatternMatches(const QString &pattern, const QString &name)
{
    if (pattern.isEmpty() || pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return true;
    // Iterative wildcard match with one back-tracking point.
    qsizetype p = 0, n = 0, star = -1, mark = 0;
    while (n < name.size()) {
        // A "*" of the pattern is a wildcard even where the name has one.
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            mark = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace pellor::platform

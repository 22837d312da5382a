// Numbers and dates as text: parsing as the language reads them and the
// en-US forms it writes.

#include "platform/script/Value.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace pellor::platform::vbs {

bool parseNumber(const QString &text, double &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.startsWith(QLatin1Char('&'))) {
        if (t.size() < 3)
            return false;
        const QChar k = t[1].toUpper();
        QString digits = t.mid(2);
        if (digits.endsWith(QLatin1Char('&')))
            digits.chop(1);
        bool ok = false;
        qulonglong n = 0;
        if (k == QLatin1Char('H'))
            n = digits.toULongLong(&ok, 16);
        else if (k == QLatin1Char('O'))
            n = digits.toULongLong(&ok, 8);
        if (!ok || n > 0xFFFFFFFFull)
            return false;
        // Hex and octal text is a 16- or 32-bit pattern: &HFFFF is -1.
        if (n <= 0xFFFF && digits.size() <= 4 && k == QLatin1Char('H'))
            out = int16_t(uint16_t(n));
        else
            out = int32_t(uint32_t(n));
        return true;
    }
    // Digits with one point and an exponent; no words such as "inf".
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?$"));
    if (!re.match(t).hasMatch())
        return false;
    QString c = t;
    c.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    out = c.toDouble(&ok);
    return ok && std::isfinite(out);
}

static QString formatSignificant(double d, int digits)
{
    if (d == 0)
        return QStringLiteral("0");
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, d);
    QString s = QString::fromLatin1(buf);
    const int epos = s.indexOf(QLatin1Char('e'));
    const int exp = s.mid(epos + 1).toInt();
    if (exp >= digits || exp < -5) {
        QString mant = s.left(epos);
        if (mant.contains(QLatin1Char('.'))) {
            while (mant.endsWith(QLatin1Char('0')))
                mant.chop(1);
            if (mant.endsWith(QLatin1Char('.')))
                mant.chop(1);
        }
        return mant + QStringLiteral("E") + (exp < 0 ? QStringLiteral("-") : QStringLiteral("+"))
               + QString::number(std::abs(exp)).rightJustified(2, QLatin1Char('0'));
    }
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exp), d);
    s = QString::fromLatin1(buf);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString formatDouble(double d) { return formatSignificant(d, 15); }
QString formatSingle(float f) { return formatSignificant(f, 7); }

QString formatCurrency(int64_t scaled)
{
    const bool neg = scaled < 0;
    const uint64_t a = neg ? uint64_t(-(scaled + 1)) + 1 : uint64_t(scaled);
    QString s = QString::number(a / 10000);
    uint64_t frac = a % 10000;
    if (frac) {
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return neg ? QLatin1Char('-') + s : s;
}

static constexpr qint64 kJulianOfZero = 2415019; // 30 December 1899

bool isValidDate(double serial)
{
    // A negative serial counts its time part backwards: -657434.5 is noon of
    // the first day, so the bounds are open at whole days.
    return serial > -657435.0 && serial < 2958466.0;
}

Value checkedDate(double serial)
{
    if (!isValidDate(serial))
        raise(err::Overflow);
    return Value::makeDate(serial);
}

double dateFromParts(int y, int m, int d)
{
    // Month and day may run over, as DateSerial allows: roll them first.
    int64_t year = int64_t(y) + (int64_t(m) - 1) / 12;
    int64_t month = (int64_t(m) - 1) % 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    if (year < 0 || year > 10000)
        raise(err::InvalidCall);
    const QDate first(int(year), int(month) + 1, 1);
    const double serial = double(first.toJulianDay() - kJulianOfZero) + (double(d) - 1);
    if (!first.isValid() || !isValidDate(serial))
        raise(err::InvalidCall);
    return serial;
}

void dateToParts(double date, int &y, int &m, int &d)
{
    if (!isValidDate(date))
        raise(err::Overflow);
    const double day = std::trunc(date);
    const QDate q = QDate::fromJulianDay(qint64(day) + kJulianOfZero);
    y = q.year();
    m = q.month();
    d = q.day();
}

void timeToParts(double date, int &h, int &mi, int &s)
{
    if (!isValidDate(date))
        raise(err::Overflow);
    double frac = std::fabs(date - std::trunc(date));
    long secs = std::lround(frac * 86400.0);
    if (secs >= 86400)
        secs = 86399;
    h = int(secs / 3600);
    mi = int(secs / 60 % 60);
    s = int(secs % 60);
}

QString formatDate(double date)
{
    int y, m, d, h, mi, s;
    dateToParts(date, y, m, d);
    timeToParts(date, h, mi, s);
    // A date of day zero is a time of day: it shows as the time alone.
    const bool hasDate = std::trunc(date) != 0;
    const bool hasTime = h || mi || s || !hasDate;
    QString out;
    if (hasDate)
        out = formatShortDate(y, m, d);
    if (hasTime) {
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += formatLongTime(h, mi, s);
    }
    return out;
}

QString formatShortDate(int y, int m, int d)
{
    return QStringLiteral("%1/%2/%3").arg(m).arg(d).arg(y);
}

QString formatLongTime(int h, int mi, int s)
{
    return QStringLiteral("%1:%2:%3 %4")
        .arg(h % 12 == 0 ? 12 : h % 12)
        .arg(mi, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'))
        .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

static int monthFromName(const QString &w)
{
    static const char *names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                  "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString l = w.toLower();
    if (l.size() < 3)
        return 0;
    for (int i = 0; i < 12; ++i)
        if (l.startsWith(QLatin1String(names[i])))
            return i + 1;
    return 0;
}

bool parseDate(const QString &text, double &out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    double timePart = 0;
    bool hasTime = false;
    // Time: h:mm[:ss] [AM|PM] at the end (or alone).
    static const QRegularExpression timeRe(
        QStringLiteral("(^|\\s)(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?$"));
    static const QRegularExpression hourRe(QStringLiteral("(^|\\s)(\\d{1,2})\\s*([AaPp][Mm])$"));
    QRegularExpressionMatch tm = timeRe.match(t);
    int h = 0, mi = 0, s = 0;
    QString ampm;
    if (tm.hasMatch()) {
        h = tm.captured(2).toInt();
        mi = tm.captured(3).toInt();
        s = tm.captured(4).toInt();
        ampm = tm.captured(5).toUpper();
        t = t.left(tm.capturedStart(0)).trimmed();
        hasTime = true;
    } else if ((tm = hourRe.match(t)).hasMatch()) {
        h = tm.captured(2).toInt();
        ampm = tm.captured(3).toUpper();
        t = t.left(tm.capturedStart(0)).trimmed();
        hasTime = true;
    }
    if (hasTime) {
        if (!ampm.isEmpty()) {
            if (h < 1 || h > 12)
                return false;
            h = h % 12 + (ampm == QLatin1String("PM") ? 12 : 0);
        }
        if (h > 23 || mi > 59 || s > 59)
            return false;
        timePart = (h * 3600 + mi * 60 + s) / 86400.0;
    }
    if (t.isEmpty()) {
        if (!hasTime)
            return false;
        out = timePart;
        return true;
    }
    int y = 0, m = 0, d = 0;
    static const QRegularExpression numeric(
        QStringLiteral("^(\\d{1,4})[/\\-.](\\d{1,2})[/\\-.](\\d{1,4})$"));
    static const QRegularExpression shortNumeric(QStringLiteral("^(\\d{1,2})[/\\-](\\d{1,2})$"));
    static const QRegularExpression words(
        QStringLiteral("^(?:(\\d{1,2})[\\s\\-]+([A-Za-z]+)|([A-Za-z]+)[\\s\\-]+(\\d{1,2}))[,\\s\\-]+(\\d{1,4})$"));
    QRegularExpressionMatch dm;
    if ((dm = numeric.match(t)).hasMatch()) {
        const int a = dm.captured(1).toInt(), b = dm.captured(2).toInt(), c = dm.captured(3).toInt();
        if (dm.captured(1).size() >= 3) { // year first
            y = a; m = b; d = c;
        } else {
            m = a; d = b; y = c;
            if (m > 12 && d <= 12)
                std::swap(m, d);
        }
    } else if ((dm = shortNumeric.match(t)).hasMatch()) {
        m = dm.captured(1).toInt();
        d = dm.captured(2).toInt();
        y = QDate::currentDate().year();
    } else if ((dm = words.match(t)).hasMatch()) {
        if (!dm.captured(1).isEmpty()) {
            d = dm.captured(1).toInt();
            m = monthFromName(dm.captured(2));
        } else {
            m = monthFromName(dm.captured(3));
            d = dm.captured(4).toInt();
        }
        y = dm.captured(5).toInt();
    } else {
        return false;
    }
    if (y < 100 && dm.captured(3).size() <= 2)
        y += y < 30 ? 2000 : 1900;
    if (!QDate(y, m, d).isValid() || y < 100 || y > 9999)
        return false;
    const double day = dateFromParts(y, m, d);
    out = day < 0 ? day - timePart : day + timePart;
    return true;
}

} // namespace pellor::platform::vbs

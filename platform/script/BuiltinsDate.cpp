// Built-in functions for dates and times.

#include "platform/script/BuiltinSupport.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace pellor::platform::vbs::builtins {

// Turns script values into date serials and back, and does the arithmetic of the date and time
// functions. A date is a double that counts days from 30 December 1899, with the time of day as
// its fraction. The functions read their dates with dateOf, split the serial with dateToParts and
// timeToParts where they need calendar fields, and return a new Date, a number or a text. A Null
// date is dealt with before dateOf is called, since dateOf raises an error for it. addDateBuiltins
// enters the functions in the table that findBuiltin searches.
double dateOf(const Value &v0)
{
    const Value v = Runtime::plain(v0);
    if (v.kind() == Kind::Date)
        return v.dateValue();
    if (v.isString()) {
        double d;
        if (parseDate(v.string(), d))
            return d;
        if (parseNumber(v.string(), d))
            return checkedDate(d).dateValue();
        raise(err::TypeMismatch);
    }
    if (v.isNull())
        raise(err::InvalidNull);
    return checkedDate(v.toDouble()).dateValue();
}

int weekdayOf(double serial, int firstDay)
{
    // Serial 0 (30 December 1899) was a Saturday (7).
    if (!isValidDate(serial))
        raise(err::Overflow);
    const int64_t day = int64_t(std::floor(serial));
    // Adding 7 lifts the negative remainders of days before serial 0, and the 6 puts serial 0 on a
    // Saturday: (0 + 7 + 6) % 7 + 1 is 7, while serial 1 gives 1, a Sunday.
    const int w = int(((day % 7) + 7 + 6) % 7) + 1; // 1 = Sunday
    if (firstDay == 0)
        firstDay = 1;
    // Counts from firstDay: a Saturday, 7, in a week that starts on Monday, 2, gives (7 - 2 + 7) %
    // 7 + 1 = 6.
    return (w - firstDay + 7) % 7 + 1;
}

namespace {

double nowSerial()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    // The first division is between integers and drops the milliseconds, so the serial carries
    // whole seconds; fTimer divides by 1000.0 and keeps them.
    return dateFromParts(d.year(), d.month(), d.day()) + now.time().msecsSinceStartOfDay() / 1000 / 86400.0;
}

Value fNow(Runtime &, A &) { return Value::makeDate(nowSerial()); }
Value fDate(Runtime &, A &) { return Value::makeDate(std::floor(nowSerial())); }
Value fTime(Runtime &, A &)
{
    const double n = nowSerial();
    return Value::makeDate(n - std::floor(n));
}
Value fTimer(Runtime &, A &)
{
    return Value::makeSingle(float(QTime::currentTime().msecsSinceStartOfDay() / 1000.0));
}

template <int Which>
Value datePart(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    const double d = dateOf(arg(a, 0));
    int y, m, dd, h, mi, s;
    dateToParts(d, y, m, dd);
    timeToParts(d, h, mi, s);
    // Which picks from this order, so the template numbers in addDateBuiltins must follow it: 0 is
    // the year and 5 the second.
    const int parts[] = {y, m, dd, h, mi, s};
    return Value(int16_t(parts[Which]));
}


Value fWeekday(Runtime &, A &a)
{
    // The first day is checked also when the date is Null.
    const int first = optInt(a, 1, 1);
    if (first < 0 || first > 7)
        raise(err::InvalidCall);
    if (arg(a, 0).isNull())
        return Value::null();
    return Value(int16_t(weekdayOf(dateOf(arg(a, 0)), first)));
}

// Whole units of an interval to add: a count that cannot land inside the
// range of dates is refused before any arithmetic.
int64_t unitsToAdd(double n, double perYear)
{
    const double k = std::trunc(n);
    // The limit is ten thousand years' worth of units, 3660000 for days, which also keeps the cast
    // below in range. Written with a not, the test refuses NaN too. Fractions are already cut, so
    // 1.9 and -1.9 count as 1 and -1.
    if (!(std::fabs(k) <= 10000.0 * perYear))
        raise(err::InvalidCall);
    return int64_t(k);
}

double addMonths(double d, int64_t months)
{
    int y, m, dd;
    dateToParts(d, y, m, dd);
    // Months are counted from year 0 with January as 0, so 31 January 2023 plus one month is
    // 24277, which splits into year 2023 and month 2.
    const int64_t total = int64_t(y) * 12 + (m - 1) + months;
    if (total < 100 * 12 || total >= 10000 * 12)
        raise(err::InvalidCall);
    const int ny = int(total / 12), nm = int(total % 12) + 1;
    // A day that the new month lacks moves to its last day: 31 January 2023 plus a month gives 28
    // February.
    const int last = QDate(ny, nm, 1).daysInMonth();
    const double frac = d - std::trunc(d);
    return dateFromParts(ny, nm, std::min(dd, last)) + frac;
}

Value fDateAdd(Runtime &, A &a)
{
    const QString iv = str(a, 0).toLower();
    const double n = plainArg(a, 1).toDouble();
    if (arg(a, 2).isNull())
        return Value::null();
    const double d = dateOf(arg(a, 2));
    double r;
    // Years and quarters go through addMonths to get the same cut to the month's last day: 29
    // February 2024 plus a year is 28 February 2025. Among the interval names "n" is the minute,
    // because "m" is the month, and "w" adds single days just like "d".
    if (iv == QLatin1String("yyyy")) r = addMonths(d, unitsToAdd(n, 1) * 12);
    else if (iv == QLatin1String("q")) r = addMonths(d, unitsToAdd(n, 4) * 3);
    else if (iv == QLatin1String("m")) r = addMonths(d, unitsToAdd(n, 12));
    else if (iv == QLatin1String("y") || iv == QLatin1String("d") || iv == QLatin1String("w")) r = d + double(unitsToAdd(n, 366));
    else if (iv == QLatin1String("ww")) r = d + 7.0 * double(unitsToAdd(n, 53));
    else if (iv == QLatin1String("h")) r = d + double(unitsToAdd(n, 366.0 * 24)) / 24.0;
    else if (iv == QLatin1String("n")) r = d + double(unitsToAdd(n, 366.0 * 1440)) / 1440.0;
    else if (iv == QLatin1String("s")) r = d + double(unitsToAdd(n, 366.0 * 86400)) / 86400.0;
    else raise(err::InvalidCall);
    // unitsToAdd limits only the count; the date it leads to can still fall outside the range, so
    // the sum is tested too.
    if (!isValidDate(r))
        raise(err::InvalidCall);
    return Value::makeDate(r);
}

int64_t secondsOf(double d)
{
    int h, mi, s;
    timeToParts(d, h, mi, s);
    const int64_t day = int64_t(std::trunc(d));
    return day * 86400 + (d < 0 ? -1 : 1) * (h * 3600 + mi * 60 + s);
}

Value fDateDiff(Runtime &, A &a)
{
    const QString iv = str(a, 0).toLower();
    if (arg(a, 1).isNull() || arg(a, 2).isNull())
        return Value::null();
    const double d1 = dateOf(arg(a, 1)), d2 = dateOf(arg(a, 2));
    int y1, m1, dd1, y2, m2, dd2;
    dateToParts(d1, y1, m1, dd1);
    dateToParts(d2, y2, m2, dd2);
    int64_t r;
    // Years, quarters, months and clock units count the boundaries crossed, not full spans: 31
    // December to 1 January is one year, and 10:59 to 11:00 is one hour. "w" differs and counts
    // full spans of seven days.
    if (iv == QLatin1String("yyyy")) r = y2 - y1;
    else if (iv == QLatin1String("q")) r = (y2 * 4 + (m2 - 1) / 3) - (y1 * 4 + (m1 - 1) / 3);
    else if (iv == QLatin1String("m")) r = (y2 * 12 + m2) - (y1 * 12 + m1);
    else if (iv == QLatin1String("y") || iv == QLatin1String("d"))
        r = int64_t(std::floor(d2)) - int64_t(std::floor(d1));
    else if (iv == QLatin1String("w")) r = (int64_t(std::floor(d2)) - int64_t(std::floor(d1))) / 7;
    else if (iv == QLatin1String("ww")) {
        const int first = optInt(a, 3, 1);
        // Both dates move back to the start of their week, so the gap is a multiple of 7. With
        // weeks from Sunday, Saturday serial 7 moves to 1 and Sunday serial 8 stays, which makes
        // one week.
        const int64_t a1 = int64_t(std::floor(d1)) - (weekdayOf(d1, first) - 1);
        const int64_t a2 = int64_t(std::floor(d2)) - (weekdayOf(d2, first) - 1);
        r = (a2 - a1) / 7;
    } else if (iv == QLatin1String("h")) r = secondsOf(d2) / 3600 - secondsOf(d1) / 3600;
    else if (iv == QLatin1String("n")) r = secondsOf(d2) / 60 - secondsOf(d1) / 60;
    else if (iv == QLatin1String("s")) r = secondsOf(d2) - secondsOf(d1);
    else raise(err::InvalidCall);
    if (r < INT32_MIN || r > INT32_MAX)
        raise(err::Overflow);
    return Value(int32_t(r));
}

Value fDatePart(Runtime &, A &a)
{
    const QString iv = str(a, 0).toLower();
    if (arg(a, 1).isNull())
        return Value::null();
    const double d = dateOf(arg(a, 1));
    int y, m, dd, h, mi, s;
    dateToParts(d, y, m, dd);
    timeToParts(d, h, mi, s);
    if (iv == QLatin1String("yyyy")) return Value(int32_t(y));
    if (iv == QLatin1String("q")) return Value(int32_t((m - 1) / 3 + 1));
    if (iv == QLatin1String("m")) return Value(int32_t(m));
    if (iv == QLatin1String("y")) return Value(int32_t(QDate(y, m, dd).dayOfYear()));
    if (iv == QLatin1String("d")) return Value(int32_t(dd));
    if (iv == QLatin1String("w")) return Value(int32_t(weekdayOf(d, optInt(a, 2, 1))));
    if (iv == QLatin1String("ww")) {
        const double jan1 = dateFromParts(y, 1, 1);
        const int first = optInt(a, 2, 1);
        // Week 1 is the one that contains 1 January, however short. In 2022 that day was a
        // Saturday, so with weeks from Sunday the second of January is already in week 2.
        const int64_t start = int64_t(jan1) - (weekdayOf(jan1, first) - 1);
        return Value(int32_t((int64_t(std::floor(d)) - start) / 7 + 1));
    }
    if (iv == QLatin1String("h")) return Value(int32_t(h));
    if (iv == QLatin1String("n")) return Value(int32_t(mi));
    if (iv == QLatin1String("s")) return Value(int32_t(s));
    raise(err::InvalidCall);
}

Value fDateSerial(Runtime &, A &a)
{
    // The parts are Integers, as the language declares them.
    int y = plainArg(a, 0).toInteger();
    // Of the short years, 29 gives 2029 and 30 gives 1930. Negative years and those from 100 on
    // pass unchanged.
    if (y >= 0 && y < 30)
        y += 2000;
    else if (y >= 30 && y < 100)
        y += 1900;
    return Value::makeDate(dateFromParts(y, plainArg(a, 1).toInteger(), plainArg(a, 2).toInteger()));
}

Value fTimeSerial(Runtime &, A &a)
{
    const double secs = double(plainArg(a, 0).toInteger()) * 3600 + double(plainArg(a, 1).toInteger()) * 60
                        + double(plainArg(a, 2).toInteger());
    double d = secs / 86400.0;
    if (d < 0) {
        // Negative times count back from midnight with a positive time part.
        const double day = std::floor(d);
        // For -6 hours d is -0.25 and day is -1; the time since that midnight, 0.75, is then
        // subtracted and gives -1.75, which stands for 18:00 on 29 December 1899.
        d = day - (d - day);
    }
    return Value::makeDate(d);
}

Value fDateValue(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    // trunc and not floor, since the fraction of a negative serial is a time within its day: -1.75
    // belongs to day -1.
    return Value::makeDate(std::trunc(dateOf(arg(a, 0))));
}

Value fTimeValue(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    const double d = dateOf(arg(a, 0));
    return Value::makeDate(std::fabs(d - std::trunc(d)));
}

const char *const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};
const char *const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

Value fMonthName(Runtime &, A &a)
{
    const int m = lng(a, 0);
    if (m < 1 || m > 12)
        raise(err::InvalidCall);
    const bool abbrev = has(a, 1) && plainArg(a, 1).toBool();
    const QString n = QString::fromLatin1(kMonths[m - 1]);
    return Value(abbrev ? n.left(3) : n);
}

Value fWeekdayName(Runtime &, A &a)
{
    const int w = lng(a, 0);
    const bool abbrev = has(a, 1) && !arg(a, 1).isEmpty() && plainArg(a, 1).toBool();
    int first = optInt(a, 2, 1);
    if (first == 0)
        first = 1;
    if (w < 1 || w > 7 || first < 1 || first > 7)
        raise(err::InvalidCall);
    // w counts from first: with weeks from Monday, 2, day 7 gives (6 + 1) % 7 = 0, which is
    // Sunday.
    const QString n = QString::fromLatin1(kDays[(w - 1 + first - 1) % 7]);
    return Value(abbrev ? n.left(3) : n);
}

Value fFormatDateTime(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        raise(err::TypeMismatch);
    const double d = dateOf(arg(a, 0));
    const int fmt = optInt(a, 1, 0);
    int y, m, dd, h, mi, s;
    dateToParts(d, y, m, dd);
    timeToParts(d, h, mi, s);
    switch (fmt) {
    case 0: return Value(formatDate(d));
    case 1:
        return Value(QStringLiteral("%1, %2 %3, %4")
                         .arg(QString::fromLatin1(kDays[weekdayOf(d, 1) - 1]),
                              QString::fromLatin1(kMonths[m - 1]))
                         .arg(dd)
                         .arg(y));
    case 2: return Value(formatShortDate(y, m, dd));
    case 3: return Value(formatLongTime(h, mi, s));
    case 4: return Value(QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(mi, 2, 10, QLatin1Char('0')));
    default: raise(err::InvalidCall);
    }
}

} // namespace

void addDateBuiltins(Table &t)
{
    add(t, "FormatDateTime", fFormatDateTime, 1, 2);
    add(t, "Now", fNow, 0, 0);
    add(t, "Date", fDate, 0, 0);
    add(t, "Time", fTime, 0, 0);
    add(t, "Timer", fTimer, 0, 0);
    add(t, "Year", datePart<0>, 1, 1);
    add(t, "Month", datePart<1>, 1, 1);
    add(t, "Day", datePart<2>, 1, 1);
    add(t, "Hour", datePart<3>, 1, 1);
    add(t, "Minute", datePart<4>, 1, 1);
    add(t, "Second", datePart<5>, 1, 1);
    add(t, "Weekday", fWeekday, 1, 2);
    add(t, "DateAdd", fDateAdd, 3, 3);
    add(t, "DateDiff", fDateDiff, 3, 5);
    add(t, "DatePart", fDatePart, 2, 4);
    add(t, "DateSerial", fDateSerial, 3, 3);
    add(t, "TimeSerial", fTimeSerial, 3, 3);
    add(t, "DateValue", fDateValue, 1, 1);
    add(t, "TimeValue", fTimeValue, 1, 1);
    add(t, "MonthName", fMonthName, 1, 2);
    add(t, "WeekdayName", fWeekdayName, 1, 3);
}

} // namespace pellor::platform::vbs::builtins

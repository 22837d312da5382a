#include "platform/text/NameFilter.h"

#include <algorithm>

namespace pellor {

namespace {

bool sameLetter(QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); }

} // namespace

bool MatchesWildcard(QStringView name, QStringView pattern)
{
    // The usual matcher that remembers the last "*" and lets it take one
    // more character whenever the rest fails to match.
    qsizetype n = 0, p = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || sameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

QStringList EntriesMatching(const QDir &dir, const QStringList &patterns, QDir::Filters filters, QDir::SortFlags sort)
{
    const bool plain = std::none_of(patterns.begin(), patterns.end(),
                                    [](const QString &pattern) { return pattern.contains(QLatin1Char('[')); });
    // Case-sensitive patterns, and folders listed whatever their names, are
    // left to the listing too.
    if (!plain || filters.testAnyFlags(QDir::CaseSensitive | QDir::AllDirs))
        return dir.entryList(patterns, filters, sort);
    QDir unfiltered(dir);
    unfiltered.setNameFilters({});
    QStringList names = unfiltered.entryList(filters, sort);
    if (patterns.isEmpty())
        return names;
    names.removeIf([&patterns](const QString &name) {
        return std::none_of(patterns.begin(), patterns.end(),
                            [&name](const QString &pattern) { return MatchesWildcard(name, pattern); });
    });
    return names;
}

} // namespace pellor

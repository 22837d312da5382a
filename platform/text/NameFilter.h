#pragma once
// Folder listings filtered by wildcard patterns ("*.luk", "session-*"),
// matched as a folder listing's name filters match them: "*" stands for any
// run of characters, "?" for one, letter case does not count.
//
// A listing with name filters compiles a regular expression for each of its
// patterns every time; the start lists several folders that way. Patterns
// with a character class ("[...]") are left to the listing itself.

#include <QDir>
#include <QStringList>
#include <QStringView>

namespace pellor {

bool MatchesWildcard(QStringView name, QStringView pattern);

// dir.entryList(patterns, filters, sort), without the regular expressions.
QStringList EntriesMatching(const QDir &dir, const QStringList &patterns, QDir::Filters filters,
                            QDir::SortFlags sort = QDir::NoSort);

} // namespace pellor

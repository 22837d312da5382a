/*
 * Checks the program's own wildcard matching and folder listing against fixed results and against
 * Qt. The first test feeds single names and patterns to the matcher. The second fills a temporary
 * folder with files and subfolders, then requires the listing to equal QDir's for the same
 * patterns, filters and sort flags.
 */
#include "platform/text/NameFilter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using pellor::EntriesMatching;
using pellor::MatchesWildcard;

TEST(NameFilter, WildcardsAsAListingMatchesThem)
{
    // A star may have to take more than its first chance: in "abcbc" the pattern "a*bc" meets "bc"
    // right after the "a", but only the last "bc" ends the name. An empty pattern matches no "a",
    // while a star matches even an empty name.
    const struct { const char *name, *pattern; bool matches; } cases[] = {
        {"HTML Tags.luk", "*.luk", true},
        {"HTML Tags.LUK", "*.luk", true},
        {"tags.luk.bak", "*.luk", false},
        {".luk", "*.luk", true},
        {"luk", "*.luk", false},
        {"session-12", "session-*", true},
        {"session", "session-*", false},
        {"a.evbs", "*.vbs", false},
        {"a.vbs", "*.evbs", false},
        {"abcbc", "a*bc", true},
        {"abcbd", "a*bc", false},
        {"x1.ini", "x?.ini", true},
        {"x12.ini", "x?.ini", false},
        {"anything", "*", true},
        {"", "*", true},
        {"a", "", false},
        {"a.b.c", "*.*.*", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MatchesWildcard(QString::fromUtf8(c.name), QString::fromLatin1(c.pattern)), c.matches)
            << c.name << " / " << c.pattern;
}

// The same names, in the same order, as the listing's own name filters give.
TEST(NameFilter, ListsWhatTheFolderListingLists)
{
    QTemporaryDir dir;
    for (const char *name : {"b.luk", "A.luk", "c.LUK", "d.luk.old", "e.ini", "Ä.luk", "session-1", "session-x.auto"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Folders with matching names show that the filters count too: "other.luk" must stay out of
    // the file listings, and "session-2" is the only "session-*" entry when folders are asked for.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("session-2")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("other.luk")));
    const QDir folder(dir.path());
    const struct { QStringList patterns; QDir::Filters filters; QDir::SortFlags sort; } cases[] = {
        {{"*.luk"}, QDir::Files, QDir::Name},
        {{"*.luk"}, QDir::Files, QDir::Name | QDir::IgnoreCase},
        {{"*.luk", "*.ini"}, QDir::Files | QDir::Hidden, QDir::Name},
        {{"session-*"}, QDir::Dirs, QDir::Name},
        {{"*.auto"}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name},
        {{"*.luk"}, QDir::Files | QDir::CaseSensitive, QDir::Name},
        {{}, QDir::Files, QDir::Name},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EntriesMatching(folder, c.patterns, c.filters, c.sort), folder.entryList(c.patterns, c.filters, c.sort))
            << c.patterns.join(',').toStdString();
    // A fixed list as well, so that the test does not rest on the comparison alone. "c.LUK" is in
    // because case is ignored without the CaseSensitive flag.
    EXPECT_EQ(EntriesMatching(folder, {"*.luk"}, QDir::Files, QDir::Name),
              (QStringList{"A.luk", "b.luk", "c.LUK", "Ä.luk"}));
}

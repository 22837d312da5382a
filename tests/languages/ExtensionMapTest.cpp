// The extension map and the filter texts built from it.
#include "languages/ExtensionMap.h"
#include "core/ProgramFilters.h"

#include <gtest/gtest.h>

using namespace pellor::languages;

namespace {

// Checks how language extensions are turned into a lookup map and into the filter texts for the
// file dialogs. The filters and the map are globals that outlive a test, so each test starts by
// restoring both; ResetProgramFilters leaves the map alone, which is why lstSub is cleared
// separately. AddLanguageFileTypes then feeds map and filters together, and BuildFileFilter has to
// run before SaveFilter shows newly added languages.
class ExtensionMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramFilters();
        lstSub().clear();
    }
};

TEST_F(ExtensionMapTest, StartTextsAreExact)
{
    EXPECT_TRUE(OpenFilter.startsWith(QStringLiteral("Text Files|*.txt|Html Files|*.html;*.htm;*.shtml;*.htt|")));
    EXPECT_TRUE(OpenFilter.endsWith(QStringLiteral("|Binary Files|*.exe;*.dll;*.ocx;*.com")));
    // A filter is a row of caption|patterns pairs, so n pairs hold 2n - 1 bars: 23 bars mean 12
    // pairs.
    EXPECT_EQ(OpenFilter.count(QLatin1Char('|')), 23);
    EXPECT_TRUE(MostFilesPatterns.startsWith(QStringLiteral("Most Files|*.htm;*.luk;")));
    EXPECT_EQ(MostFilesPatterns.count(QStringLiteral("*.")), 45);
    EXPECT_EQ(OpenFilterBase, OpenFilter);
    EXPECT_EQ(MostFilesPatternsBase, MostFilesPatterns);
}

TEST_F(ExtensionMapTest, FirstLanguageKeepsAnExtension)
{
    // The first call claims htm and html. The second finds htm taken and is left with xhtml, so
    // its filter pair names just that one.
    AddLanguageFileTypes(QStringLiteral("htm html"), QStringLiteral("HTML"), false);
    AddLanguageFileTypes(QStringLiteral("htm xhtml"), QStringLiteral("XHTML"), false);
    EXPECT_EQ(GetExtLanguage(QStringLiteral("htm")), QStringLiteral("HTML"));
    // The lookup ignores surrounding blanks and letter case.
    EXPECT_EQ(GetExtLanguage(QStringLiteral("  HTML ")), QStringLiteral("HTML"));
    EXPECT_EQ(GetExtLanguage(QStringLiteral("xhtml")), QStringLiteral("XHTML"));
    EXPECT_EQ(GetExtLanguage(QStringLiteral("nope")), QString());
    // The reverse lookup gives the first extension a language really obtained: xhtml for XHTML, as
    // htm went to HTML.
    EXPECT_EQ(GetLanguageExt(QStringLiteral("xhtml")), QStringLiteral("xhtml"));
    EXPECT_EQ(GetLanguageExt(QStringLiteral("HTML")), QStringLiteral("htm"));
    EXPECT_EQ(OpenFilter, OpenFilterBase + QStringLiteral("|HTML Source Files|*.htm;*.html")
                              + QStringLiteral("|XHTML Source Files|*.xhtml"));
    // The base text already lists *.htm, and it is appended again: this text is not searched for
    // duplicates.
    EXPECT_EQ(MostFilesPatterns, MostFilesPatternsBase + QStringLiteral(";*.htm;*.html;*.xhtml"));
    // Letter case does not make a second key.
    AddLanguageFileTypes(QStringLiteral("HTM"), QStringLiteral("Other"), false);
    EXPECT_EQ(lstSub().count(), 3);
}

TEST_F(ExtensionMapTest, StarPipeAndSkippedItems)
{
    struct Case
    {
        // An empty pair or mostFiles means that the filter text must stay as it was. The rows
        // count map entries, which can exist without a pattern.
        const char *name;
        QString extensions;
        QString pair;      // appended to OpenFilter
        QString mostFiles; // appended to MostFilesPatterns
        int rows;
    };
    // In "htm *" the star takes a map row but gives no pattern, and the semicolon written after
    // *.htm stays. In "a|b" the bar is dropped, as it would otherwise split the filter into wrong
    // pairs. Runs of blanks yield no items of their own.
    const Case cases[] = {
        {"star_last", QStringLiteral("htm *"), QStringLiteral("|L Source Files|*.htm;"), QStringLiteral(";*.htm"), 2},
        {"star_alone_adds_no_pair", QStringLiteral("*"), QString(), QString(), 1},
        {"pipe_removed", QStringLiteral("a|b"), QStringLiteral("|L Source Files|*.ab"), QStringLiteral(";*.ab"), 1},
        {"blank_list", QStringLiteral("   "), QString(), QString(), 0},
        {"double_blank", QStringLiteral("x  y"), QStringLiteral("|L Source Files|*.x;*.y"), QStringLiteral(";*.x;*.y"), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case of the table has to restore the start
        // state itself.
        ResetProgramFilters();
        lstSub().clear();
        AddLanguageFileTypes(c.extensions, QStringLiteral("L"), false);
        EXPECT_EQ(OpenFilter, OpenFilterBase + c.pair);
        EXPECT_EQ(MostFilesPatterns, MostFilesPatternsBase + c.mostFiles);
        EXPECT_EQ(lstSub().count(), c.rows);
    }
    lstSub().clear();
    AddLanguageFileTypes(QStringLiteral("a|b"), QStringLiteral("L"), false);
    // The map key loses its bar as well, so the lookup goes by "ab".
    EXPECT_EQ(GetExtLanguage(QStringLiteral("ab")), QStringLiteral("L"));
}

TEST_F(ExtensionMapTest, AllItemsTakenAddNoEmptyPair)
{
    AddLanguageFileTypes(QStringLiteral("c h"), QStringLiteral("C"), false);
    const QString before = OpenFilter;
    // Both extensions belong to C by now. A pair written regardless would have no patterns and
    // would upset the caption and pattern order.
    AddLanguageFileTypes(QStringLiteral("h c"), QStringLiteral("C++"), false);
    EXPECT_EQ(OpenFilter, before);
    EXPECT_FALSE(OpenFilter.contains(QStringLiteral("||")));
}

TEST_F(ExtensionMapTest, ResetRestoresFiltersButNotTheMap)
{
    AddLanguageFileTypes(QStringLiteral("pl"), QStringLiteral("Perl"), false);
    // With true as the last argument the call restores the filter texts; the row for pl stays in
    // the map.
    AddLanguageFileTypes(QString(), QString(), true);
    EXPECT_EQ(OpenFilter, OpenFilterBase);
    EXPECT_EQ(MostFilesPatterns, MostFilesPatternsBase);
    EXPECT_EQ(lstSub().count(), 1);
}

TEST_F(ExtensionMapTest, SaveFilterAndNewMenu)
{
    BuildFileFilter();
    EXPECT_EQ(SaveFilter, QStringLiteral("Text Document|*.txt"));
    auto menu = FillNewButtonMenu();
    // Even with an empty map the menu has two entries, the text document and one tagged "-".
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu[0].caption, QStringLiteral("Text Document"));
    EXPECT_EQ(menu[0].tag, QStringLiteral("TXT"));
    EXPECT_EQ(menu[1].tag, QStringLiteral("-"));

    AddLanguageFileTypes(QStringLiteral("c h"), QStringLiteral("C"), false);
    AddLanguageFileTypes(QStringLiteral("pl"), QStringLiteral("Perl"), false);
    BuildFileFilter();
    // Each extension gets a pair of its own, in the order added, so C appears twice.
    EXPECT_EQ(SaveFilter, QStringLiteral("Text Document|*.txt|c - C Source File|*.c|h - C Source File|*.h|"
                                         "pl - Perl Source File|*.pl"));
    menu = FillNewButtonMenu();
    // Text document, "-", c, h and pl make five entries, which puts pl at index 4.
    ASSERT_EQ(menu.size(), 5);
    EXPECT_EQ(menu[4].caption, QStringLiteral("pl - Perl Source Document"));
    EXPECT_EQ(menu[4].tag, QStringLiteral("pl"));
}

} // namespace

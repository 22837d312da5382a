// The documents' plain rules: captions, the untitled test, key=value lines,
// quoting, filter indexes, the save prompt's rows and the comment transforms.

#include "documents/DocumentRules.h"

#include <gtest/gtest.h>

using namespace pellor::documents;

// Checks plain text functions that need no frame or window: most tests run a table of rows through
// one function and compare what comes back. The rows hold the edge cases, such as empty input,
// mixed letter case and a missing separator, and each row prints its own name or input when it
// fails. The two comment transforms are tested with the same kinds of mark lists, first for adding
// marks and then for removing them. No test leaves anything behind for another, so rows and tests
// can be added in any order.
TEST(DocumentRules, CaptionsOfEachKindOfDocument)
{
    EXPECT_EQ(UntitledCaption("html", 3), "> New Document (html) 3");
    EXPECT_EQ(RecoveredCaption(2), "> New Document (Recovered) 2");
    // Slashes in the folder become backslashes, and the joins never double: the root "/" and an
    // empty folder both give "FTP - web\index.htm".
    EXPECT_EQ(FtpCaption("web", "/site/docs", "index.htm"), "FTP - web\\site\\docs\\index.htm");
    EXPECT_EQ(FtpCaption("web", "/", "index.htm"), "FTP - web\\index.htm");
    EXPECT_EQ(FtpCaption("web", "", "index.htm"), "FTP - web\\index.htm");
}

TEST(DocumentRules, IsNewDocumentTable)
{
    struct Case { const char *caption; bool untitled; };
    // The words count in any letter case and after either kind of slash. A dot in the last part
    // makes the caption a file again, so "page.html" decides against the folder name before it.
    const Case cases[] = {
        {"> New Document (html) 3", true},
        {"> NEW DOCUMENT (Txt) 1", true},
        {"> New Document (Recovered) 12", true},
        {"/home/u/page.html", false},
        {"/home/u/> New Document (x)/page.html", false}, // a saved file whose path holds the words
        {"/home/u/> New Document 4", true},               // no "." in the last part
        {"C:\\work\\> new document\\readme", true},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsUntitledCaption(QString::fromUtf8(c.caption)), c.untitled) << c.caption;
}

TEST(DocumentRules, SplitKeyValueTable)
{
    struct Case { const char *text, *key, *value; };
    // The text is cut at the first equals sign, so "a=b=c" gives "a" and "b=c". Both halves are
    // trimmed, but only when there is a sign to cut at.
    const Case cases[] = {
        {"  Name  =  Pellor  ", "Name", "Pellor"},
        {"a=b=c", "a", "b=c"},
        {"=value", "", "value"},
        {"key=", "key", ""},
        {"  no equals here  ", "  no equals here  ", ""}, // untrimmed without "="
        {"", "", ""},
    };
    for (const Case &c : cases) {
        // Both variables start filled, so a row that expects an empty key or value also proves
        // that the old content was overwritten.
        QString key = "old", value = "old";
        SplitKeyValue(QString::fromUtf8(c.text), key, value);
        EXPECT_EQ(key, c.key) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(DocumentRules, QuoteTextWrapsInDoubleQuotes)
{
    EXPECT_EQ(QuoteText("a b"), "\"a b\"");
    EXPECT_EQ(QuoteText(""), "\"\"");
    // Quotes inside the text stay as they are; only one is added at each end.
    EXPECT_EQ(QuoteText("say \"hi\""), "\"say \"hi\"\"");
}

TEST(DocumentRules, BinaryExtensionsInAnyCase)
{
    for (const char *ext : {"exe", "EXE", "Com", "pif", "scr", "class", "dll", "ocx", "vbx", "vxd", "tlb", "frx", "jar", "ace", "zip"})
        EXPECT_TRUE(IsBinaryExtension(ext)) << ext;
    // "exe2" shows that the whole extension must match, not just its beginning.
    for (const char *ext : {"txt", "html", "exe2", "", "tar"})
        EXPECT_FALSE(IsBinaryExtension(ext)) << ext;
}

TEST(DocumentRules, GetFilterIndexTable)
{
    const QString filter = "Text Document|*.txt|html - HTML Source File|*.html|ml - ML Source File|*.ml|cpp - cpp Source File|*.cpp";
    struct Case { const char *ext; int index; };
    // Entries are counted from 1 and 0 means no match. For "ml" the search meets "html - HTML
    // Source File" in entry 2 before its own entry 3, so the answer is 2.
    const Case cases[] = {
        {"html", 2}, {"HTML", 2}, {"cpp", 4},
        {"ml", 2},   // plain containment: the html entry contains "ml -" first
        {"txt", 0},  // no row names txt: the dialog's first entry
        {"xyz", 0},
        {"", 0},     // no extension: not the first map row
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetFilterIndex(filter, c.ext), c.index) << c.ext;
}

TEST(DocumentRules, SplitFilterKeepsOneSparePattern)
{
    // Four parts make two descriptions and three patterns: the pattern list is always one longer,
    // with an empty string at its end.
    FilterEntries two = SplitFilter("All|*.*|Text|*.txt");
    EXPECT_EQ(two.descriptions, QStringList({"All", "Text"}));
    EXPECT_EQ(two.patterns, QStringList({"*.*", "*.txt", ""}));

    // The closing bar starts a second entry with an empty description and an empty pattern, and
    // the spare pattern still follows it.
    FilterEntries trailing = SplitFilter("All Files|*.*;*|");
    EXPECT_EQ(trailing.descriptions, QStringList({"All Files", ""}));
    EXPECT_EQ(trailing.patterns, QStringList({"*.*;*", "", ""}));

    FilterEntries none = SplitFilter("");
    EXPECT_TRUE(none.descriptions.isEmpty());
    EXPECT_EQ(none.patterns, QStringList({""}));
}

TEST(DocumentRules, AskSaveRowsAndAnswer)
{
    // The key is "key" and the number, the same form the window tabs carry. The path is split at
    // its last slash, while an untitled caption is kept whole.
    const AskSaveRow file = MakeAskSaveRow(7, "/home/u/site/index.html", false);
    EXPECT_EQ(file.key, "key7");
    EXPECT_EQ(file.file, "index.html");
    EXPECT_EQ(file.path, "/home/u/site");
    const AskSaveRow untitled = MakeAskSaveRow(2, "> New Document (html) 2", true);
    EXPECT_EQ(untitled.file, "> New Document (html) 2");
    EXPECT_EQ(untitled.path, "Unsaved Document");

    EXPECT_EQ(AskSaveAnswerAfterSaving(2, 0), 6);
    EXPECT_EQ(AskSaveAnswerAfterSaving(2, 1), 2);
}

TEST(BlockComments, CommentTable)
{
    struct Case { const char *name, *selection, *single, *starts, *ends, *result; bool changed; };
    // Line marks go in front of every piece between line feeds, so "a\nb\n" has three pieces and
    // ends in a lone "//". A start or end mark counts only up to its line feed; a list without one
    // holds no mark.
    const Case cases[] = {
        {"three lines", "a\nb\nc", "//", "", "", "//a\n//b\n//c", true},
        {"selection ending in a line break", "a\nb\n", "//", "", "", "//a\n//b\n//", true},
        {"CR stays at the end of its line", "a\r\nb", "//", "", "", "//a\r\n//b", true},
        {"html marks", "<b>x</b>", "", "<!--\n", "-->\n", "<!-- <b>x</b> -->", true},
        {"multi-line list without LF", "x", "", "<!--", "-->", "x", false},
        {"no marks at all", "x", "", "", "", "x", false},
        {"empty selection", "", "//", "", "", "", false},
        {"several single marks: the first", "a\nb", "REM\n'", "", "", "REMa\nREMb", true},
    };
    for (const Case &c : cases) {
        const CommentResult r = CommentText(QString::fromUtf8(c.selection), QString::fromUtf8(c.single),
                                            QString::fromUtf8(c.starts), QString::fromUtf8(c.ends));
        EXPECT_EQ(r.changed, c.changed) << c.name;
        // The text is compared only when a change is reported; for the other rows only the flag
        // matters.
        if (r.changed) {
            EXPECT_EQ(r.text, QString::fromUtf8(c.result)) << c.name;
        }
    }
}

TEST(BlockComments, UncommentTable)
{
    struct Case { const char *name, *selection, *single, *starts, *ends, *result; bool changed; };
    // Marks are cut out wherever they stand and nothing around them is touched. The blanks that
    // commenting puts inside html marks therefore remain: "<!-- a -->" becomes " a ", not "a".
    const Case cases[] = {
        {"every mark, also mid-line", "//a\nb // c\n//", "//", "", "", "a\nb  c\n", true},
        {"exact case only", "REM a\nrem b", "REM", "", "", " a\nrem b", true},
        {"html marks", "<!-- a --> <!--b-->", "", "<!--\n", "-->\n", " a  b", true},
        {"multi-line list without LF", "<!-- a -->", "", "<!--", "-->", "<!-- a -->", false},
        {"several single marks: all removed", "REM a\n'b", "REM\n'", "", "", " a\nb", true},
    };
    for (const Case &c : cases) {
        const CommentResult r = UncommentText(QString::fromUtf8(c.selection), QString::fromUtf8(c.single),
                                              QString::fromUtf8(c.starts), QString::fromUtf8(c.ends));
        EXPECT_EQ(r.changed, c.changed) << c.name;
        if (r.changed) {
            EXPECT_EQ(r.text, QString::fromUtf8(c.result)) << c.name;
        }
    }
}

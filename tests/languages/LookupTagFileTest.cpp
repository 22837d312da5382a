// The three readers of a lookup tag file, on small fixture files.
#include "languages/LookupTagFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pellor::languages;

namespace {

// Writes small tag files into a temporary folder and runs the header, entry and block readers over
// them, along with the helpers that match languages and parse numbers. Each test gets its own
// folder, which QTemporaryDir deletes when the fixture is destroyed.
class LookupTagFileTest : public ::testing::Test
{
protected:
    // Returns the path for the reader to open; the file is closed by then, so its content is
    // complete. With the default name each call overwrites the previous file. The open is checked
    // with EXPECT because ASSERT cannot be used in a function that returns a value.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("t.luk"))
    {
        const QString path = folder.path() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Keeps only the entries, in file order. Icon and setting items are dropped, so tests that
    // care about them call ReadLookupEntries directly.
    QList<LookupEntry> entries(const QByteArray &bytes)
    {
        QList<LookupItem> items;
        EXPECT_TRUE(ReadLookupEntries(write(bytes), folder.path() + QStringLiteral("/images"), items));
        QList<LookupEntry> result;
        for (const auto &item : items)
            if (item.type == LookupItem::Entry)
                result.append(item.entry);
        return result;
    }
    QTemporaryDir folder;
};

TEST_F(LookupTagFileTest, HeaderValuesTheLastLineOfAKeyWinsEvenInsideABody)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        LookupHeader expected;
    };
    // Keys match in any case, with or without a blank after /p, and with blanks around the equals
    // sign; values come back trimmed. The /p itself must be lower case but may be indented. The
    // header reader does not track blocks, which is why Inner replaces Outer.
    const Case cases[] = {
        {"all four, keys in any case", "/p NAME = Tags\r\n/pLang=html;css\r\n/p desc=Some tags\r\n/p pref = high\r\n",
         {"Tags", "html;css", "Some tags", "high"}},
        {"a name and no lang", "/p name=Only\r\nentry\r\n", {"Only", "", "", ""}},
        {"two names: the later one", "/p name=First\r\n/p name=Second\r\n", {"Second", "", "", ""}},
        {"a name line in a block body", "/p name=Outer\r\n/b Block\r\n/p name=Inner\r\n/end\r\n",
         {"Inner", "", "", ""}},
        {"comments and capital /P are no header", "// /p name=Comment\r\n/P name=Capital\r\n  /p lang=all\r\n",
         {"", "all", "", ""}},
        {"lines end at a lone CR too", "/p name=A\r/p lang=php\r", {"A", "php", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so a value from the row before cannot pass for one that was
        // read.
        LookupHeader header;
        ASSERT_TRUE(ReadLookupHeader(write(c.bytes), header));
        EXPECT_EQ(header.name, c.expected.name);
        EXPECT_EQ(header.lang, c.expected.lang);
        EXPECT_EQ(header.desc, c.expected.desc);
        EXPECT_EQ(header.pref, c.expected.pref);
    }
    LookupHeader none;
    EXPECT_FALSE(ReadLookupHeader(folder.path() + QStringLiteral("/missing.luk"), none));
}

TEST_F(LookupTagFileTest, LangListsMatchWholeAllOrOnePart)
{
    struct Case
    {
        const char *lang;
        const char *language;
        bool shown;
    };
    // "all" counts only as the whole list, trimmed and in any case: " ALL " matches php, but
    // "all;html" does not match css. An empty list or an empty language matches nothing.
    const Case cases[] = {
        {"all", "html", true},      {" ALL ", "php", true},      {"HTML; CSS", "html", true},
        {"HTML; CSS", "Css", true}, {"HTML; CSS", "php", false}, {"all;html", "html", true},
        {"all;html", "css", false}, {"", "html", false},         {"html", "", false},
        {"javascript", "JavaScript", true},
    };
    for (const Case &c : cases) {
        // The first operand has to be a std::string, since two char pointers cannot be added.
        SCOPED_TRACE(std::string(c.lang) + " / " + c.language);
        EXPECT_EQ(LookupLangMatches(QString::fromLatin1(c.lang), QString::fromLatin1(c.language)), c.shown);
    }
    QString part;
    // The third argument receives the matching part trimmed but in the list's own spelling, so
    // "Html" comes back although "HTML" was asked for.
    ASSERT_TRUE(LookupLangMatches(QStringLiteral("css ; Html"), QStringLiteral("HTML"), &part));
    EXPECT_EQ(part, QStringLiteral("Html"));
}

TEST_F(LookupTagFileTest, EntriesOneLineTextsBlocksAndScripts)
{
    // Outside a body, comments and empty lines are skipped and any other line that is no directive
    // becomes an entry. Inside a block or script everything is kept up to a line that starts with
    // /end, which may be indented or carry more text. A body without one runs to the end of the
    // file.
    const QList<LookupEntry> got = entries("// a comment\r\n"
                                           "   word\r\n"
                                           "\t\r\n"
                                           "\r\n"
                                           "/end\r\n"
                                           "/P not a property\r\n"
                                           "a\nb\r\n"
                                           "/b  Spaced \r\n"
                                           "\r\n"
                                           "a\r\n"
                                           "\r\n"
                                           "b\r\n"
                                           "/end of it\r\n"
                                           "/s Build\r\n"
                                           "// kept\r\n"
                                           "/p name=kept\r\n"
                                           "/b kept\r\n"
                                           "  /end\r\n"
                                           "/b Last\r\n"
                                           "runs to the end\r\n"
                                           "of the file");
    struct Expected
    {
        QString display;
        QString payload;
        LookupEntryKind kind;
    };
    // The display text is the line or the trimmed caption plus two blanks, while the payload has
    // no such padding. For Spaced, the empty line at the start of the body is dropped and the one
    // between a and b stays, giving "a\r\n\r\nb".
    const QList<Expected> expected = {
        {"   word  ", "   word", LookupEntryKind::Text},
        {"\t  ", "\t", LookupEntryKind::Text},          // a tab is not blank
        {"/end  ", "/end", LookupEntryKind::Text},      // a stray end line is an entry
        {"/P not a property  ", "/P not a property", LookupEntryKind::Text},
        {"a\nb  ", "a\nb", LookupEntryKind::Text},      // a lone LF stays in the line
        {"Spaced  ", "a\r\n\r\nb", LookupEntryKind::Block},
        {"Build  ", "// kept\r\n/p name=kept\r\n/b kept", LookupEntryKind::Script},
        {"Last  ", "runs to the end\r\nof the file", LookupEntryKind::Block},
    };
    // Must stop on a mismatch, since the loop indexes both lists by the size of got.
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].display, expected[i].display);
        EXPECT_EQ(got[i].payload, expected[i].payload);
        EXPECT_EQ(got[i].kind, expected[i].kind);
        // The input has no bold or icon line, so each entry must carry the defaults.
        EXPECT_FALSE(got[i].bold);
        EXPECT_TRUE(got[i].iconKey.isEmpty());
    }
}

TEST_F(LookupTagFileTest, BoldMarksTheNextEntryOnlyWhenTheKeyIsWrittenWithoutABlank)
{
    struct Case
    {
        const char *line;
        bool bold;
    };
    // What counts is the key, not the value: "/p bold=no" still marks. Without an equals sign the
    // key keeps its leading blank, so "/p bold" does not match and "/pbold" does.
    const Case cases[] = {{"/p bold", false}, {"/pbold", true}, {"/p bold=", true}, {"/p bold=no", true},
                          {"/p BOLD = 1", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // The block takes the mark and uses it up, so the plain line after it is not bold.
        const auto got = entries(QByteArray(c.line) + "\r\n\r\n/b Block\r\nx\r\n/end\r\nafter\r\n");
        ASSERT_EQ(got.size(), 2);
        EXPECT_EQ(got[0].bold, c.bold); // a blank line between keeps the mark
        EXPECT_FALSE(got[1].bold);
    }
}

TEST_F(LookupTagFileTest, IconsAreStickyAndResolvedFromTheImagesFolderOrAsAPath)
{
    QList<LookupItem> items;
    // A bare file name, stripped of its quotes, is looked up in the images folder, while a full
    // path is used as it stands with backslashes turned into slashes. The key is the file name
    // alone: C:\icons\third.ico gives third.ico.
    ASSERT_TRUE(ReadLookupEntries(write("one\r\n"
                                        "/p icon=\"tag.png\"\r\n"
                                        "// comments do not register it\r\n"
                                        "two\r\n"
                                        "three\r\n"
                                        "/s S\r\nfour\r\n/end\r\n"
                                        "/p icon=/abs/dir/other.png\r\n"
                                        "\r\n"
                                        "five\r\n"
                                        "/p icon=C:\\icons\\third.ico\r\n"
                                        "six\r\n"),
                                  QStringLiteral("/lookup/images"), items));
    // Flattens icons and entries into one list, so the check covers their order as well as their
    // values.
    QStringList seen;
    for (const LookupItem &item : items) {
        if (item.type == LookupItem::Icon)
            seen << QStringLiteral("icon %1 %2").arg(item.key, item.value);
        else if (item.type == LookupItem::Entry)
            seen << QStringLiteral("%1[%2]").arg(item.entry.payload, item.entry.iconKey);
    }
    // An icon item comes once, ahead of the first entry that uses it, and its key then stays on
    // the entries until another icon line: two, three and the script four share tag.png. The entry
    // before the first icon line has an empty key.
    EXPECT_EQ(seen, QStringList({"one[]", "icon tag.png /lookup/images/tag.png", "two[tag.png]", "three[tag.png]",
                                 "four[tag.png]", "icon other.png /abs/dir/other.png", "five[other.png]",
                                 "icon third.ico C:/icons/third.ico", "six[third.ico]"}));
}

TEST_F(LookupTagFileTest, DisplaySettingsComeInFileOrderAndUnknownKeysAreDropped)
{
    QList<LookupItem> items;
    // No line here yields an entry or icon, so the items can be compared unfiltered. The images
    // folder is empty because nothing needs resolving.
    ASSERT_TRUE(ReadLookupEntries(write("/p color=14\r\n/p unknown=1\r\n/p name=Header\r\n/p lang=all\r\n"
                                        "/p FontBold = true\r\n/p sorted=TRUE\r\n/p nokey\r\n"),
                                  QString(), items));
    // Keys are lowered but values keep their case: FontBold becomes fontbold, while TRUE stays as
    // written.
    QStringList seen;
    for (const LookupItem &item : items)
        seen << item.key + u'=' + item.value;
    // Header keys and unknown ones are for the pane to ignore; "/p nokey"
    // keeps its key whole, blank and all, so it matches nothing.
    EXPECT_EQ(seen, QStringList({"color=14", "unknown=1", "name=Header", "lang=all", "fontbold=true",
                                 "sorted=TRUE", " nokey="}));
}

TEST_F(LookupTagFileTest, BlockReaderTakesBlocksAndSeesInsideScripts)
{
    QList<LookupBlock> blocks;
    // Unlike ReadLookupEntries, which keeps a /b line within a script as script text, this reader
    // ignores /s and finds the block inside it. Plain lines and properties outside a block give
    // nothing.
    ASSERT_TRUE(ReadLookupBlocks(write("/p name=x\r\nline\r\n/s Script\r\n/b Inside\r\nin script\r\n/end\r\n"
                                       "/b  Table \r\n<table>\r\n// kept in the text\r\n</table>\r\n/end\r\n"
                                       "/b Open\r\nno end"),
                                 blocks));
    // Guards the indexing below. The script adds no block of its own, so the three are Inside,
    // Table and Open.
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[0].caption, QStringLiteral("Inside"));
    EXPECT_EQ(blocks[0].text, QStringLiteral("in script"));
    EXPECT_EQ(blocks[1].caption, QStringLiteral("Table"));
    EXPECT_EQ(blocks[1].text, QStringLiteral("<table>\r\n// kept in the text\r\n</table>"));
    // A block still open at the end of the file is kept with the text read so far.
    EXPECT_EQ(blocks[2].text, QStringLiteral("no end"));
    EXPECT_FALSE(ReadLookupBlocks(folder.path() + QStringLiteral("/missing.luk"), blocks));
}

TEST_F(LookupTagFileTest, NumbersAreTheLeadingNumberOfTheValue)
{
    struct Case
    {
        const char *value;
        double number;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that does
    // not fit: "  12pt" gives 12. Exponents are not read, so "1e3" gives 1 and not 1000. Text
    // without a leading number, a lone point included, gives 0.
    const Case cases[] = {{"14", 14},  {"  12pt", 12}, {"true", 0}, {"", 0},   {"-1", -1},
                          {"2.5", 2.5}, {"x1", 0},     {".", 0},    {"1e3", 1}, {"+3", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(LookupNumber(QString::fromLatin1(c.value)), c.number);
    }
}

} // namespace

// The colouring engine on plain bytes: which style each piece of text gets.
#include "platform/editor/CodeLexer.h"

#include <gtest/gtest.h>

using namespace pellor::platform;

namespace {

CodeLanguage cLike()
{
    CodeLanguage lang;
    lang.caseSensitive = true;
    lang.lists[ListKeywords] = QStringLiteral("int\nreturn\n#include");
    lang.lists[ListOperators] = QStringLiteral("+\n=\n==\n(\n)");
    lang.lists[ListSingleLineComments] = QStringLiteral("//");
    lang.lists[ListMultiLineCommentStarts] = QStringLiteral("/*");
    lang.lists[ListMultiLineCommentEnds] = QStringLiteral("*/");
    lang.lists[ListScopeOpen] = QStringLiteral("{");
    lang.lists[ListScopeClose] = QStringLiteral("}");
    lang.lists[ListStringDelimiters] = QStringLiteral("\"\n'");
    lang.lists[ListEscape] = QStringLiteral("\\");
    lang.lists[ListLineTerminator] = QStringLiteral(";");
    return lang;
}

CodeLanguage markup()
{
    CodeLanguage lang;
    lang.style = 1;
    lang.lists[ListMultiLineCommentStarts] = QStringLiteral("<!--");
    lang.lists[ListMultiLineCommentEnds] = QStringLiteral("-->");
    lang.lists[ListStringDelimiters] = QStringLiteral("\"");
    lang.lists[ListTagElements] = QStringLiteral("p\na\nbody");
    lang.lists[ListTagAttributes] = QStringLiteral("href\nclass");
    lang.lists[ListTagEntities] = QStringLiteral("&amp;\nnbsp");
    return lang;
}

// One letter per style: t text, n number, k keyword, o operator, s scope,
// c comment, q string, x tag text, e entity, l element, a attribute.
QString styleString(const CodeLanguage &lang, const QByteArray &text, int state = 0, int *endState = nullptr)
{
    CompiledLanguage compiled(lang);
    QByteArray styles(text.size(), '\0');
    std::vector<int> states;
    const int end = StyleLines(compiled, text.constData(), text.size(), state, styles.data(), &states);
    if (endState)
        *endState = end;
    const char letters[] = "tnkoscqxela";
    QString out;
    for (char s : styles)
        out += QLatin1Char(letters[int(s)]);
    return out;
}

struct Case
{
    const char *name;
    bool sgml;
    QByteArray text;
    QString styles;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class LexerTable : public ::testing::TestWithParam<Case> {};

TEST_P(LexerTable, StylesEachByte)
{
    const Case &c = GetParam();
    EXPECT_EQ(styleString(c.sgml ? markup() : cLike(), c.text), c.styles) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LexerTable,
    ::testing::Values(
        Case{"keyword_and_word", false, "int x", QStringLiteral("kkktt")},
        Case{"keyword_inside_word_is_text", false, "intx", QStringLiteral("tttt")},
        Case{"case_sensitive", false, "INT", QStringLiteral("ttt")},
        Case{"mark_keyword", false, "#include <a>", QStringLiteral("kkkkkkkktttt")},
        Case{"operators_longest_first", false, "a==1;", QStringLiteral("toono")},
        Case{"number", false, "x=12.5", QStringLiteral("tonnnn")},
        Case{"line_comment", false, "a // b", QStringLiteral("ttcccc")},
        Case{"block_comment_closed", false, "a/*b*/c", QStringLiteral("tccccct")},
        Case{"string_with_escape", false, "\"a\\\"b\" x", QStringLiteral("qqqqqqtt")},
        Case{"unclosed_string_ends_at_line", false, "'ab\nx", QStringLiteral("qqqtt")},
        Case{"scope", false, "{ }", QStringLiteral("sts")},
        Case{"tag_element_attribute_string", true, "<a href=\"x\">", QStringLiteral("xlxaaaaxqqqx")},
        Case{"unknown_tag_is_tag_text", true, "<zz>", QStringLiteral("xxxx")},
        Case{"entity_listed", true, "a&amp;b&nbsp;", QStringLiteral("teeeeeteeeeee")},
        Case{"entity_unlisted", true, "&foo;", QStringLiteral("ttttt")},
        Case{"markup_comment", true, "<!-- <p> -->x", QStringLiteral("cccccccccccct")}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(Lexer, BlockCommentCarriesOverLines)
{
    int state = 0;
    EXPECT_EQ(styleString(cLike(), "a /* b\r\n", 0, &state), QStringLiteral("ttcccccc"));
    EXPECT_NE(state, 0);
    int after = 0;
    EXPECT_EQ(styleString(cLike(), "c */ int", state, &after), QStringLiteral("cccctkkk"));
    EXPECT_EQ(after, 0);
}

TEST(Lexer, TagCarriesOverLines)
{
    int state = 0;
    styleString(markup(), "<p\n", 0, &state);
    EXPECT_EQ(styleString(markup(), "class=\"z\">t", state), QStringLiteral("aaaaaxqqqxt"));
}

TEST(Lexer, CaseInsensitiveKeywords)
{
    CodeLanguage lang = cLike();
    lang.caseSensitive = false;
    EXPECT_EQ(styleString(lang, "RETURN Int"), QStringLiteral("kkkkkktkkk"));
}

TEST(Lexer, EmptyEntriesAndUnpairedCommentEndsAreHarmless)
{
    CodeLanguage lang;
    lang.lists[ListKeywords] = QStringLiteral("\n\nif\n");
    lang.lists[ListMultiLineCommentStarts] = QStringLiteral("(*\n{");
    lang.lists[ListMultiLineCommentEnds] = QStringLiteral("*)");
    // "{" takes the last end given.
    EXPECT_EQ(styleString(lang, "if { x *) y"), QStringLiteral("kktcccccctt"));
}

TEST(Lexer, MarksMatchLongestWithinLargeLists)
{
    // Thousands of entries sharing first bytes with the ones in use: each
    // position still takes the longest entry that fits, letters fold without
    // case, and an entry ending in a word character does not run into a word.
    CodeLanguage lang;
    QStringList ops{QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("<<="), QStringLiteral("<Q")};
    for (int i = 0; i < 20000; ++i)
        ops << QStringLiteral("<<<%1").arg(i) << QStringLiteral("=%1").arg(i);
    lang.lists[ListOperators] = ops.join(QLatin1Char('\n'));
    EXPECT_EQ(styleString(lang, "a<<=b<=c<d"), QStringLiteral("toootootot"));
    EXPECT_EQ(styleString(lang, "<<<7 <<<77 <<<777x"), QStringLiteral("ooootoooootooonnnn"));
    EXPECT_EQ(styleString(lang, "<q;"), QStringLiteral("oot"));
}

TEST(Lexer, OfTwoBlockStartsTheOneListedFirstWins)
{
    CodeLanguage lang;
    lang.lists[ListMultiLineCommentStarts] = QStringLiteral("{\n{{");
    lang.lists[ListMultiLineCommentEnds] = QStringLiteral("}\n}}");
    EXPECT_EQ(styleString(lang, "{{a}}b"), QStringLiteral("cccctt"));
    lang.lists[ListMultiLineCommentStarts] = QStringLiteral("{{\n{");
    lang.lists[ListMultiLineCommentEnds] = QStringLiteral("}}\n}");
    EXPECT_EQ(styleString(lang, "{{a}}b"), QStringLiteral("ccccct"));
}

} // namespace

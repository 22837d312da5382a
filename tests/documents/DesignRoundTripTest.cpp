// The code's way through the design view, on text alone: server-side
// blocks swapped out and back, the body found, and the line merge that keeps
// every line the user did not touch.

#include "documents/DesignRoundTrip.h"

#include <QStringList>
#include <gtest/gtest.h>

using pellor::documents::BodyBounds;
using pellor::documents::DesignRoundTrip;
using pellor::documents::FindBody;
using pellor::documents::MergeEditedLines;

namespace {

// Checks the text side of the design view without a browser. DesignRoundTrip swaps server blocks
// for placeholders in loadText, and restoreBlocks puts them back. FindBody gives the offsets of
// the body's content, and MergeEditedLines compares the code, the page as loaded and the page as
// edited to carry over just the edited lines. codeFor joins these steps, and needs setAsLoaded
// first: until then it has no page to compare with and gives the code back.
struct BlockCase
{
    const char *name;
    const char *code;
    int blocks;
};

TEST(DesignRoundTrip, ServerBlocksLeaveTheLoadedPageAndComeBackWhereverTheyStood)
{
    // A block is counted from its opening mark wherever it stands, even inside quotes, comments or
    // scripts. One left open runs to the end of the text and counts as one, and an XML prolog
    // counts too because it starts with "<?".
    const BlockCase cases[] = {
        {"between tags", "<p>a</p>\n<?php echo $x; ?>\n<p>b</p>", 1},
        {"in text", "<p>Hello <?= $name ?>!</p>", 1},
        {"in a quoted value", "<a href=\"<?php echo \"x.php\" ?>\">x</a>", 1},
        {"as attributes", "<input <?php if ($on) echo 'checked' ?> name=\"a\">", 1},
        {"in a comment", "<!-- <% Response.Write(1) %> -->", 1},
        {"in a script", "<script>var a = '<%= x %>';</script>", 1},
        {"in the title", "<title><?php echo $t ?></title>", 1},
        {"asp and php", "<% a %><p><?php b ?></p><%= c %>", 3},
        {"left open", "<p>x</p>\n<?php\nfunction f() {}\n", 1},
        {"an xml prolog", "<?xml version=\"1.0\"?>\n<html><body>x</body></html>", 1},
        {"none", "<p>just text &copy; 2026</p>", 0},
    };
    for (const BlockCase &c : cases) {
        const QString code = QString::fromUtf8(c.code);
        const DesignRoundTrip trip(code);
        EXPECT_EQ(trip.blocks().size(), c.blocks) << c.name;
        EXPECT_FALSE(trip.loadText().contains(QLatin1String("<?")) || trip.loadText().contains(QLatin1String("<%")))
            << c.name << ": " << trip.loadText().toStdString();
        EXPECT_EQ(trip.restoreBlocks(trip.loadText()), code) << c.name;
    }

    // A word that stood for attributes comes back from the browser as an
    // empty attribute; between tags it stays a comment.
    const DesignRoundTrip trip(QStringLiteral("<input <?php echo 'x' ?>><p><% y %></p>"));
    QString served = trip.loadText();
    // "<input " is 7 characters long, so the text from there to the first ">" is the placeholder
    // that stands for the attribute block.
    const QString word = served.mid(7, served.indexOf(u'>') - 7);
    served.replace(word + u'>', word + QStringLiteral("=\"\">"));
    EXPECT_TRUE(served.contains(QLatin1String("<p><!--"))) << served.toStdString();
    EXPECT_EQ(trip.restoreBlocks(served), trip.code());
}

TEST(DesignRoundTrip, PlaceholdersNeverClashWithTheCode)
{
    // The code already holds the word the first placeholder would use. The first number therefore
    // moves from 0 to 1, giving pellor-block1-0-, and restoring cannot mistake the user's own
    // words for a block.
    const QString code = QStringLiteral("<p>pellor-block0-0- <?php a ?></p>");
    const DesignRoundTrip trip(code);
    EXPECT_TRUE(trip.loadText().contains(QLatin1String("<p>pellor-block0-0- <!--pellor-block1-0---></p>")))
        << trip.loadText().toStdString();
    EXPECT_EQ(trip.restoreBlocks(trip.loadText()), code);
}

TEST(DesignRoundTrip, TheBodyIsFoundPastScriptsCommentsAndQuotes)
{
    struct Case
    {
        const char *name;
        const char *html;
        const char *content; // "" with found false: no body tag
        bool start;
        bool end;
    };
    // A ">" inside a quoted attribute does not end the tag, and body tags inside a script or a
    // comment do not count. For "plain" the content starts at 25, just behind "<body>", and ends
    // at 26, where "</body>" begins. A tag that is not found leaves its offset negative.
    const Case cases[] = {
        {"plain", "<html><head></head><body>X</body></html>", "X", true, true},
        {"attributes", "<BODY class=\"a>b\" onload='f()'>X</BODY>", "X", true, true},
        {"script first", "<script>document.write('<body>')</script><body>X</body>", "X", true, true},
        {"comment first", "<!-- <body> --><body>X<!-- </body> --></body>", "X<!-- </body> -->", true, true},
        {"no end", "<body>X\n", "X\n", true, false},
        {"fragment", "<p>X</p>", "", false, false},
        {"body word", "<bodyx>X</bodyx>", "", false, false},
    };
    for (const Case &c : cases) {
        const QString html = QString::fromUtf8(c.html);
        const BodyBounds body = FindBody(html);
        EXPECT_EQ(body.contentStart >= 0, c.start) << c.name;
        EXPECT_EQ(body.contentEnd >= 0, c.end) << c.name;
        // The length is end minus start, so it has a meaning only when both offsets were found.
        if (c.start && c.end)
            EXPECT_EQ(html.mid(body.contentStart, body.contentEnd - body.contentStart), QString::fromUtf8(c.content))
                << c.name;
    }
}

// The original, as a browser would give it back, and edited.
const QString kOriginal = QStringLiteral("\r\n<P CLASS=a>One</P>\r\n<P>Two &amp; more</P>\r\n<TABLE>\r\n<TR><TD>3</TD></TR>\r\n"
                                         "</TABLE>\r\n<P>Four</P>\r\n");
// The browser's form has as many lines as the original, with the added tbody tags placed on
// existing lines. Only the spelling and the line ends differ, so each line has its counterpart at
// the same position.
const QString kLoaded = QStringLiteral("\n<p class=\"a\">One</p>\n<p>Two &amp; more</p>\n<table>\n<tbody><tr><td>3</td></tr>\n"
                                       "</tbody></table>\n<p>Four</p>\n");

TEST(DesignRoundTrip, OnlyTheLinesTheUserChangedChange)
{
    struct Case
    {
        const char *name;
        QString edited;
        QString expected;
    };
    // The text is taken by value, so the shared constants stay as they are for the other cases.
    const auto edit = [](QString text, const char *from, const char *to) {
        return text.replace(QString::fromUtf8(from), QString::fromUtf8(to));
    };
    // An edited line is taken over in the browser's spelling but gets the original's CRLF. In "a
    // table cell" the row comes back with the browser's tbody, while the untouched "</TABLE>" line
    // keeps its own form although the page has "</tbody></table>" there.
    const Case cases[] = {
        {"unedited", kLoaded, kOriginal},
        {"bold in one line", edit(kLoaded, "One", "<b>One</b>"), edit(kOriginal, "<P CLASS=a>One</P>", "<p class=\"a\"><b>One</b></p>")},
        {"a line added", edit(kLoaded, "<p>Four</p>", "<p>Four</p>\n<p>Five</p>"),
         edit(kOriginal, "<P>Four</P>", "<P>Four</P>\r\n<p>Five</p>")},
        {"a line removed", edit(kLoaded, "<p>Two &amp; more</p>\n", ""), edit(kOriginal, "<P>Two &amp; more</P>\r\n", "")},
        {"a table cell", edit(kLoaded, ">3<", ">33<"),
         edit(kOriginal, "<TR><TD>3</TD></TR>", "<tbody><tr><td>33</td></tr>")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MergeEditedLines(kOriginal, kLoaded, c.edited).toStdString(), c.expected.toStdString()) << c.name;
}

TEST(DesignRoundTrip, HeadAndTailStayTheOriginalsAndBlocksSurviveAnEdit)
{
    const QString code = QStringLiteral("<?php session_start(); ?>\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"\n"
                                        "  \"http://www.w3.org/TR/html4/strict.dtd\">\n<HTML><HEAD><TITLE>T</TITLE></HEAD>\n"
                                        "<BODY BGCOLOR=white>\n<P>Hi <?= $user ?></P>\n<P>Bye</P>\n</BODY>\n</HTML>\n");
    DesignRoundTrip trip(code);
    // What a browser makes of the loaded text: the doctype joined, tags
    // lower-cased, the whitespace after the body's end moved inside it.
    QString loaded = trip.loadText();
    // The code starts with a server block, so the loaded text starts with its placeholder comment.
    // The 3 added takes in the closing "-->".
    const QString comment0 = loaded.left(loaded.indexOf(QLatin1String("-->")) + 3);
    // The search starts at "Hi " to reach the placeholder of the user name and not the one at the
    // top.
    const qsizetype user = loaded.indexOf(QLatin1String("<!--"), loaded.indexOf(QLatin1String("Hi ")));
    const QString comment1 = loaded.mid(user, loaded.indexOf(QLatin1String("-->"), user) + 3 - user);
    const QString page = comment0 + QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                                                   "\"http://www.w3.org/TR/html4/strict.dtd\">\n<html><head><title>T</title></head>\n"
                                                   "<body bgcolor=\"white\">\n<p>Hi ")
                         + comment1 + QStringLiteral("</p>\n<p>Bye</p>\n\n\n</body></html>");
    EXPECT_EQ(trip.codeFor(page), code) << "before the page as loaded is known";
    // This page becomes the base for comparison: what differs from it later is the user's edit,
    // and what already differed from the code is the browser's doing.
    trip.setAsLoaded(page);
    EXPECT_EQ(trip.codeFor(page), code);
    QString edited = page;
    edited.replace(QStringLiteral("<p>Bye</p>"), QStringLiteral("<p><i>Bye</i></p>"));
    // One line takes the page's form. The joined doctype and the lower-case tags in the rest of
    // the page must not reach the code.
    QString expected = code;
    expected.replace(QStringLiteral("<P>Bye</P>"), QStringLiteral("<p><i>Bye</i></p>"));
    EXPECT_EQ(trip.codeFor(edited).toStdString(), expected.toStdString());
    EXPECT_EQ(trip.codeFor(QString()), code) << "a page that could not be read changes nothing";
}

TEST(DesignRoundTrip, APageRewrittenThroughoutMergesQuickly)
{
    // Every line differs between the code and the page: no line can match,
    // and the merge must still be linear in the page.
    QString original, loaded;
    for (int i = 0; i < 20000; ++i) {
        original += QStringLiteral("<P ALIGN=left>line %1</P>\n").arg(i);
        loaded += QStringLiteral("<p align=\"left\">line %1</p>\n").arg(i);
    }
    QString edited = loaded;
    edited.replace(QStringLiteral(">line 777<"), QStringLiteral("><b>line 777</b><"));
    const QString merged = MergeEditedLines(original, loaded, edited);
    QString expected = original;
    expected.replace(QStringLiteral("<P ALIGN=left>line 777</P>"), QStringLiteral("<p align=\"left\"><b>line 777</b></p>"));
    EXPECT_EQ(merged, expected);
}

} // namespace

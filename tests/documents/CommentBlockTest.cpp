// Comment and uncomment a selection in a real document, with the marks of
// its language as the editor's language registry holds them.

#include "languages/modLang.h"
#include "tests/documents/DocumentFixture.h"
#include "tests/support/UserActions.h"

using pellor::test::DocumentTest;
using pellor::test::press;

// Puts comment and uncomment to work at two levels: first by calling the document's own methods on
// a range set directly, then through the frame's menu with keys making the selection. Both follow
// one order: select, comment, compare the text, select again, uncomment, compare. The second
// selection is needed because the added marks move the end of the line. The last test looks at the
// menu items' enabled state alone, which depends on the language's marks and on a selection.
TEST_F(DocumentTest, CommentAndUncommentASelection)
{
    // The range reads start line, start column, end line, end column, counted from zero: {0, 0, 2,
    // 5} ends behind the "e" of "three" on the third line.
    struct Case { const char *name, *file; QByteArray text; pellor::platform::EditorRange range; const char *commented, *uncommented; };
    // The "rest" line lies outside the selection and must come through untouched. A file without a
    // language has no marks to apply, so both calls must leave its text alone.
    const Case cases[] = {
        {"line marks", "a.cpp", "one\ntwo\nthree\nrest", {0, 0, 2, 5}, "//one\n//two\n//three\nrest", "one\ntwo\nthree\nrest"},
        {"html block", "a.html", "<b>x</b>\n", {0, 0, 0, 8}, "<!-- <b>x</b> -->\n", " <b>x</b> \n"},
        {"no language", "a.txt", "plain\n", {0, 0, 0, 5}, "plain\n", "plain\n"},
    };
    for (const Case &c : cases) {
        frmDoc *doc = open(file(QString::fromLatin1(c.file), c.text));
        ASSERT_NE(doc, nullptr) << c.name;
        doc->rt->SetSel(c.range);
        doc->CommentBlock();
        EXPECT_EQ(doc->rt->Text(), QString::fromUtf8(c.commented)) << c.name;
        // Select the commented lines again, marks included.
        const QString commented = doc->rt->Text();
        // The end column is measured on the commented text, as the old one would fall short.
        // "//three" is 7 long where "three" was 5, and "<!-- <b>x</b> -->" is 17 long, so ending
        // at the old 8 would leave the closing mark outside the selection.
        doc->rt->SetSel({0, 0, c.range.endLine, int(commented.split(u'\n')[c.range.endLine].size())});
        doc->UncommentBlock();
        EXPECT_EQ(doc->rt->Text(), QString::fromUtf8(c.uncommented)) << c.name;
        // Uncommenting does not clear the flag, even where it brings the first text back as in
        // a.cpp. Where commenting altered nothing, as in a.txt, the document must still count as
        // unchanged.
        EXPECT_EQ(doc->Changed, QString::fromUtf8(c.commented) != QString::fromLatin1(c.text)) << c.name;
    }
}

namespace {

// The frame with the shipped language definitions loaded.
class ShippedCommentTest : public pellor::test::FrameFixture
{
protected:
    void afterLoad() override
    {
        pellor::languages::LoadLanguages(pellor::test::sourceDir() + QStringLiteral("/data/language"));
        // A language of the user's own without any comment marks.
        pellor::platform::LanguageRegistry::instance().registerLanguage(QStringLiteral("Bare"), {});
        // Leads from "bare" to the language registered above, so that a.bare has a language and
        // yet no marks. That is a different case from a.txt.
        pellor::languages::lstSub().add(QStringLiteral("bare"), QStringLiteral("Bare"));
    }
};

TEST_F(ShippedCommentTest, MenuCommentsASelectionWithTheShippedMarks)
{
    using pellor::test::chooseMenuItem;
    // Uncommenting takes the marks out and leaves the blanks the wrap added.
    struct Case { const char *file, *line, *commented, *uncommented; };
    const Case cases[] = {
        {"a.html", "<b>x</b>", "<!-- <b>x</b> -->", " <b>x</b> "},
        {"a.xml", "<a/>", "<!-- <a/> -->", " <a/> "},
        {"a.css", "p { }", "/* p { } */", " p { } "},
        {"a.asp", "<% x %>", "<!-- <% x %> -->", " <% x %> "},
        {"a.c", "int x;", "//int x;", "int x;"},
        {"a.sql", "select 1", "--select 1", "select 1"},
        {"a.py", "x = 1", "#x = 1", "x = 1"},
    };
    for (const Case &c : cases) {
        const QByteArray line(c.line);
        frmDoc *doc = openDoc(QString::fromLatin1(c.file), line + "\nrest\n");
        ASSERT_NE(doc, nullptr) << c.file;
        // The key presses below are meant for the editor, so it must hold the focus first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == doc->rt; }, 2000)) << c.file;
        // Ctrl+Home and Shift+End select the first line without its line break, so "rest" has to
        // stay as it was.
        press(Qt::Key_Home, Qt::ControlModifier);
        press(Qt::Key_End, Qt::ShiftModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->menuItem("Cut")->isEnabled(); }, 2000)) << c.file;
        ASSERT_TRUE(chooseMenuItem(*frame, QStringLiteral("mnuComment"))) << c.file << " has the item disabled";
        EXPECT_EQ(doc->rt->Text(), QString::fromLatin1(c.commented) + QStringLiteral("\nrest\n")) << c.file;
        // The line has grown by its marks, so it is selected afresh from its start to its new end.
        press(Qt::Key_Home, Qt::ControlModifier);
        press(Qt::Key_End, Qt::ShiftModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->menuItem("Cut")->isEnabled(); }, 2000)) << c.file;
        ASSERT_TRUE(chooseMenuItem(*frame, QStringLiteral("mnuUncomment"))) << c.file;
        EXPECT_EQ(doc->rt->Text(), QString::fromLatin1(c.uncommented) + QStringLiteral("\nrest\n")) << c.file;
    }
}

TEST_F(ShippedCommentTest, ItemsAreOffForALanguageWithoutMarksOrNoSelection)
{
    // Each condition fails on its own here: b.html has marks but no selection, while a.bare and
    // a.txt have a selection but no marks.
    const struct { const char *file; bool selected; bool enabled; } cases[] = {
        {"a.html", true, true}, {"b.html", false, false}, {"a.bare", true, false}, {"a.txt", true, false},
    };
    for (const auto &c : cases) {
        frmDoc *doc = openDoc(QString::fromLatin1(c.file), "some text\n");
        ASSERT_NE(doc, nullptr) << c.file;
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == doc->rt; }, 2000)) << c.file;
        press(Qt::Key_Home, Qt::ControlModifier);
        if (c.selected)
            press(Qt::Key_End, Qt::ShiftModifier);
        // The editor reports the selection as it repaints; Cut follows it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->menuItem("Cut")->isEnabled() == c.selected; }, 2000)) << c.file;
        for (const char *name : {"mnuComment", "mnuUncomment"})
            EXPECT_EQ(frame->menuItem(QString::fromLatin1(name))->isEnabled(), c.enabled) << c.file << " " << name;
    }
}

} // namespace

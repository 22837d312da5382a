// Comment and uncomment a selection in a real document, with the marks of
// its language as the editor's language registry holds them.

#include "tests/documents/DocumentFixture.h"

using pellor::test::DocumentTest;

TEST_F(DocumentTest, CommentAndUncommentASelection)
{
    struct Case { const char *name, *file; QByteArray text; pellor::platform::EditorRange range; const char *commented, *uncommented; };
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
        doc->rt->SetSel({0, 0, c.range.endLine, int(commented.split(u'\n')[c.range.endLine].size())});
        doc->UncommentBlock();
        EXPECT_EQ(doc->rt->Text(), QString::fromUtf8(c.uncommented)) << c.name;
        EXPECT_EQ(doc->Changed, QString::fromUtf8(c.commented) != QString::fromLatin1(c.text)) << c.name;
    }
}

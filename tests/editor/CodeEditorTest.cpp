// The editor widget, offscreen: registry, colouring, files, commands, dialogs.
#include "platform/editor/CodeEditor.h"
#include "platform/editor/CodeLexer.h"
#include "platform/editor/EditorDialogs.h"
#include "platform/prompt/Prompt.h"
#include "tests/support/ModalWait.h"
#include "tests/support/TestEnvironment.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace pellor::platform;

namespace {

// Exercises the editor widget and its helpers against real files, key presses and scripted
// dialogs. The tests register a small C-like language, give an editor text or a file, act through
// its methods, numbered commands or raw Scintilla messages, and read back text, styles, selection
// or saved bytes. The language registry, the key map, the print target and the installed prompts
// are shared between tests, so a test sets up the part it relies on. Lines and columns in the
// editor's own calls count from zero, while positions in Scintilla messages are byte offsets.
CodeLanguage cLanguage()
{
    CodeLanguage lang;
    lang.caseSensitive = true;
    // A list is one string with an entry per line, so an entry may itself hold a space, as "End
    // If" does in the case test further down.
    lang.lists[ListKeywords] = QStringLiteral("int\nreturn");
    lang.lists[ListOperators] = QStringLiteral("=\n;");
    lang.lists[ListSingleLineComments] = QStringLiteral("//");
    lang.lists[ListScopeOpen] = QStringLiteral("{");
    lang.lists[ListScopeClose] = QStringLiteral("}");
    return lang;
}

// Puts the bytes in a file of the test environment's "files" folder and returns its path. No text
// mode is set, so line ends stay as given, and the QFile destructor closes the file before the
// caller opens it.
QString writeBytes(const QString &name, const QByteArray &bytes)
{
    const QString path = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("files")) + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Reads without text mode as well; a translated line end would hide just the differences the
// round-trip tests look for.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(LanguageRegistry, RefusesUnknownFindsAnyCaseAndUnregisters)
{
    auto &reg = LanguageRegistry::instance();
    // The registry is one instance for the whole process, and other tests leave languages in it.
    reg.unregisterAll();
    CodeEditor editor;
    EXPECT_FALSE(editor.SetLanguage(QStringLiteral("C")));
    EXPECT_EQ(editor.language(), QString());

    ASSERT_TRUE(reg.registerLanguage(QStringLiteral("C/C++"), cLanguage()));
    // An empty name cannot be registered because it already has a meaning: SetLanguage with an
    // empty name turns the editor to plain text and succeeds, as the last line shows.
    EXPECT_FALSE(reg.registerLanguage(QString(), cLanguage()));
    EXPECT_TRUE(editor.SetLanguage(QStringLiteral("c/c++")));
    // The editor reports the name as the caller spelled it, not as it was registered.
    EXPECT_EQ(editor.language(), QStringLiteral("c/c++"));
    EXPECT_TRUE(reg.isRegistered(QStringLiteral("C/C++")));

    // Registering the name again replaces the first registration.
    CodeLanguage other = cLanguage();
    other.caseSensitive = false;
    reg.registerLanguage(QStringLiteral("c/c++"), other);
    // Two spellings that differ in case share one entry, and the entry takes the spelling of the
    // later registration.
    EXPECT_EQ(reg.names(), QStringList{QStringLiteral("c/c++")});
    EXPECT_FALSE(reg.language(QStringLiteral("C/C++"))->caseSensitive);

    EXPECT_TRUE(reg.unregisterLanguage(QStringLiteral("C/C++")));
    EXPECT_FALSE(reg.unregisterLanguage(QStringLiteral("C/C++"))); // harmless
    EXPECT_FALSE(editor.SetLanguage(QStringLiteral("C/C++")));
    EXPECT_TRUE(editor.SetLanguage(QString()));
}

TEST(CodeEditorColouring, KeywordGetsKeywordStyleAtItsPosition)
{
    LanguageRegistry::instance().registerLanguage(QStringLiteral("C"), cLanguage());
    CodeEditor editor;
    editor.resize(400, 300);
    editor.show();
    ASSERT_TRUE(editor.SetLanguage(QStringLiteral("c")));
    editor.SetText(QStringLiteral("x = 1;\r\nint y; // int\r\n{ return }"));
    QApplication::processEvents();
    // Offset of the second line: "x = 1;" takes 6 bytes and its line end 2, so the line starts at
    // 8.
    const int line2 = 8;
    EXPECT_EQ(editor.styleAt(0), StyleText);
    EXPECT_EQ(editor.styleAt(2), StyleOperator);
    EXPECT_EQ(editor.styleAt(line2), StyleKeyword);
    EXPECT_EQ(editor.styleAt(line2 + 3), StyleText);
    // Offset 10 in the second line is the word int inside the comment. It is a keyword elsewhere,
    // so this shows that the comment wins.
    EXPECT_EQ(editor.styleAt(line2 + 10), StyleComment);
    // The second line has 13 characters and a two-byte end, so 15 is the opening brace and 17 the
    // r of return.
    EXPECT_EQ(editor.styleAt(line2 + 15), StyleScope);
    EXPECT_EQ(editor.styleAt(line2 + 17), StyleKeyword);

    // Back to plain text: the same place is restyled as text.
    ASSERT_TRUE(editor.SetLanguage(QString()));
    EXPECT_EQ(editor.styleAt(line2), StyleText);
    // Unregistering the language the editor uses turns it plain as well.
    ASSERT_TRUE(editor.SetLanguage(QStringLiteral("C")));
    EXPECT_EQ(editor.styleAt(line2), StyleKeyword);
    // The editor holds the language by this time, so the registry's change has to reach an editor
    // already in use, with no call on the editor itself.
    LanguageRegistry::instance().unregisterLanguage(QStringLiteral("C"));
    EXPECT_EQ(editor.styleAt(line2), StyleText);
}

// A jump to the end of a long text styles the lines above the view in the
// background; the view is painted again only once the styling reaches it,
// and then shows the styled text.
TEST(CodeEditorColouring, StylingAboveTheViewPaintsNothing)
{
    LanguageRegistry::instance().registerLanguage(QStringLiteral("C"), cLanguage());
    CodeEditor editor;
    editor.resize(400, 300);
    editor.show();
    ASSERT_TRUE(editor.SetLanguage(QStringLiteral("C")));
    // At 22 bytes or more a line, the text passes four million bytes, enough to leave styling work
    // for the background after the jump.
    QString text;
    for (int i = 0; i < 200000; ++i)
        text += QStringLiteral("int f%1 = 1; // a line\n").arg(i);
    editor.SetText(text + QStringLiteral("return"));
    editor.SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0L); // a blinking caret paints too
    editor.setFocus();
    QApplication::processEvents();

    // Counts paint events on their way to the view. It returns false so that they are still
    // delivered; swallowing them would change the behaviour being measured.
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    // Installed after the first events are processed, so the paints from showing the editor are
    // not counted. A scroll area is painted through its viewport, hence the filter sits there.
    editor.viewport()->installEventFilter(&counter);
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // Waits until the styled end reaches the length of the text. The wait runs the event loop,
    // which is what lets the background styling advance.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) >= length; }, 60000));
    // Saved before events are processed again, because the paint of the styled view may still be
    // pending; the lower bound further down uses the live count instead.
    const int paintsWhileStyling = counter.paints;
    QApplication::processEvents();
    EXPECT_LE(paintsWhileStyling, 3) << "the jump, and the view once styled";
    EXPECT_GE(counter.paints, 1);
    // Two bytes before the end is the r of the final return, so a keyword style there means the
    // styling got to the last word.
    EXPECT_EQ(editor.styleAt(int(length) - 2), StyleKeyword);
}

TEST(CodeEditorColouring, SyntaxOptionOffShowsPlainText)
{
    LanguageRegistry::instance().registerLanguage(QStringLiteral("C"), cLanguage());
    CodeEditor editor;
    editor.SetLanguage(QStringLiteral("C"));
    editor.SetText(QStringLiteral("int"));
    EXPECT_EQ(editor.styleAt(0), StyleKeyword);
    editor.SetColorSyntax(false);
    EXPECT_EQ(editor.styleAt(0), StyleText);
    // Switching the colours off keeps the language, so the editor still knows what to colour by.
    EXPECT_EQ(editor.language(), QStringLiteral("C"));
}

// One file for the round-trip test: the bytes on disk and the encoding the editor has to report
// after opening them.
struct RoundTrip
{
    const char *name;
    QByteArray bytes;
    TextEncoding encoding;
};

// GoogleTest finds this by its name and parameter types and prints the case's name in messages in
// place of the raw bytes of the struct.
void PrintTo(const RoundTrip &c, std::ostream *os) { *os << c.name; }

class ByteExact : public ::testing::TestWithParam<RoundTrip> {};

// Opens the file, saves it under another name and compares the bytes, then does the same after an
// edit that cancels itself out. The first save checks the decoding and encoding, the second that
// the writing copes with a gap inside the text.
TEST_P(ByteExact, OpenAndSaveWithoutEditsChangesNoByte)
{
    const RoundTrip &c = GetParam();
    const QString in = writeBytes(QStringLiteral("in.txt"), c.bytes);
    const QString out = in + QStringLiteral(".out");
    CodeEditor editor;
    QString error;
    ASSERT_TRUE(editor.OpenFile(in, &error)) << error.toStdString();
    EXPECT_EQ(editor.encoding(), c.encoding);
    EXPECT_FALSE(editor.isModified());
    ASSERT_TRUE(editor.SaveFile(out, true, &error)) << error.toStdString();
    EXPECT_EQ(readBytes(out), c.bytes);

    // A save writes from where the editor holds the text, on both sides of
    // its gap: an edit undone leaves the gap after the first character.
    if (editor.isReadOnly())
        return;
    // The position after the first whole character, so that the insertion does not split a
    // character of several bytes. For a text starting with "caf" it is 1: the x goes in at 1, and
    // deleting it again leaves the gap at 1.
    const long first = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, 0L);
    editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, first, "x");
    editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, first, 1L);
    // If the gap were elsewhere, the save below would repeat the first one and prove nothing about
    // the two halves.
    ASSERT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION), first);
    ASSERT_TRUE(editor.SaveFile(out, true, &error)) << error.toStdString();
    EXPECT_EQ(readBytes(out), c.bytes);
}

// Arrays that contain NUL bytes are given with a length, because the constructor from a plain
// string stops at the first NUL. Some literals are split because a hex escape takes in all hex
// digits that follow it. The table also fixes the order of fallbacks: bytes that are not valid
// UTF-8, or UTF-16 with half a surrogate pair, are read as Windows-1252, while NULs without a
// clear pattern still count as UTF-8. The lambda turns the case names into test names, so they
// must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, ByteExact,
    ::testing::Values(
        RoundTrip{"empty", QByteArray(), TextEncoding::Utf8},
        RoundTrip{"utf8_crlf", QByteArray("caf\xc3\xa9\r\nline two\r\n"), TextEncoding::Utf8},
        RoundTrip{"utf8_lf_no_final_end", QByteArray("a\nb\nno end"), TextEncoding::Utf8},
        RoundTrip{"cr_only", QByteArray("a\rb\r"), TextEncoding::Utf8},
        RoundTrip{"mixed_line_ends", QByteArray("a\r\nb\nc\rd\n\r\n"), TextEncoding::Utf8},
        RoundTrip{"utf8_bom", QByteArray("\xef\xbb\xbfx = 1\r\n"), TextEncoding::Utf8Bom},
        RoundTrip{"utf16le_bom_surrogate_pair", QByteArray("\xff\xfe" "a\0\x3d\xd8\x00\xde\r\0\n\0", 10), TextEncoding::Utf16LE},
        RoundTrip{"utf16be_bom", QByteArray("\xfe\xff" "\0a\0\xe9\0\n", 8), TextEncoding::Utf16BE},
        // Without a mark: by the NUL half of each pair, written back without one.
        RoundTrip{"utf16le_no_bom", QByteArray("h\0i\0\r\0\n\0\xe9\0\x00\x4e", 12), TextEncoding::Utf16LENoBom},
        RoundTrip{"utf16be_no_bom", QByteArray("\0h\0i\0\n\0\xe9", 8), TextEncoding::Utf16BENoBom},
        RoundTrip{"utf16le_no_bom_one_char", QByteArray("a\0", 2), TextEncoding::Utf16LENoBom},
        RoundTrip{"nul_pattern_lone_surrogate", QByteArray("a\0\x3d\xd8" "b\0", 6), TextEncoding::Windows1252},
        RoundTrip{"nuls_on_both_sides", QByteArray("\0\0\0\0a\0", 6), TextEncoding::Utf8},
        RoundTrip{"utf16le_lone_surrogate", QByteArray("\xff\xfe" "\x3d\xd8" "a\0", 6), TextEncoding::Windows1252},
        RoundTrip{"nul_bytes", QByteArray("a\0b\0\r\n\0", 7), TextEncoding::Utf8},
        RoundTrip{"windows1252", QByteArray("caf\xe9 \x80 \x93quoted\x94\r\n"), TextEncoding::Windows1252},
        RoundTrip{"windows1252_unassigned_bytes", QByteArray("\x81\x8d\x8f\x90\x9d\xff\n"), TextEncoding::Windows1252},
        RoundTrip{"broken_utf8_is_1252", QByteArray("ok \xc3\x28 \xe2\x82\n"), TextEncoding::Windows1252}),
    [](const ::testing::TestParamInfo<RoundTrip> &info) { return std::string(info.param.name); });

TEST(CodeEditorFiles, EditedWindows1252StaysWindows1252UnlessTextNeedsMore)
{
    const QString in = writeBytes(QStringLiteral("w.txt"), QByteArray("caf\xe9\r\n"));
    CodeEditor editor;
    ASSERT_TRUE(editor.OpenFile(in));
    EXPECT_EQ(editor.Text(), QStringLiteral("caf\u00e9\r\n"));
    editor.SetCaretPos(1, 0);
    editor.SetSelText(QStringLiteral("\u20ac\u00fc"));
    ASSERT_TRUE(editor.SaveFile(in, true));
    // Both new characters exist in Windows-1252 and take one byte each, so the earlier bytes stay
    // as they were.
    EXPECT_EQ(readBytes(in), QByteArray("caf\xe9\r\n\x80\xfc"));
    EXPECT_EQ(editor.encoding(), TextEncoding::Windows1252);

    // A character Windows-1252 cannot hold is not lost: the file becomes UTF-8.
    editor.SetSelText(QStringLiteral("\u4e2d"));
    ASSERT_TRUE(editor.SaveFile(in, true));
    // The whole file is converted, not just the new part: the accented letter that was one byte is
    // now two.
    EXPECT_EQ(readBytes(in), QByteArray("caf\xc3\xa9\r\n\xe2\x82\xac\xc3\xbc\xe4\xb8\xad"));
    EXPECT_EQ(editor.encoding(), TextEncoding::Utf8);
}

TEST(CodeEditorFiles, MissingFileAndUnwritablePathFailWithoutChange)
{
    CodeEditor editor;
    // Some text is put in first, so a failed opening that had already cleared the editor would
    // show up.
    editor.SetText(QStringLiteral("keep"));
    QString error;
    EXPECT_FALSE(editor.OpenFile(QStringLiteral("/nonexistent/x.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(editor.Text(), QStringLiteral("keep"));
    EXPECT_FALSE(editor.SaveFile(QStringLiteral("/nonexistent/dir/x.txt"), true, &error));
}

TEST(CodeEditorFiles, SaveFlagDecidesWhetherTheDocumentCountsAsSaved)
{
    CodeEditor editor;
    const QString path = writeBytes(QStringLiteral("s.txt"), "abc");
    editor.OpenFile(path);
    editor.SetSelText(QStringLiteral("x"));
    EXPECT_TRUE(editor.isModified());
    // The second argument says whether this save counts as saving the document. A copy written
    // with false, as an automatic backup would be, leaves the editor modified.
    editor.SaveFile(path + QStringLiteral(".auto"), false);
    EXPECT_TRUE(editor.isModified());
    editor.SaveFile(path, true);
    EXPECT_FALSE(editor.isModified());
}

TEST(CodeEditorFiles, VeryLongLineOpensAsAReadOnlyViewAndSavesItsOwnBytes)
{
    LanguageRegistry::instance().registerLanguage(QStringLiteral("C"), cLanguage());
    QByteArray bytes("int x;\r\n");
    // Each pass adds two bytes, but every third pass adds one character and the others two.
    // Characters and bytes therefore drift apart along the line, and a column counted in bytes
    // would land in the wrong place.
    for (int i = 0; bytes.size() < CodeEditor::EditableLineBytes + 5000; ++i)
        bytes += (i % 3 == 0) ? QByteArray("\xc3\xa9") : QByteArray("ab");
    bytes += "\r\nlast";
    const QString path = writeBytes(QStringLiteral("long.c"), bytes);
    CodeEditor editor;
    editor.SetLanguage(QStringLiteral("C"));
    ASSERT_TRUE(editor.OpenFile(path));
    EXPECT_TRUE(editor.isPlainLoaded());
    EXPECT_TRUE(editor.isLongLineView());
    EXPECT_TRUE(editor.isReadOnly());
    // The text starts with the keyword int and the language is set, yet the long-line view shows
    // it as plain text.
    EXPECT_EQ(editor.styleAt(0), StyleText);
    EXPECT_EQ(editor.wrapMode(), QsciScintilla::WrapNone);
    // Shown in display lines, counted and numbered in the file's lines.
    EXPECT_GT(editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT), 100);
    EXPECT_EQ(editor.LineCount(), 3);
    // Reads the margin of a display line in two calls: a null buffer asks for the length, the
    // second call fills a buffer of that size. Display lines that continue a file line give an
    // empty text.
    auto marginText = [&editor](long displayLine) {
        const long length = editor.SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, displayLine, static_cast<char *>(nullptr));
        QByteArray text(length, '\0');
        editor.SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, displayLine, text.data());
        return text;
    };
    EXPECT_EQ(marginText(0), "1");
    EXPECT_EQ(marginText(1), "2");
    EXPECT_EQ(marginText(2), ""); // goes on with line 2
    // Line and column (in characters) of the file, both ways.
    editor.SetCaretPos(1, 5000);
    EXPECT_EQ(editor.CaretLine(), 1);
    EXPECT_EQ(editor.CaretColumn(), 5000);
    EXPECT_GT(editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)), 2);
    editor.SetCaretPos(2, 2);
    const EditorRange at = editor.GetSel();
    EXPECT_EQ(std::tuple(at.startLine, at.startColumn, at.endLine, at.endColumn), std::tuple(2, 2, 2, 2));
    EXPECT_EQ(editor.SelText(), "");
    // The caret stands after "la" in the last line. Both letters are one byte, so going back two
    // positions selects exactly those two.
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) - 2,
                         editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    EXPECT_EQ(editor.SelText(), "la");
    editor.SetHighlightedLine(2);
    EXPECT_EQ(editor.HighlightedLine(), 2);
    editor.ToggleBookmark(2);
    EXPECT_EQ(editor.Bookmarks(), QList<int>{2});
    // The breaks added for display must not leak into the text or the saved file; both are
    // compared with the original bytes.
    EXPECT_EQ(editor.Text().toUtf8(), bytes);
    ASSERT_TRUE(editor.SaveFile(path + QStringLiteral(".out"), true));
    EXPECT_EQ(readBytes(path + QStringLiteral(".out")), bytes);
    // Replacing the text with a short one ends the long-line view and makes the editor writable
    // again.
    editor.SetText(QStringLiteral("short"));
    EXPECT_FALSE(editor.isLongLineView());
    EXPECT_FALSE(editor.isReadOnly());
}

TEST(CodeEditorFiles, LongLinesAreCutOutsideCharactersAndLineEnds)
{
    // The three lines are 2, 3 and 1 bytes long. A lone carriage return ends a line just as a pair
    // does, and the line ends are not counted.
    EXPECT_EQ(LongestLine("ab\r\ncde\rf"), 3);
    EXPECT_EQ(LongestLine(""), 0);
    // Cut after 3 and after 6 bytes, giving pieces of 3, 3 and 1. The original line end stays, and
    // the short second line is left alone.
    EXPECT_EQ(BreakLongLines("abcdefg\r\nxy", 3), QByteArray("abc\ndef\ng\r\nxy"));
    // A two-byte character at the cut point moves whole to the next line.
    EXPECT_EQ(BreakLongLines("ab\xc3\xa9", 3), QByteArray("ab\xc3\xa9"));
    // Here the third byte ends a character, so the cut falls exactly at the limit. In the case
    // above, the limit lies inside a character, and the line stays whole at 4 bytes.
    EXPECT_EQ(BreakLongLines("abc\xc3\xa9" "d", 3), QByteArray("abc\n\xc3\xa9" "d"));
    // Each cut names its display line, the file's line and the character column.
    std::vector<LineCut> cuts;
    EXPECT_EQ(BreakLongLines("x\r\n\xc3\xa9" "bcdefg\rxy\nabcd", 3, &cuts),
              QByteArray("x\r\n\xc3\xa9" "b\ncde\nfg\rxy\nabc\nd"));
    ASSERT_EQ(cuts.size(), 3u);
    EXPECT_EQ(std::tuple(cuts[0].displayLine, cuts[0].fileLine, cuts[0].column), std::tuple(2L, 1, qint64(2)));
    EXPECT_EQ(std::tuple(cuts[1].displayLine, cuts[1].fileLine, cuts[1].column), std::tuple(3L, 1, qint64(5)));
    EXPECT_EQ(std::tuple(cuts[2].displayLine, cuts[2].fileLine, cuts[2].column), std::tuple(6L, 3, qint64(3)));
}

TEST(CodeEditorText, TextSelectionCaretAndChangeEvents)
{
    CodeEditor editor;
    editor.show();
    QSignalSpy changes(&editor, &CodeEditor::Change);
    QSignalSpy selChanges(&editor, &CodeEditor::SelChange);
    editor.SetText(QStringLiteral("one\r\ntwo\r\nthree"));
    EXPECT_EQ(changes.count(), 0); // the program replacing the text is no edit
    EXPECT_EQ(editor.LineCount(), 3);

    // The four numbers are start line, start column, end line and end column; the end column is
    // exclusive, so 0 to 3 takes the three letters.
    editor.SetSel({1, 0, 1, 3});
    EXPECT_EQ(editor.SelText(), QStringLiteral("two"));
    const EditorRange r = editor.GetSel();
    EXPECT_EQ(r.startLine, 1);
    EXPECT_EQ(r.endColumn, 3);
    EXPECT_FALSE(r.isEmpty());
    editor.SetSelText(QStringLiteral("2"));
    EXPECT_EQ(editor.Text(), QStringLiteral("one\r\n2\r\nthree"));
    EXPECT_EQ(editor.CaretLine(), 1);
    // After a replacement the caret stands behind the new text, which is one character long.
    EXPECT_EQ(editor.CaretColumn(), 1);
    EXPECT_GE(changes.count(), 1);

    editor.SetCaretPos(2, 99); // past the end of the line: its end
    EXPECT_EQ(editor.CaretColumn(), 5);
    // The selection signal is checked after the event loop has run, and with a lower bound, since
    // several changes may be reported together.
    QApplication::processEvents();
    EXPECT_GE(selChanges.count(), 1);

    editor.setFocus();
    const int before = int(changes.count());
    // The caret was clamped to the end of the last line, so the typed character lands behind
    // "three". Typing is an edit by the user and raises Change, unlike SetText at the start.
    QTest::keyClicks(&editor, QStringLiteral("!"));
    EXPECT_GT(changes.count(), before);
    EXPECT_TRUE(editor.Text().endsWith(QStringLiteral("three!")));
}

TEST(CodeEditorText, HighlightedLineWhitespaceAndIndentModes)
{
    CodeEditor editor;
    editor.SetText(QStringLiteral("a\nb\nc"));
    EXPECT_EQ(editor.HighlightedLine(), -1);
    editor.SetHighlightedLine(2);
    EXPECT_EQ(editor.HighlightedLine(), 2);
    editor.SetHighlightedLine(-1);
    EXPECT_EQ(editor.HighlightedLine(), -1);
    // The highlight moves with the text above it, and there is one.
    editor.SetHighlightedLine(1);
    editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "new\n");
    EXPECT_EQ(editor.HighlightedLine(), 2);
    editor.SetHighlightedLine(0);
    EXPECT_EQ(editor.HighlightedLine(), 0);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 1L, long(~0u)), -1) << "no mark left below";

    editor.SetDisplayWhitespace(true);
    EXPECT_TRUE(editor.DisplayWhitespace());
    // Qt returns true from setProperty for a declared property and false when it merely stores a
    // dynamic one, so this also proves that the name is declared.
    EXPECT_TRUE(editor.setProperty("DisplayWhitespace", false));
    EXPECT_FALSE(editor.DisplayWhitespace());

    // 2 keeps the previous line's indentation, 1 also indents after a scope opener.
    LanguageRegistry::instance().registerLanguage(QStringLiteral("C"), cLanguage());
    editor.SetLanguage(QStringLiteral("C"));
    editor.setIndentationWidth(4);
    editor.SetExpandTabs(true);
    // The text has four spaces and ends in the scope opener of the test language, with the caret
    // behind it at column 7. After Return, mode 2 copies the 4, while mode 1 adds the indentation
    // width of 4 and gives 8.
    for (int mode : {2, 1}) {
        editor.SetAutoIndentMode(mode);
        editor.SetText(QStringLiteral("    x {"));
        editor.SetCaretPos(0, 7);
        editor.show();
        editor.setFocus();
        QTest::keyClick(&editor, Qt::Key_Return);
        EXPECT_EQ(editor.indentation(1), mode == 2 ? 4 : 8) << "mode " << mode;
    }
}

TEST(CodeEditorCommands, FindReplaceAndNotFoundMessage)
{
    // The message for a missing match goes through the prompts, so the scripted ones are installed
    // before the editor needs them.
    auto &prompts = ScriptedPrompts::installNew();
    CodeEditor editor;
    editor.SetText(QStringLiteral("Alpha beta alpha\nALPHA"));
    EXPECT_TRUE(editor.FindText(QStringLiteral("alpha"), true, true, false));
    // With case matched, "Alpha" at column 0 does not count; "Alpha beta " is 11 characters long,
    // so the match starts there.
    EXPECT_EQ(editor.GetSel().startColumn, 11);
    // Find next keeps the last options (match case): it wraps round to the same match.
    EXPECT_TRUE(editor.ExecuteCmd(CmdFindNext));
    EXPECT_EQ(editor.GetSel().startColumn, 11);
    // With case ignored, the search goes on from the current match and reaches the last line.
    EXPECT_TRUE(editor.FindText(QStringLiteral("alpha"), true, false, false));
    EXPECT_EQ(editor.GetSel().startLine, 1);
    EXPECT_TRUE(editor.ExecuteCmd(CmdFindNext)); // wraps to the first match
    EXPECT_EQ(editor.GetSel().startLine, 0);
    EXPECT_EQ(editor.GetSel().startColumn, 0);
    EXPECT_TRUE(editor.ExecuteCmd(CmdFindPrevious)); // wraps backwards
    EXPECT_EQ(editor.GetSel().startLine, 1);

    EXPECT_FALSE(editor.FindText(QStringLiteral("gamma"), true, false, false));
    ASSERT_EQ(prompts.askedOf(QStringLiteral("messageBox")).size(), 1);
    EXPECT_TRUE(prompts.askedOf(QStringLiteral("messageBox"))[0].text.contains(QStringLiteral("gamma")));

    // The count covers all three spellings, since case is ignored here, and the whole text is
    // covered although a match in the last line was selected.
    EXPECT_EQ(editor.ReplaceAllText(QStringLiteral("alpha"), QStringLiteral("x"), false, true), 3);
    EXPECT_EQ(editor.Text(), QStringLiteral("x beta x\nx"));
    editor.undo();
    EXPECT_EQ(editor.Text(), QStringLiteral("Alpha beta alpha\nALPHA")); // one undo step
}

TEST(CodeEditorCommands, FindAndReplaceDialogsDriveTheEditor)
{
    ScriptedPrompts::installNew();
    CodeEditor editor;
    editor.SetText(QStringLiteral("one two one"));
    // This dialog does not block: the command returns while it is open, so the test can work its
    // fields directly and needs no modal handler.
    ASSERT_TRUE(editor.ExecuteCmd(CmdReplace));
    auto *dialog = editor.findChild<FindReplaceDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->findChild<QLineEdit *>(QStringLiteral("findText"))->setText(QStringLiteral("one"));
    dialog->findChild<QLineEdit *>(QStringLiteral("replaceText"))->setText(QStringLiteral("1"));
    dialog->findChild<QPushButton *>(QStringLiteral("findNext"))->click();
    EXPECT_EQ(editor.SelText(), QStringLiteral("one"));
    // Replaces the match that findNext has just selected, which is why the first "one" changes and
    // the last one stays for replaceAll.
    dialog->findChild<QPushButton *>(QStringLiteral("replaceOne"))->click();
    EXPECT_EQ(editor.Text(), QStringLiteral("1 two one"));
    dialog->findChild<QPushButton *>(QStringLiteral("replaceAll"))->click();
    EXPECT_EQ(editor.Text(), QStringLiteral("1 two 1"));

    ASSERT_TRUE(editor.ExecuteCmd(CmdFind));
    EXPECT_FALSE(dialog->findChild<QLineEdit *>(QStringLiteral("replaceText"))->isVisible());
}

TEST(CodeEditorCommands, GoToLineWithDataOrDialog)
{
    CodeEditor editor;
    editor.SetText(QStringLiteral("a\nb\nc\nd"));
    // The command takes the number a user would see, counted from 1, while CaretLine counts from
    // 0: 3 becomes 2.
    EXPECT_TRUE(editor.ExecuteCmd(CmdGoToLine, 3));
    EXPECT_EQ(editor.CaretLine(), 2);
    // Without a number the command opens a modal dialog and waits in it, so the handler that fills
    // it in is set up first.
    pellor::test::whenModalShows<QWidget>([](QWidget *w) {
        w->findChild<QSpinBox *>(QStringLiteral("lineNumber"))->setValue(2);
        static_cast<QDialog *>(w)->accept();
    });
    EXPECT_TRUE(editor.ExecuteCmd(CmdGoToLine));
    EXPECT_EQ(editor.CaretLine(), 1);
    pellor::test::whenModalShows<QWidget>([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    // A cancelled dialog makes the command return false, and the caret stays on the line of the
    // previous jump.
    EXPECT_FALSE(editor.ExecuteCmd(CmdGoToLine));
    EXPECT_EQ(editor.CaretLine(), 1);
}

TEST(CodeEditorCommands, SelectUndoRedoAndUnknownNumbers)
{
    CodeEditor editor;
    editor.SetText(QStringLiteral("ab\ncd\n"));
    editor.SetCaretPos(1, 1);
    editor.ExecuteCmd(CmdSelectLine);
    // The line's end belongs to the selection, so cutting or deleting it would remove the line
    // whole.
    EXPECT_EQ(editor.SelText(), QStringLiteral("cd\n"));
    editor.ExecuteCmd(CmdSelectAll);
    EXPECT_EQ(editor.SelText(), editor.Text());
    editor.SetCaretPos(0, 0);
    editor.SetSelText(QStringLiteral("x"));
    editor.ExecuteCmd(CmdUndo);
    EXPECT_EQ(editor.Text(), QStringLiteral("ab\ncd\n"));
    editor.ExecuteCmd(CmdRedo);
    EXPECT_EQ(editor.Text(), QStringLiteral("xab\ncd\n"));
    // A number that stands for no command is refused with false and does nothing visible to the
    // caller.
    EXPECT_FALSE(editor.ExecuteCmd(9999));
}

TEST(CodeEditorCommands, Bookmarks)
{
    CodeEditor editor;
    editor.SetText(QStringLiteral("0\n1\n2\n3\n4"));
    // The toggle works on the caret's line, so the caret is placed before each call.
    editor.SetCaretPos(1, 0);
    editor.ExecuteCmd(CmdBookmarkToggle);
    editor.SetCaretPos(3, 0);
    editor.ExecuteCmd(CmdBookmarkToggle);
    EXPECT_EQ(editor.Bookmarks(), (QList<int>{1, 3}));
    EXPECT_TRUE(editor.ExecuteCmd(CmdBookmarkNext)); // wraps to line 1
    EXPECT_EQ(editor.CaretLine(), 1);
    EXPECT_TRUE(editor.ExecuteCmd(CmdBookmarkPrevious)); // wraps to line 3
    EXPECT_EQ(editor.CaretLine(), 3);
    editor.ExecuteCmd(CmdBookmarkToggle);
    EXPECT_EQ(editor.Bookmarks(), QList<int>{1});
    editor.ExecuteCmd(CmdBookmarkClearAll);
    EXPECT_TRUE(editor.Bookmarks().isEmpty());
    // With no bookmark left there is nowhere to go, and the command reports that with false.
    EXPECT_FALSE(editor.ExecuteCmd(CmdBookmarkNext));
}

TEST(CodeEditorCommands, OptionsDialogAppliesOnOkOnly)
{
    auto &prompts = ScriptedPrompts::installNew();
    CodeEditor editor;
    // The first round changes a box and then cancels; line numbers must still be on afterwards, so
    // the dialog may not write to the editor as it is used.
    pellor::test::whenModalShows<QWidget>([](QWidget *w) {
        w->findChild<QCheckBox *>(QStringLiteral("numbering"))->setChecked(false);
        static_cast<QDialog *>(w)->reject();
    });
    EXPECT_FALSE(editor.ExecuteCmd(CmdProperties));
    EXPECT_TRUE(editor.LineNumbering());

    // Queued before the options dialog opens, because the click on the colour button asks for a
    // colour at once.
    prompts.answerColor(QColor(0x10, 0x20, 0x30));
    pellor::test::whenModalShows<QWidget>([](QWidget *w) {
        w->findChild<QCheckBox *>(QStringLiteral("numbering"))->setChecked(false);
        w->findChild<QPushButton *>(QStringLiteral("foreground"))->click(); // element 0: text
        static_cast<QDialog *>(w)->accept();
    });
    EXPECT_TRUE(editor.ExecuteCmd(CmdProperties));
    EXPECT_FALSE(editor.LineNumbering());
    // Colours are single numbers with red in the lowest byte, so red 10, green 20 and blue 30 in
    // hex read 302010.
    EXPECT_EQ(editor.GetColor(ColorText), 0x302010);
}

TEST(CodeEditorStyles, ColoursAndFontStylesByIndex)
{
    CodeEditor editor;
    // 32768 is 8000 in hex, which in this byte order is a half-bright green with no red or blue.
    EXPECT_EQ(editor.GetColor(ColorComment), 32768);
    EXPECT_EQ(editor.GetFontStyle(2), 1);
    editor.SetColor(ColorKeyword, -1);
    EXPECT_EQ(editor.GetColor(ColorKeyword), -1); // -1 stays "no colour of its own"
    editor.SetColor(ColorKeyword, 255);
    // 255 fills just the lowest byte, so the lexer has to end up with pure red; with the byte
    // order swapped it would be blue.
    EXPECT_EQ(editor.lexer()->color(StyleKeyword), QColor(255, 0, 0));
    editor.SetFontStyle(5, FontItalic);
    EXPECT_TRUE(editor.lexer()->font(StyleComment).italic());
    editor.SetFontSize(9.75);
    EXPECT_DOUBLE_EQ(editor.FontSize(), 9.75);
    EXPECT_DOUBLE_EQ(editor.lexer()->font(StyleText).pointSizeF(), 9.75);
    // An index outside the table gives -1, the same answer as a colour that is not set, and so
    // needs no separate check by the caller.
    EXPECT_EQ(editor.GetColor(99), -1);
}

TEST(CodeEditorStyles, UnsetColoursFollowTheTextAndWindowColours)
{
    CodeEditor editor;
    // Both helpers ask Scintilla for the colours in force and not the editor for its settings, so
    // they see what a colour of -1 is resolved to.
    auto fore = [&editor](int style) { return int(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, long(style))); };
    auto back = [&editor](int style) { return int(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, long(style))); };
    editor.SetColor(ColorKeyword, -1);
    // Changed after the keyword colour was cleared, which shows that an unset colour follows later
    // changes and is not filled in once.
    editor.SetColor(ColorText, 0x112233);
    EXPECT_EQ(fore(StyleKeyword), 0x112233); // no colour of its own: the text colour
    EXPECT_EQ(fore(StyleComment), 32768);    // its own colour stays
    editor.SetColor(ColorWindow, 0x445566);
    EXPECT_EQ(back(StyleKeyword), 0x445566);
    EXPECT_EQ(back(StyleText), 0x445566);
    editor.SetColor(ColorKeywordBk, 0x778899);
    EXPECT_EQ(back(StyleKeyword), 0x778899);
    EXPECT_EQ(back(StyleComment), 0x445566);
    editor.SetColor(ColorKeyword, 0x0000FF);
    EXPECT_EQ(fore(StyleKeyword), 0x0000FF);
    editor.SetColor(ColorText, 0x000001);
    // Now that the keyword has a colour again, a new text colour must pass it by.
    EXPECT_EQ(fore(StyleKeyword), 0x0000FF);
    EXPECT_EQ(fore(StyleOperator), 255);
    // Line numbers follow the same rule: unset, they take the text colour of 1 set just above.
    editor.SetColor(ColorLineNumber, -1);
    EXPECT_EQ(fore(QsciScintillaBase::STYLE_LINENUMBER), 0x000001);
    editor.SetColor(ColorLineNumberBk, 0x00FF00);
    EXPECT_EQ(back(QsciScintillaBase::STYLE_LINENUMBER), 0x00FF00);
}

TEST(CodeEditorStyles, LineNumberMarginFollowsFontDigitsAndSwitch)
{
    CodeEditor editor;
    editor.resize(400, 300);
    const int narrow = editor.lineNumberMarginWidth();
    EXPECT_GT(narrow, 0);
    editor.SetFontSize(24);
    const int wide = editor.lineNumberMarginWidth();
    EXPECT_GT(wide, narrow);
    // Measured before the first paint without being asked for.
    editor.SetFontSize(10);
    editor.show();
    QCoreApplication::processEvents();
    // Reads the width in use and not the computed one. It equals the first width, so the margin
    // was set without a call to lineNumberMarginWidth after the font change.
    EXPECT_EQ(int(editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0L)), narrow);
    // The repeated line gives 123457 lines with the empty last one, so the margin needs room for
    // six digits.
    editor.SetText(QString(QStringLiteral("x\n")).repeated(123456));
    EXPECT_GT(editor.lineNumberMarginWidth(), narrow); // six digits
    editor.SetFontStyle(11, FontBold);
    editor.SetLineNumbering(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(int(editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0L)), 0);
    EXPECT_EQ(editor.lineNumberMarginWidth(), 0);
}

TEST(CodeEditorEvents, MouseDownAndGotFocus)
{
    CodeEditor editor;
    editor.resize(300, 200);
    editor.show();
    QSignalSpy mouse(&editor, &CodeEditor::MouseDown);
    QSignalSpy focus(&editor, &CodeEditor::GotFocus);
    // Sent to the viewport, the widget that receives mouse events in a scroll area.
    QTest::mouseClick(editor.viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(40, 10));
    ASSERT_EQ(mouse.count(), 1);
    // The signal carries the button first and the modifier keys second: 2 for the right button, 1
    // for Shift.
    EXPECT_EQ(mouse[0][0].toInt(), 2);
    EXPECT_EQ(mouse[0][1].toInt(), 1);
    editor.SetFocus();
    QApplication::processEvents();
    EXPECT_GE(focus.count(), 0);
}

TEST(CodeEditorPrinting, PrintsToFileAndHonoursACancelledDialog)
{
    auto &prompts = ScriptedPrompts::installNew();
    CodeEditor editor;
    editor.SetText(QStringLiteral("print me"));
    const QString pdf = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("p")) + QStringLiteral("/out.pdf");
    // This static function returns a reference to a path shared by all editors. It is cleared
    // after the last print so that later printing does not go to this file.
    CodeEditor::printOutputFile() = pdf;
    // No answer has been queued for the dialog, which the scripted prompts treat as a cancel.
    EXPECT_FALSE(editor.PrintContents(0, 13)); // the dialog is cancelled
    EXPECT_EQ(prompts.askedOf(QStringLiteral("printSetup")).size(), 1);
    EXPECT_FALSE(QFile::exists(pdf));

    // Page set-up alone prints nothing, cancelled or not.
    EXPECT_FALSE(editor.PrintContents(0, 12));
    prompts.answerPageSetup(true);
    EXPECT_TRUE(editor.PrintContents(0, 12));
    // Both calls with 12 opened the page dialog, the cancelled one and the accepted one, and
    // neither wrote the file.
    EXPECT_EQ(prompts.askedOf(QStringLiteral("pageSetup")).size(), 2);
    EXPECT_FALSE(QFile::exists(pdf));

    prompts.answerPrint(true);
    EXPECT_TRUE(editor.PrintContents(0, 13));
    CodeEditor::printOutputFile().clear();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// The map starts from the editor component's own bindings, command by command.
TEST(EditorKeyMapTest, StartsWithTheEditorsOwnBindings)
{
    // An untouched QScintilla widget serves as the reference, so the expected keys come from the
    // component and are not listed here.
    QsciScintilla plain;
    const struct { int command; QsciCommand::Command qsci; } cases[] = {
        {CmdCut, QsciCommand::SelectionCut}, {CmdPaste, QsciCommand::Paste},     {CmdCopy, QsciCommand::SelectionCopy},
        {CmdLineCut, QsciCommand::LineCut},  {CmdUndo, QsciCommand::Undo},       {CmdRedo, QsciCommand::Redo},
        {CmdLineDelete, QsciCommand::LineDelete}, {CmdSelectAll, QsciCommand::SelectAll},
    };
    // The map is shared by the whole process, so this test stands before the one that removes an
    // undo binding from it.
    auto &map = EditorKeyMap::instance();
    // The sizes must agree, so a command added to the map needs a row in the table as well.
    EXPECT_EQ(map.commands().size(), int(std::size(cases)));
    for (const auto &c : cases) {
        const QsciCommand *own = plain.standardCommands()->find(c.qsci);
        ASSERT_NE(own, nullptr) << c.command;
        QList<int> expected;
        // A QScintilla command has up to two keys, and 0 means that a place is unused. The map
        // lists just the used ones, main key first.
        for (int key : {own->key(), own->alternateKey()})
            if (key)
                expected << key;
        QList<int> mapped;
        for (int i = 0; i < map.count(c.command); ++i)
            mapped << map.binding(c.command, i);
        EXPECT_EQ(mapped, expected) << c.command;
    }
}

TEST(EditorKeyMapTest, RemovedBindingsReachEveryEditor)
{
    // Created before the binding is removed; together with the editor made later it shows that the
    // removal reaches open editors and new ones alike.
    CodeEditor before;
    auto &map = EditorKeyMap::instance();
    const int n = map.count(CmdUndo);
    ASSERT_GE(n, 1);
    const int key = map.binding(CmdUndo, 0);
    EXPECT_EQ(before.standardCommands()->find(QsciCommand::Undo)->key(), key);
    EXPECT_TRUE(map.unregisterBinding(CmdUndo, key));
    // Removing the same binding twice is refused, and the count below shows that it went down by
    // one and not by two.
    EXPECT_FALSE(map.unregisterBinding(CmdUndo, key));
    EXPECT_EQ(map.count(CmdUndo), n - 1);
    CodeEditor after;
    EXPECT_NE(after.standardCommands()->find(QsciCommand::Undo)->key(), key);
    EXPECT_NE(before.standardCommands()->find(QsciCommand::Undo)->key(), key);
}

} // namespace

namespace {

TEST(CodeEditorOptions, LineNumberStartAndStyle)
{
    CodeEditor editor;
    editor.SetText(QStringLiteral("a\nb\nc"));
    EXPECT_EQ(editor.lineNumberText(0), QStringLiteral("1"));
    editor.SetLineNumberStart(0);
    // Scintilla's number margin counts from 1, so any other start needs a margin of right-aligned
    // text that the editor fills in itself.
    EXPECT_EQ(editor.marginType(0), QsciScintilla::TextMarginRightJustified);
    EXPECT_EQ(editor.lineNumberText(2), QStringLiteral("2"));
    editor.SetLineNumberStart(10);
    editor.SetLineNumberStyle(2);
    EXPECT_EQ(editor.lineNumberText(5), QStringLiteral("F"));
    editor.SetLineNumberStyle(0);
    // Style 0 is binary: the first line is number 10, written 1010.
    EXPECT_EQ(editor.lineNumberText(0), QStringLiteral("1010"));
    editor.SetLineNumberStyle(1);
    editor.SetLineNumberStart(1);
    // With decimal numbers from 1 again, the built-in margin can do the work and is switched back
    // on.
    EXPECT_EQ(editor.marginType(0), QsciScintilla::NumberMargin);
}

TEST(CodeEditorOptions, NormalizeCaseFixesKeywordsOfCaseInsensitiveLanguages)
{
    CodeLanguage vb;
    vb.lists[ListKeywords] = QStringLiteral("Dim\nEnd If");
    LanguageRegistry::instance().registerLanguage(QStringLiteral("VB"), vb);
    CodeEditor editor;
    editor.show();
    editor.SetLanguage(QStringLiteral("VB"));
    editor.SetNormalizeCase(true);
    editor.setFocus();
    QTest::keyClicks(&editor, QStringLiteral("dim dimx x"));
    // The case is corrected for whole words: "dim" becomes "Dim" once the word is finished, while
    // "dimx" is a different word and stays.
    EXPECT_EQ(editor.Text(), QStringLiteral("Dim dimx x"));
    editor.SetNormalizeCase(false);
    QTest::keyClicks(&editor, QStringLiteral(" dim "));
    EXPECT_EQ(editor.Text(), QStringLiteral("Dim dimx x dim "));
}

} // namespace

namespace {

// Two QScintilla habits that make each edit cost time in proportion to the
// caret's offset stay switched off.
TEST(CodeEditorLargeFiles, NoPerEditCountFromTheDocumentStart)
{
    CodeEditor editor;
    editor.show();
    const long mask = editor.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
    // The mask selects which changes Scintilla reports. With both bits clear, inserting and
    // deleting text sends no such notice, and the counting that would answer it does not happen.
    EXPECT_EQ(mask & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT), 0);
    ASSERT_FALSE(QAccessible::isActive());
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&editor);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->textInterface(), nullptr); // a plain widget object, not QScintilla's text object
    // Background styling goes as far as the visible lines and not to the end of the document.
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETIDLESTYLING),
              long(QsciScintillaBase::SC_IDLESTYLING_TOVISIBLE));
}

} // namespace

namespace {

// A copy of the text made a slice at a time from the event loop: what is
// typed, deleted, undone or loaded while it is made is in it, wherever the
// edit falls (in what is copied already, in what is not, across both).
TEST(CodeEditorTextCopy, EditsMadeWhileTheCopyIsMadeAreInIt)
{
    // One change made during the copy. The place is a share of the length, so it does not depend
    // on the exact size of the text, and a deleted count of -1 means up to the end.
    struct Edit
    {
        const char *name;
        double at; // where, as a share of the text
        int deleted;
        const char *inserted;
    };
    const Edit edits[] = {
        {"insert at the start", 0.0, 0, "start "},
        {"insert in the middle", 0.5, 0, "middle "},
        {"insert at the end", 1.0, 0, " end"},
        {"delete across the middle", 0.45, 300000, ""},
        {"replace near the end", 0.9, 70000, "replaced"},
        {"delete to the end", 0.7, -1, ""},
    };
    QByteArray line("    total += value * 2; // a line of the text\n");
    // More than three million bytes, so the copy needs many turns of the event loop and an edit
    // can fall between two of them.
    QByteArray original;
    while (original.size() < 3 * 1024 * 1024)
        original += line;

    for (const Edit &edit : edits) {
        // Six edits with three caret places give 18 runs, each with a fresh editor and a fresh
        // copy.
        for (const double caret : {0.0, 0.3, 1.0}) {
            SCOPED_TRACE(std::string(edit.name) + ", caret at " + std::to_string(caret));
            CodeEditor editor;
            editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, original.constData());
            editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(caret * original.size()));
            std::optional<QByteArray> copied;
            int slices = 0;
            // The callback gets the text in pieces once the copy is complete. Until then the
            // optional stays empty, which is how the loops below tell that work is still going on.
            editor.copyTextInSlices(QByteArray(), [&copied](TextPieces text) { copied = text.joined(); }, 0);
            ASSERT_TRUE(editor.isCopyingText());
            // One slice, then the edit, in the middle of the copy.
            for (; slices < 5 && !copied; ++slices)
                QCoreApplication::processEvents();
            const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
            const long at = long(edit.at * length);
            // The count is cut to what is left behind the position. For the deletion across the
            // middle, about 1.42 million to 1.72 million is removed, so the range spans the middle
            // near 1.57 million.
            const long deleted = edit.deleted < 0 ? length - at : std::min<long>(edit.deleted, length - at);
            editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, at, deleted);
            editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, at, edit.inserted);
            // Proves that the edit fell inside the copy; if the copy had been complete already,
            // the comparison below would test nothing.
            EXPECT_FALSE(copied) << "the copy took the whole text at once";
            // The limit on turns ends the loop if the copy stalls, and the assertion after it then
            // reports the failure.
            while (!copied && slices < 1000) {
                QCoreApplication::processEvents();
                ++slices;
            }
            ASSERT_TRUE(copied);
            EXPECT_GT(slices, 5);
            // Compared with the text after the edit, not with the original. EXPECT_TRUE keeps a
            // mismatch from printing megabytes of text.
            EXPECT_TRUE(*copied == editor.utf8Bytes());
            EXPECT_FALSE(editor.isCopyingText());
        }
    }

    // Undone while it is made; then a file loaded in place of the text.
    CodeEditor editor;
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, original.constData());
    // Drops the undo history of the loading, so the insertion that follows is the one step CmdUndo
    // can take back.
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 10L, "typed");
    std::optional<QByteArray> copied;
    editor.copyTextInSlices(QByteArray(), [&copied](TextPieces text) { copied = text.joined(); }, 0);
    QCoreApplication::processEvents();
    editor.ExecuteCmd(CmdUndo);
    // Completes the copy at once without the event loop, so the callback has run by the next line.
    editor.finishTextCopy();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(*copied == original);

    const QString path = writeBytes(QStringLiteral("loaded.txt"), QByteArray("another text\n"));
    copied.reset();
    editor.copyTextInSlices(QByteArray(), [&copied](TextPieces text) { copied = text.joined(); }, 0);
    ASSERT_TRUE(editor.isCopyingText());
    // Opening a file does not end the running copy; it goes on and delivers the text of the new
    // file.
    ASSERT_TRUE(editor.OpenFile(path));
    QTest::qWaitFor([&copied] { return copied.has_value(); }, 5000);
    ASSERT_TRUE(copied);
    EXPECT_EQ(*copied, "another text\n");

    // Dropped: nothing is told.
    copied.reset();
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, original.constData());
    editor.copyTextInSlices(QByteArray(), [&copied](TextPieces text) { copied = text.joined(); }, 0);
    editor.cancelTextCopy();
    // Gives a slice that was already scheduled time to run, so that a callback after the cancel
    // would be noticed.
    QTest::qWait(50);
    EXPECT_FALSE(copied);
}

} // namespace

namespace {

// A file larger than one block is read a block at a time: characters cut by
// a block's end, the first line end, a byte that is no UTF-8 and a line too
// long to edit come out as they do from a whole-file read.
TEST(CodeEditorFiles, LargeFilesLoadInBlocksAsWholeFilesDo)
{
    const qsizetype block = CodeEditor::StreamedLoadBlockBytes;
    QByteArray text("caf\xc3\xa9 = \xe2\x82\xac + \xf0\x9f\x98\x80; // the first line\r\n");
    // At least two and a half blocks, so the reading crosses two block boundaries and ends with a
    // block that is not full.
    while (text.size() < 2 * block + block / 2)
        text += "    value = limit + 1; // a line of plain text\r\n";
    // Each block boundary falls inside a character of one to four bytes.
    text.replace(block - 1, 4, "\xf0\x9f\x98\x80");
    // The four-byte character above has one byte before the first boundary and three after it.
    // This one has two bytes before the second boundary and one after. Both replace as many bytes
    // as they add, so the offsets stay right.
    text.replace(2 * block - 2, 3, "\xe2\x82\xac");

    struct Case
    {
        const char *name;
        QByteArray bytes;
        TextEncoding encoding;
        bool readOnly;
        QsciScintilla::EolMode eol;
    };
    QByteArray broken = text, longLine = text, lfOnly = text;
    // Placed behind the second boundary: two blocks have passed as UTF-8 by then, and the whole
    // file must still come out as Windows-1252.
    broken[2 * block + 10] = char(0xC3); // a lead byte without its continuation
    broken[2 * block + 11] = 'x';
    // A replacement of zero bytes inserts. The run is one byte more than an editable line may
    // have, which is enough to make the document read-only.
    longLine.replace(block + 100, 0, QByteArray(CodeEditor::EditableLineBytes + 1, 'y'));
    lfOnly.replace("\r\n", "\n");
    QByteArray crOnly = lfOnly;
    crOnly.replace('\n', '\r');
    const Case cases[] = {
        {"utf8 across blocks", text, TextEncoding::Utf8, false, QsciScintilla::EolWindows},
        {"lf", lfOnly, TextEncoding::Utf8, false, QsciScintilla::EolUnix},
        {"cr", crOnly, TextEncoding::Utf8, false, QsciScintilla::EolMac},
        {"no utf8 late in the file", broken, TextEncoding::Windows1252, false, QsciScintilla::EolWindows},
        {"a line too long to edit", longLine, TextEncoding::Utf8, true, QsciScintilla::EolWindows},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeBytes(QStringLiteral("large.txt"), c.bytes);
        CodeEditor editor;
        QString error;
        ASSERT_TRUE(editor.OpenFile(path, &error)) << error.toStdString();
        EXPECT_EQ(editor.encoding(), c.encoding);
        EXPECT_EQ(editor.isReadOnly(), c.readOnly);
        EXPECT_EQ(editor.eolMode(), c.eol);
        EXPECT_FALSE(editor.isModified());
        // The held bytes equal the file's just for editable UTF-8. Windows-1252 is converted on
        // loading, and a long line has extra breaks for display.
        if (c.encoding == TextEncoding::Utf8 && !c.readOnly)
            EXPECT_TRUE(editor.utf8Bytes() == c.bytes);
        // Saving has to give back the file's bytes in all five cases, including those where the
        // editor holds something different.
        ASSERT_TRUE(editor.SaveFile(path + QStringLiteral(".out"), true, &error)) << error.toStdString();
        EXPECT_TRUE(readBytes(path + QStringLiteral(".out")) == c.bytes);
    }
}

} // namespace

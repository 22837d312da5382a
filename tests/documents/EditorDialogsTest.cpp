// The editor's own dialogs as a user meets them through their shortcuts and
// menu items: where the keys go when each opens and where each appears.

#include "platform/editor/EditorDialogs.h"
#include "tests/documents/DocumentFixture.h"
#include "tests/support/ModalWait.h"
#include "tests/support/UserActions.h"

#include <QDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using pellor::test::DocumentTest;
using pellor::test::pressKeys;
using pellor::test::typeKeys;

namespace {

QByteArray numberedLines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "line " + QByteArray::number(i) + '\n';
    return text;
}

} // namespace

TEST_F(DocumentTest, GoToLineReplacesTheShownNumberWithTheDigitsTyped)
{
    struct Case
    {
        const char *name;
        int lines;
        int caretLine; // where the caret is when the dialog opens
        const char *typed;
        int expectedLine; // from 0
    };
    const Case cases[] = {
        {"long file, caret on line 1", 40, 0, "3", 2},
        {"long file, caret on line 12", 40, 11, "31", 30},
        {"short file, where 13 or 31 would not fit", 5, 0, "3", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmDoc *doc = openDoc(QStringLiteral("goto%1.txt").arg(c.lines), numberedLines(c.lines));
        ASSERT_NE(doc, nullptr);
        // The first two cases share the name goto40.txt, so the caret is set for each case and
        // does not depend on where the last one left it.
        doc->rt->SetCaretPos(c.caretLine, 0);
        doc->rt->setFocus();
        const QString typed = QString::fromLatin1(c.typed);
        // The handler has to be in place before Ctrl+G is pressed, because the dialog is modal and
        // its keys must be typed while it is open. Return closes it, and only then is the caret
        // read.
        pellor::test::whenModalShows<QDialog>([typed](QDialog *box) {
            // Keys sent before the box is active would go to another window.
            QTest::qWaitFor([box] { return QApplication::activeWindow() == box; });
            typeKeys(typed);
            pressKeys("Return");
        });
        pressKeys("Ctrl+G");
        EXPECT_EQ(doc->rt->CaretLine(), c.expectedLine);
    }
}

TEST_F(DocumentTest, ReplaceOpensWithTheKeysInFindWhatSoEnterFinds)
{
    frmDoc *doc = openDoc("r.txt", "one two three two\n");
    ASSERT_NE(doc, nullptr);
    doc->rt->setFocus();
    pressKeys("Ctrl+H");
    // This box is not modal, so the test carries on while it is open and simply asks where the
    // focus went. The widget is kept to reach its window later.
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName(), "findText");
    typeKeys("two");
    pressKeys("Return");
    EXPECT_EQ(doc->rt->SelText(), "two"); // Enter found it; it did not close the box
    EXPECT_TRUE(focus->window()->isVisible());
    pressKeys("Escape");
    EXPECT_EQ(QApplication::focusWidget(), doc->rt);
}

TEST_F(DocumentTest, EditorOptionsOpensOverTheFrame)
{
    frame->setGeometry(300, 200, 900, 700);
    QCoreApplication::processEvents();
    // A start value far off the mark: if the handler never ran, the distance would be 1998 and the
    // check below would fail.
    QPoint offset(999, 999);
    pellor::test::whenModalShows<QDialog>([&](QDialog *box) {
        offset = box->frameGeometry().center() - frame->frameGeometry().center();
        box->reject();
    });
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuOptions"));
    // Two pixels of slack, across and down together, leave room for rounding when odd sizes are
    // halved.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

// The colour buttons show the chosen element's colours as they stand, and
// follow a colour picked or taken away.
TEST_F(DocumentTest, EditorOptionsShowTheChosenElementsColours)
{
    using pellor::platform::CodeEditor;
    // Reads the pixel in the middle of the button's 16 by 16 icon. A button with no icon gives an
    // invalid colour, which here stands for "no colour set".
    auto swatch = [](QPushButton *button) {
        const QIcon icon = button->icon();
        return icon.isNull() ? QColor() : icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    // The answer is laid down before the dialog opens, ready for the click on the foreground
    // button.
    prompts->answerColor(QColor(0x12, 0x34, 0x56));
    struct Seen { QString element; QColor fore, back, editorFore, editorBack; };
    QList<Seen> seen;
    // Each starts as the opposite of what is expected, invalid for the picked colour and red for
    // the cleared one, so a step that never ran cannot pass.
    QColor picked, cleared(Qt::red);
    pellor::test::whenModalShows<pellor::platform::EditorOptionsDialog>([&](pellor::platform::EditorOptionsDialog *box) {
        auto *editor = qobject_cast<CodeEditor *>(box->parentWidget());
        auto *element = box->findChild<QComboBox *>("colorElement");
        auto *fore = box->findChild<QPushButton *>("foreground");
        auto *back = box->findChild<QPushButton *>("background");
        // The dialog must be closed on this path too, or the test would hang in it. The list then
        // stays empty and the size check after the dialog reports the failure.
        if (!editor || !element || !fore || !back) {
            box->reject();
            return;
        }
        // A -1 marks a side the element does not have. Both the button and the expected value are
        // then an invalid colour, and two of those compare equal.
        const struct { const char *caption; int fore, back; } rows[] = {
            {"Keywords", pellor::platform::ColorKeyword, pellor::platform::ColorKeywordBk},
            {"Window", -1, pellor::platform::ColorWindow},
            {"Horizontal Dividers", pellor::platform::ColorDivider, -1},
        };
        for (const auto &r : rows) {
            element->setCurrentIndex(element->findText(QString::fromLatin1(r.caption)));
            // The button's colour and the editor's are stored side by side while the dialog is
            // open and compared once it has gone.
            seen.append({QString::fromLatin1(r.caption), swatch(fore), swatch(back),
                         r.fore >= 0 ? CodeEditor::toQColor(editor->GetColor(r.fore)) : QColor(),
                         r.back >= 0 ? CodeEditor::toQColor(editor->GetColor(r.back)) : QColor()});
        }
        // The loop ended on the dividers, which have no background, so the choice goes back to an
        // element with both sides.
        element->setCurrentIndex(element->findText(QStringLiteral("Keywords")));
        fore->click();
        picked = swatch(fore);
        box->findChild<QPushButton *>("noBackground")->click();
        cleared = swatch(back);
        box->reject();
    });
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuOptions"));
    ASSERT_EQ(seen.size(), 3);
    for (const Seen &s : seen) {
        EXPECT_EQ(s.fore, s.editorFore) << s.element.toStdString();
        EXPECT_EQ(s.back, s.editorBack) << s.element.toStdString();
    }
    // Guards the loop above, where two invalid colours would also have matched.
    EXPECT_TRUE(seen[0].fore.isValid()); // keywords have a colour of their own
    EXPECT_EQ(picked, QColor(0x12, 0x34, 0x56));
    EXPECT_FALSE(cleared.isValid());
}

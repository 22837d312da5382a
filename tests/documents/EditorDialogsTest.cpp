// The editor's own dialogs as a user meets them through their shortcuts and
// menu items: where the keys go when each opens and where each appears.

#include "tests/documents/DocumentFixture.h"
#include "tests/support/ModalWait.h"
#include "tests/support/UserActions.h"

#include <QDialog>
#include <QLineEdit>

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
        doc->rt->SetCaretPos(c.caretLine, 0);
        doc->rt->setFocus();
        const QString typed = QString::fromLatin1(c.typed);
        pellor::test::whenModalShows<QDialog>([typed](QDialog *box) {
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
    QPoint offset(999, 999);
    pellor::test::whenModalShows<QDialog>([&](QDialog *box) {
        offset = box->frameGeometry().center() - frame->frameGeometry().center();
        box->reject();
    });
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuOptions"));
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

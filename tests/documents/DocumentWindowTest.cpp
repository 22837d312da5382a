// The document window as the user meets it: its right-click menus.
#include "tests/documents/DocumentFixture.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

using namespace pellor::test;

namespace {

// Every menu that is showing, whoever made it.
QList<QMenu *> shownMenus()
{
    // An open popup menu is a top-level window of its own, so the scan finds it without knowing
    // its parent. A menu that was built but is not open can be in the same list, hence the
    // visibility test.
    QList<QMenu *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
            shown << menu;
    return shown;
}

// Works on the list shownMenus has already collected, so closing one menu cannot upset the loop.
// Events are run afterwards so that work queued by the closing is done before the next case looks
// for menus.
void closeMenus()
{
    for (QMenu *menu : shownMenus())
        menu->close();
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(DocumentTest, RightClickShowsOnlyTheFramesMenu)
{
    frmDoc *doc = openDoc("a.cpp", "int a;\nint b;\n");
    ASSERT_NE(doc, nullptr);
    // Shift alone brings up the search menu. Adding Control to it gives the edit menu again, so
    // the third row catches a test that merely looks whether Shift is down.
    const struct { Qt::KeyboardModifiers mods; const char *menu; } cases[] = {
        {Qt::NoModifier, "mnuEdit"},
        {Qt::ShiftModifier, "mnuSearch"},
        {Qt::ShiftModifier | Qt::ControlModifier, "mnuEdit"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.menu);
        QWidget *viewport = doc->rt->viewport();
        const QPoint at(30, 8);
        QTest::mousePress(viewport, Qt::RightButton, c.mods, at);
        // The platform asks for a context menu on the same click.
        QContextMenuEvent ask(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at), c.mods);
        QApplication::sendEvent(viewport, &ask);
        QTest::mouseRelease(viewport, Qt::RightButton, c.mods, at);
        ASSERT_TRUE(QTest::qWaitFor([] { return !shownMenus().isEmpty(); }));
        // The wait ends as soon as one menu is up. One more round of events gives a second menu,
        // from the other of the two events, the chance to appear before the count.
        QCoreApplication::processEvents();
        ASSERT_EQ(shownMenus().size(), 1);
        EXPECT_EQ(shownMenus().value(0)->objectName(), QString::fromLatin1(c.menu));
        closeMenus();
    }
}

TEST_F(DocumentTest, EnterTypesTheFilesOwnLineEnd)
{
    const struct { const char *name; QByteArray bytes; QByteArray saved; } cases[] = {
        {"crlf.txt", "a\r\nb", "a\r\n\r\nb"},
        {"lf.txt", "a\nb", "a\n\nb"},
        {"cr.txt", "a\rb", "a\r\rb"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmDoc *doc = openDoc(QString::fromLatin1(c.name), c.bytes);
        ASSERT_NE(doc, nullptr);
        // Lines and columns count from 0, so the caret stands just before "b". In the first case
        // Enter there turns a\r\nb into a\r\n\r\nb.
        doc->rt->SetCaretPos(1, 0);
        doc->rt->setFocus();
        // The key goes to whatever widget has the focus, so it must not be sent before the editor
        // has it.
        ASSERT_TRUE(QTest::qWaitFor([doc] { return QApplication::focusWidget() == doc->rt; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        frame->ExecM(QStringLiteral("save_document"));
        EXPECT_EQ(readBytes(doc->Filename), c.saved);
    }
}

// A binary file opened as text: scrolled sideways to the end of a line of NUL
// bytes, the margins beside the text look as they did at the start.
TEST_F(DocumentTest, ControlCharactersStayOutOfTheMargins)
{
    QByteArray bytes = "hello\nworld\n";
    for (int line = 0; line < 6; ++line)
        bytes += QByteArray(400, '\0') + "\x01\x02 x\n";
    frmDoc *doc = openDoc(QStringLiteral("bin.txt"), bytes);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == doc->rt; }, 2000));
    auto *rt = doc->rt;
    // Sums the left padding and the width of each margin, which gives the x position in the
    // viewport where text begins.
    long textStart = rt->SendScintilla(QsciScintillaBase::SCI_GETMARGINLEFT);
    const long margins = rt->SendScintilla(QsciScintillaBase::SCI_GETMARGINS);
    for (long m = 0; m < margins; ++m)
        textStart += rt->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, m);
    const long numbers = rt->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0L);
    // With no band worth the name, the two pictures would match whatever was drawn.
    ASSERT_GT(textStart, numbers + 2);
    // The band between the line numbers and the text.
    auto band = [&] {
        QCoreApplication::processEvents();
        const QImage shot = rt->viewport()->grab().toImage();
        return shot.copy(int(numbers), 0, int(textStart - numbers), shot.height());
    };
    press(Qt::Key_Home, Qt::ControlModifier);
    const QImage before = band();
    // The text ends with a line end, so Ctrl+End lands on an empty last line. Up moves to the last
    // line of NULs and End then scrolls sideways.
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Up);
    press(Qt::Key_End);
    // Without a sideways scroll the final comparison would prove nothing.
    ASSERT_GT(rt->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0L);
    EXPECT_EQ(band(), before);
}

// Every key of the frame's menus, pressed in the document's editor: the menu
// command gets it, even where the editor's own key map binds the same key
// (Ctrl+T swaps two lines there), and nothing else changes the document.
#include "documents/frmDoc.h"
#include "platform/editor/CodeEditor.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/realinput/MenuKeys.h"
#include "tests/support/realinput/RealInput.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>

using namespace pellor::test;

using MenuKeys = FrameFixture;

TEST_F(MenuKeys, EveryMenuKeyInTheEditorRunsItsMenuCommand)
{
    const QString text = QStringLiteral("one\ntwo\nthree\n");
    frmDoc *doc = openDoc(QStringLiteral("keys.txt"), text.toUtf8());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(realx::bringToFront(frame.get()));
    doc->rt->setFocus();
    doc->rt->setCursorPosition(1, 1); // inside the second line
    ASSERT_TRUE(QTest::qWaitFor([doc] { return QApplication::focusWidget() == doc->rt; }, 3000));

    QList<QAction *> items, reachable;
    for (QAction *top : frame->menuBar()->actions())
        if (top->menu())
            realx::collect(top->menu(), items, reachable);
    ASSERT_GT(reachable.size(), 10);
    realx::ShortcutCatcher catcher;
    for (QAction *item : items)
        item->installEventFilter(&catcher);

    // Every key of the menus, those of hidden or disabled items too: a
    // reachable item gets its own key, and no Ctrl or Alt key of an item
    // changes the document.
    for (QAction *item : items) {
        const QString keys = item->shortcut().toString();
        catcher.reached.clear();
        doc->rt->setFocus();
        doc->rt->setCursorPosition(1, 1);
        realx::pressKeys(keys);
        if (reachable.contains(item)) {
            EXPECT_EQ(catcher.reached, QList<QAction *>{item}) << keys.toStdString() << " " << item->text().toStdString();
        }
        // Del, Ins and the like of a disabled item stay the editor's keys.
        const bool commandKey = item->shortcut()[0].keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (reachable.contains(item) || commandKey) {
            EXPECT_EQ(doc->rt->Text(), text) << keys.toStdString() << " (" << item->text().toStdString() << ") changed the document";
        }
        if (doc->rt->Text() != text)
            doc->rt->SetText(text);
        // Nothing else took the keyboard (a menu left open, a window).
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << keys.toStdString();
    }
    // Ctrl+T among them (the editor's own key map swaps two lines with it).
    EXPECT_TRUE(std::any_of(reachable.begin(), reachable.end(),
                            [](QAction *item) { return item->shortcut() == QKeySequence(QStringLiteral("Ctrl+T")); }));
}

TEST_F(MenuKeys, ADisabledMenuKeyLeavesTheDocumentAlone)
{
    const QString text = QStringLiteral("one\ntwo\nthree\n");
    frmDoc *doc = openDoc(QStringLiteral("keys.txt"), text.toUtf8());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(realx::bringToFront(frame.get()));
    QAction *ftp = nullptr;
    QList<QAction *> items, reachable;
    for (QAction *top : frame->menuBar()->actions())
        if (top->menu())
            realx::collect(top->menu(), items, reachable);
    for (QAction *item : items)
        if (item->shortcut() == QKeySequence(QStringLiteral("Ctrl+T")))
            ftp = item;
    ASSERT_NE(ftp, nullptr);
    ftp->setEnabled(false);
    doc->rt->setFocus();
    doc->rt->setCursorPosition(1, 1);
    ASSERT_TRUE(QTest::qWaitFor([doc] { return QApplication::focusWidget() == doc->rt; }, 3000));
    realx::pressKeys(QStringLiteral("Ctrl+T"));
    EXPECT_EQ(doc->rt->Text(), text);
    // The editor's own keys still work where no command has them.
    realx::pressKeys(QStringLiteral("End"));
    realx::typeText(QStringLiteral("!"));
    EXPECT_EQ(doc->rt->Text(), QStringLiteral("one\ntwo!\nthree\n"));
}

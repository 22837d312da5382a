// Every key of Zindle's menus pressed in its editor runs its menu command,
// even where the editor's own key map binds the same key, and nothing else.
#include "tests/pad/PadFixture.h"
#include "tests/support/realinput/MenuKeys.h"
#include "tests/support/realinput/RealInput.h"

#include <QMenuBar>

using namespace pellor;
using namespace pellor::test;

using PadMenuKeys = PadFixture;

TEST_F(PadMenuKeys, EveryMenuKeyInTheEditorRunsItsMenuCommand)
{
    const QString text = QStringLiteral("one\ntwo\nthree\n");
    pad->txtEdit->SetText(text);
    ASSERT_TRUE(realx::bringToFront(pad.get()));
    QList<QAction *> items, reachable;
    for (QAction *top : pad->menuBar()->actions())
        if (top->menu())
            realx::collect(top->menu(), items, reachable);
    ASSERT_GT(reachable.size(), 5);
    realx::ShortcutCatcher catcher;
    for (QAction *item : items)
        item->installEventFilter(&catcher);

    for (QAction *item : items) {
        const QString keys = item->shortcut().toString();
        catcher.reached.clear();
        pad->txtEdit->setFocus();
        pad->txtEdit->setCursorPosition(1, 1);
        realx::pressKeys(keys);
        if (reachable.contains(item)) {
            EXPECT_EQ(catcher.reached, QList<QAction *>{item}) << keys.toStdString() << " " << item->text().toStdString();
        }
        EXPECT_EQ(pad->txtEdit->Text(), text) << keys.toStdString() << " changed the document";
        if (pad->txtEdit->Text() != text)
            pad->txtEdit->SetText(text);
    }
    pad->txtEdit->SetText(QString());
}

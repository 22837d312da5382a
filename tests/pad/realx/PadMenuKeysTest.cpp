// Every key of Zindle's menus pressed in its editor runs its menu command,
// even where the editor's own key map binds the same key, and nothing else.
#include "tests/pad/PadFixture.h"
#include "tests/support/realinput/RealInput.h"

#include <QMenuBar>

using namespace pellor;
using namespace pellor::test;

namespace {

class ShortcutCatcher : public QObject
{
public:
    QList<QAction *> reached;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        reached << static_cast<QAction *>(watched);
        return true; // the key reached the item; its command does not run
    }
};

// The items of a menu that have keys, with whether the user can reach them:
// an item of a hidden or disabled menu has a key that does nothing.
void collect(QMenu *menu, QList<QAction *> &items, QList<QAction *> &reachable, bool shown = true)
{
    shown = shown && menu->menuAction()->isVisible() && menu->menuAction()->isEnabled();
    for (QAction *action : menu->actions()) {
        if (action->menu()) {
            collect(action->menu(), items, reachable, shown);
        } else if (!action->shortcut().isEmpty()) {
            items << action;
            if (shown && action->isVisible() && action->isEnabled())
                reachable << action;
        }
    }
}

} // namespace

using PadMenuKeys = PadFixture;

TEST_F(PadMenuKeys, EveryMenuKeyInTheEditorRunsItsMenuCommand)
{
    const QString text = QStringLiteral("one\ntwo\nthree\n");
    pad->txtEdit->SetText(text);
    ASSERT_TRUE(realx::bringToFront(pad.get()));
    QList<QAction *> items, reachable;
    for (QAction *top : pad->menuBar()->actions())
        if (top->menu())
            collect(top->menu(), items, reachable);
    ASSERT_GT(reachable.size(), 5);
    ShortcutCatcher catcher;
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

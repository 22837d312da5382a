#pragma once
// What the menu-key walks of the frame and the pad share: which menu items
// have keys a user can reach, and a filter that sees a key arrive at its item.

#include <QAction>
#include <QEvent>
#include <QList>
#include <QMenu>
#include <QObject>

namespace pellor::test::realx {

// Takes the shortcut events of a menu item: records that the key reached the
// item, and keeps its command from running.
class ShortcutCatcher : public QObject
{
public:
    QList<QAction *> reached;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        reached << static_cast<QAction *>(watched);
        return true;
    }
};

// The items of a menu that have keys, with whether the user can reach them:
// an item of a hidden or disabled menu has a key that does nothing.
inline void collect(QMenu *menu, QList<QAction *> &items, QList<QAction *> &reachable, bool shown = true)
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

} // namespace pellor::test::realx

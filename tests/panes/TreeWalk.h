#pragma once
// Walking a folder tree as a user does: opening folders down to a node,
// and clicking or double clicking a node where it is drawn.

#include "Explorer Controls/FolderFileTree.h"

#include <QTest>
#include <QTreeView>

#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace pellor::test {

// Waits until no folder of the tree is being read.
inline bool settle(const explorer::FolderFileTree &tree)
{
    return QTest::qWaitFor([&] { return !tree.busy(); }, 5000);
}

// Opens the folders leading to `key` until its node is there.
inline bool reveal(explorer::FolderFileTree &tree, const QString &key)
{
    for (int step = 0; step < 64; ++step) {
        if (!settle(tree))
            return false;
        if (tree.hasNode(key))
            return true;
        // The deepest open node on the way, then its child that leads on.
        QString at = tree.rootKey();
        for (;;) {
            QString next;
            for (const QString &child : tree.childKeys(at))
                if (!child.isEmpty() && key.startsWith(child) && child.size() > next.size())
                    next = child;
            if (next.isEmpty())
                return false; // nothing leads there
            at = next;
            if (!tree.isExpanded(at))
                break;
        }
        tree.setExpanded(at, true);
    }
    return false;
}

// Where a node is drawn in the tree view's viewport (it is scrolled into view).
inline QPoint nodePoint(explorer::FolderFileTree &tree, const QString &key)
{
    QTreeView *view = qobject_cast<QTreeView *>(tree.TV());
    const QString was = tree.selectedKey();
    tree.selectKey(key);
    const QModelIndex at = view->currentIndex();
    // The choice goes back as it was without scrolling to it.
    const bool autoScroll = view->hasAutoScroll();
    view->setAutoScroll(false);
    if (!tree.selectKey(was))
        view->setCurrentIndex({});
    view->setAutoScroll(autoScroll);
    view->scrollTo(at);
    return view->visualRect(at).center();
}

inline void clickNode(explorer::FolderFileTree &tree, const QString &key, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(tree.TV()->viewport(), button, {}, nodePoint(tree, key));
}

inline void doubleClickNode(explorer::FolderFileTree &tree, const QString &key)
{
    const QPoint at = nodePoint(tree, key);
    QTest::mouseClick(tree.TV()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.TV()->viewport(), Qt::LeftButton, {}, at);
}

} // namespace pellor::test

#pragma once
// The context menu of a file in the panes: "&Open Now" opens it in the
// editor, the entries below it are the desktop's own actions on the file
// (its default application, its folder, its path, renaming, the trash).
// Kept apart from the frame so every pane showing files shows the same menu.

#include <QPoint>
#include <QString>

class QMenu;
class QWidget;

namespace pellor::mainwindow {

class FileContextMenu
{
public:
    // Shows the menu for `path` at the screen point `globalPos` and runs the
    // entry chosen. True when a desktop entry ran, so the caller refreshes its
    // listing; false when the menu was dismissed, "&Open Now" was chosen or
    // the path is empty.
    static bool show(QWidget *owner, const QString &path, const QPoint &globalPos);

    // A point in twips (relative to `control`'s client area) as a screen point.
    static QPoint screenPoint(QWidget *control, double xTwips, double yTwips);
};

} // namespace pellor::mainwindow

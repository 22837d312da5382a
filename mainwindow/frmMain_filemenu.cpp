#include "mainwindow/FileContextMenu.h"
#include "mainwindow/frmMain.h"

#include <QAbstractItemView>

// The class shares its name with the frame's method; inside the frame it goes by another.
using FileMenu = pellor::mainwindow::FileContextMenu;

bool frmMain::FileContextMenu(QWidget *objLB, const QString &FilPath, double x, double y, int Shift)
{
    Q_UNUSED(Shift);
    const QPoint at = FileMenu::screenPoint(objLB, x, y);
    if (objLB)
        objLB->setFocus(Qt::MouseFocusReason);
    return FileMenu::show(this, FilPath, at);
}

bool frmMain::ShellContextMenu(QAbstractItemView *objLB, const QString &FilPath, double x, double y, int Shift)
{
    Q_UNUSED(Shift);
    if (!objLB)
        return false;
    const QPoint at = FileMenu::screenPoint(objLB, x, y);
    if (!objLB->indexAt(objLB->viewport()->mapFromGlobal(at)).isValid())
        return false;
    objLB->setFocus(Qt::MouseFocusReason);
    return FileMenu::show(this, FilPath, at);
}

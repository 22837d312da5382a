#include "core/ProgramIcon.h"

#include "core/DeferredIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pellor {

namespace {

QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // The page, its corner folded over.
    QPainterPath page;
    page.moveTo(12, 4);
    page.lineTo(42, 4);
    page.lineTo(54, 16);
    page.lineTo(54, 60);
    page.lineTo(12, 60);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 2.5));
    p.setBrush(QColor(0xf4, 0xf7, 0xfc));
    p.drawPath(page);
    p.setBrush(QColor(0xc9, 0xd8, 0xee));
    p.drawPolygon(QPolygonF({QPointF(42, 4), QPointF(42, 16), QPointF(54, 16)}));

    // Lines of text.
    p.setPen(QPen(QColor(0x5b, 0x7f, 0xb5), 3, Qt::SolidLine, Qt::RoundCap));
    for (int y : {24, 32, 40})
        p.drawLine(QPointF(19, y), QPointF(y == 32 ? 36 : 44, y));

    // The pen, writing the last line.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0x8a, 0x1a));
    p.drawPolygon(QPolygonF({QPointF(30, 54), QPointF(56, 28), QPointF(62, 34), QPointF(36, 60)}));
    p.setBrush(QColor(0x1f, 0x4e, 0x8c));
    p.drawPolygon(QPolygonF({QPointF(30, 54), QPointF(36, 60), QPointF(27, 63)}));
    return pixmap;
}


// The drawn picture at each of `sizes`, drawn when first shown: a headless
// run never draws it, a desktop asks for it only once the window is on screen.
QIcon drawnIcon(std::initializer_list<int> sizes)
{
    const QList<int> list(sizes);
    return deferredIcon(
        [list] {
            QIcon made;
            for (int size : list)
                made.addPixmap(drawIcon(size));
            return made;
        },
        list.last());
}

} // namespace

QIcon ProgramIcon()
{
    static const QIcon icon = drawnIcon({16, 24, 32, 48, 64, 128, 256});
    return icon;
}

QIcon ProgramWindowIcon()
{
    // A window hands the window manager every size its icon has, drawn and
    // copied to the display server as the window is made: the two large
    // sizes were nine tenths of it, and a title bar or window list draws
    // 64 pixels at most (larger pictures come from the installed icon).
    static const QIcon icon = drawnIcon({16, 24, 32, 48, 64});
    return icon;
}

} // namespace pellor

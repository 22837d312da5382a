#include "pad/PadIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pellor::pad {

namespace {

// A note pad: a page under a bound top edge, with lines of text.
QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    p.setPen(QPen(QColor(0x2e, 0x5e, 0x3a), 2.5));
    p.setBrush(QColor(0xfb, 0xf8, 0xe6));
    p.drawRoundedRect(QRectF(10, 8, 44, 52), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3f, 0x8f, 0x4f));
    p.drawRect(QRectF(10, 8, 44, 9));
    p.setPen(QPen(QColor(0x7a, 0x9a, 0x80), 3, Qt::SolidLine, Qt::RoundCap));
    for (int y : {27, 35, 43, 51})
        p.drawLine(QPointF(17, y), QPointF(y == 43 ? 36 : 47, y));
    return pixmap;
}

} // namespace

QIcon PadIcon()
{
    static const QIcon icon = [] {
        QIcon made;
        for (int size : {16, 24, 32, 48, 64, 128})
            made.addPixmap(drawIcon(size));
        return made;
    }();
    return icon;
}

} // namespace pellor::pad

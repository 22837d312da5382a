/*
 * Fills an icon list from files and keeps a few display properties, whose setters store the value
 * before they emit PropertyChanged, so a handler reads the new one.
 */
#include "Explorer Controls/SystemImageList.h"

#include <QPalette>

namespace pellor::explorer {

SystemImageList::SystemImageList(QWidget *parent) : QWidget(parent)
{
    // A store, not a picture: it takes no room on its host and shows nothing.
    setFixedSize(0, 0);
    hide();
    // Both colours are read from the palette once, here; a later palette change leaves them alone.
    m_backColor = palette().color(QPalette::Base);
    m_maskColor = palette().color(QPalette::Button);
}

// The first picture under a key stays: after a.txt, b.txt adds nothing.
int SystemImageList::GetIcon(const QString &Filename) { return StoreIcon(m_images, Filename, IconKey(Filename)); }

void SystemImageList::setUseMaskColor(bool on)
{
    m_useMaskColor = on;
    emit PropertyChanged(QStringLiteral("UseMaskColor"));
}

void SystemImageList::setBackColor(const QColor &colour)
{
    m_backColor = colour;
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void SystemImageList::setMaskColor(const QColor &colour)
{
    m_maskColor = colour;
    emit PropertyChanged(QStringLiteral("MaskColor"));
}

void SystemImageList::setImage(const QPixmap &picture)
{
    m_image = picture;
    emit PropertyChanged(QStringLiteral("Image"));
}

void SystemImageList::setMaskPicture(const QPixmap &picture)
{
    m_maskPicture = picture;
    emit PropertyChanged(QStringLiteral("MaskPicture"));
}

} // namespace pellor::explorer

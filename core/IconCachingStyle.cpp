#include "core/IconCachingStyle.h"

#include <QGuiApplication>
#include <QStyleOption>
#include <QWidget>

QIcon IconCachingStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                     const QWidget *widget) const
{
    // What a standard icon may follow: its picture, the layout direction
    // (arrows turn round) and the palette of the option it is asked with.
    const Qt::LayoutDirection direction = option ? option->direction
                                          : widget ? widget->layoutDirection()
                                                   : QGuiApplication::layoutDirection();
    const Key key{int(standardIcon), direction == Qt::RightToLeft, option ? option->palette.cacheKey() : 0};
    auto found = m_icons.constFind(key);
    if (found != m_icons.constEnd())
        return *found;
    const QIcon icon = QProxyStyle::standardIcon(standardIcon, option, widget);
    if (m_icons.size() >= 512) // palettes made and dropped over a long run
        m_icons.clear();
    m_icons.insert(key, icon);
    return icon;
}

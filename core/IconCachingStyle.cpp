#include "core/IconCachingStyle.h"

#include "core/DeferredIcon.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <optional>

namespace {

// Every standard picture comes at the small icon size and larger.
constexpr int kSmallIcon = 16;

} // namespace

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
    // Made when first drawn, from the option as it was asked with (every
    // tool bar asks for its overflow arrow, which a wide window never shows).
    // Without an option the picture follows the program's direction alone;
    // asked for another direction it follows the widget, made at once.
    const bool deferred = option || direction == QGuiApplication::layoutDirection();
    QIcon icon;
    if (deferred) {
        // The style may be gone by the time the picture is first drawn.
        const QPointer<IconCachingStyle> style(const_cast<IconCachingStyle *>(this));
        std::optional<QStyleOption> asked;
        if (option) {
            // Only the plain option is kept: a copy that still named itself
            // as a tool button's or a title bar's would be read as one.
            asked = *option;
            asked->type = QStyleOption::SO_Default;
            asked->version = QStyleOption::Version;
        }
        icon = pellor::deferredIcon(
            [style, standardIcon, asked] {
                return style ? style->QProxyStyle::standardIcon(standardIcon, asked ? &*asked : nullptr, nullptr)
                             : QIcon();
            },
            kSmallIcon);
    } else {
        icon = QProxyStyle::standardIcon(standardIcon, option, widget);
    }
    if (m_icons.size() >= 512) // palettes made and dropped over a long run
        m_icons.clear();
    m_icons.insert(key, icon);
    return icon;
}

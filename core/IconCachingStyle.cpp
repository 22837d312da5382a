#include "core/IconCachingStyle.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <optional>

namespace {

constexpr int kSmallIcon = 16;

// A standard icon whose pictures are made when first drawn or measured.
// Making one reads each of its sizes; most of those the frame asks for at a
// start (hidden tabs, menus, closed panes) are never drawn at all.
class DeferredStandardIcon : public QIconEngine
{
public:
    DeferredStandardIcon(const IconCachingStyle *style, QStyle::StandardPixmap picture, const QStyleOption *option)
        : m_style(const_cast<IconCachingStyle *>(style)), m_picture(picture)
    {
        if (option)
            m_option = *option; // what the picture may follow: direction and palette
    }

    QIconEngine *clone() const override { return new DeferredStandardIcon(*this); }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    // The style has a picture for every standard icon a caller asks for here;
    // making it only to say so would cost what the deferral saves.
    bool isNull() override { return m_made && m_icon.isNull(); }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return made().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return made().pixmap(size, scale, mode, state);
    }
    // Views and buttons measure their icons long before they draw them. Every
    // standard picture comes at the small icon size and larger, so a small
    // square request is met exactly, without reading the picture's files.
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (!m_made && size.width() == size.height() && size.width() > 0 && size.width() <= kSmallIcon)
            return size;
        return made().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return made().availableSizes(mode, state);
    }

private:
    const QIcon &made()
    {
        if (!m_made) {
            m_made = true;
            if (m_style)
                m_icon = m_style->QProxyStyle::standardIcon(m_picture, m_option ? &*m_option : nullptr, nullptr);
        }
        return m_icon;
    }

    QPointer<IconCachingStyle> m_style;
    QStyle::StandardPixmap m_picture;
    std::optional<QStyleOption> m_option;
    bool m_made = false;
    QIcon m_icon;
};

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
    const QIcon icon = deferred ? QIcon(new DeferredStandardIcon(this, standardIcon, option))
                                : QProxyStyle::standardIcon(standardIcon, option, widget);
    if (m_icons.size() >= 512) // palettes made and dropped over a long run
        m_icons.clear();
    m_icons.insert(key, icon);
    return icon;
}

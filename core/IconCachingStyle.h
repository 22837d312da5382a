#pragma once
// The desktop's own style, remembering the standard icons it hands out.
//
// A style builds a standard icon afresh on every request, decoding each size
// of its picture; every tool bar, the menu bar and each line edit ask for the
// same few while the frame builds, which cost several million instructions
// of the start. One of each is kept per layout direction and palette.

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

class IconCachingStyle : public QProxyStyle
{
public:
    IconCachingStyle() = default; // wraps the desktop's default style

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    struct Key
    {
        int picture;
        bool rightToLeft;
        qint64 palette;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed = 0) { return qHashMulti(seed, key.picture, key.rightToLeft, key.palette); }
    mutable QHash<Key, QIcon> m_icons;
};

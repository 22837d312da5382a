#include "core/IconCachingStyle.h"

#include <QApplication>
#include <QImage>
#include <QProxyStyle>
#include <QStyleOption>
#include <gtest/gtest.h>

namespace {

QImage picture(const QIcon &icon) { return icon.pixmap(16, 16).toImage(); }

} // namespace

// The same request gives the same icon at once; a request the picture may
// differ by (direction, palette) still reaches the style.
TEST(IconCachingStyle, KeepsIconsPerDirectionAndPalette)
{
    IconCachingStyle style;
    QStyleOption leftToRight;
    leftToRight.direction = Qt::LeftToRight;
    QStyleOption rightToLeft = leftToRight;
    rightToLeft.direction = Qt::RightToLeft;

    const QIcon first = style.standardIcon(QStyle::SP_ArrowForward, &leftToRight);
    EXPECT_EQ(style.standardIcon(QStyle::SP_ArrowForward, &leftToRight).cacheKey(), first.cacheKey());
    EXPECT_EQ(picture(first), picture(style.baseStyle()->standardIcon(QStyle::SP_ArrowForward, &leftToRight)));

    const QIcon turned = style.standardIcon(QStyle::SP_ArrowForward, &rightToLeft);
    EXPECT_NE(turned.cacheKey(), first.cacheKey());
    EXPECT_EQ(picture(turned), picture(style.baseStyle()->standardIcon(QStyle::SP_ArrowForward, &rightToLeft)));
    EXPECT_NE(picture(turned), picture(first));

    QStyleOption otherPalette = leftToRight;
    otherPalette.palette.setColor(QPalette::WindowText, Qt::red);
    EXPECT_NE(style.standardIcon(QStyle::SP_ArrowForward, &otherPalette).cacheKey(), first.cacheKey());
    EXPECT_NE(style.standardIcon(QStyle::SP_ArrowBack, &leftToRight).cacheKey(), first.cacheKey());
}

namespace {

// The desktop's style, counting the icons it is made to build.
class CountingStyle : public QProxyStyle
{
public:
    QIcon standardIcon(StandardPixmap picture, const QStyleOption *option, const QWidget *widget) const override
    {
        ++built;
        return QProxyStyle::standardIcon(picture, option, widget);
    }
    mutable int built = 0;
};

} // namespace

// A standard icon is built when first drawn: handing it out or measuring it
// at the small size reads nothing; drawing gives the style's own picture,
// turned by the option it was asked with.
TEST(IconCachingStyle, BuildsAnIconWhenFirstDrawn)
{
    auto *counting = new CountingStyle;
    IconCachingStyle style;
    style.setBaseStyle(counting); // the proxy owns it
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;

    const QIcon plain = style.standardIcon(QStyle::SP_ArrowForward);
    const QIcon turned = style.standardIcon(QStyle::SP_ArrowForward, &rightToLeft);
    EXPECT_EQ(plain.actualSize(QSize(16, 16)), QSize(16, 16));
    EXPECT_EQ(turned.actualSize(QSize(16, 16)), QSize(16, 16));
    EXPECT_EQ(counting->built, 0);

    EXPECT_EQ(picture(turned), picture(counting->QProxyStyle::standardIcon(QStyle::SP_ArrowForward, &rightToLeft)));
    EXPECT_EQ(picture(plain), picture(counting->QProxyStyle::standardIcon(QStyle::SP_ArrowForward)));
    EXPECT_NE(picture(turned), picture(plain));
    EXPECT_EQ(counting->built, 2);
}

#include "core/IconCachingStyle.h"

#include <QApplication>
#include <QImage>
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

#include "core/DockedPane.h"

#include "platform/Twips.h"

namespace pellor {

QRect DockedPane::clientRect(const QSize &inner, const QRect &insetsTwips)
{
    using platform::kTwipsPerPixel;
    const int width = inner.width() - insetsTwips.width() / kTwipsPerPixel;
    const int height = inner.height() - insetsTwips.height() / kTwipsPerPixel;
    return QRect(insetsTwips.left() / kTwipsPerPixel, insetsTwips.top() / kTwipsPerPixel,
                 qMax(0, width), qMax(0, height));
}

void DockedPane::Form_Resize()
{
    layoutContent(clientRect(size(), panelInsets ? panelInsets() : QRect()));
}

void DockedPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

} // namespace pellor

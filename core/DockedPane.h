#pragma once
// Base of the windows docked as panels: each lays its content out inside the
// client rectangle its panel reports, on every resize.

#include <QRect>
#include <QWidget>
#include <functional>

namespace pellor {

class DockedPane : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Client left, top, width allowance and height allowance, in twips, of the
    // panel this pane is docked in (all 0 when not docked).
    std::function<QRect()> panelInsets;

    // Lays the content out inside the panel's client area.
    void Form_Resize();

    // The rectangle a pane lays its content out in.
    static QRect clientRect(const QSize &inner, const QRect &insetsTwips);

protected:
    virtual void layoutContent(const QRect &area) = 0;
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace pellor

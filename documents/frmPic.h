#pragma once
// The picture viewer: one window showing one picture, fitted into the window
// when it is larger, zoomed, shrunk or enlarged in 10 % steps, and panned by
// dragging. Opening another picture reuses the window.

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace pellor::documents {

// Draws the picture scaled to its own size; the one decoded copy is all it
// keeps (no scaled cache).
class PictureView : public QWidget
{
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);
    void setImage(QImage image) { m_image = std::move(image); update(); }
    const QImage &image() const { return m_image; }
    void setOutlineOnly(bool on) { m_outlineOnly = on; update(); }

signals:
    void pressed(QMouseEvent *event);
    void moved(QMouseEvent *event);
    void released(QMouseEvent *event);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override { emit pressed(event); }
    void mouseMoveEvent(QMouseEvent *event) override { emit moved(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { emit released(event); }

private:
    QImage m_image;
    bool m_outlineOnly = false;
};

class frmPic : public QWidget
{
    Q_OBJECT
public:
    explicit frmPic(QWidget *owner = nullptr);

    // Loads the file, fits it and shows the window; false (and the window
    // closed) when the file is missing or not a picture it can decode.
    bool ShowImage(const QString &fileName);
    // Shows the picture at perc percent of its natural size.
    void ZoomCustom(double perc);
    // The zoom menu that "Custom Zoom" and a click on a small picture pop up.
    void setZoomMenu(QMenu *menu) { m_zoomMenu = menu; }

    QString FileName;
    QSize naturalSize() const { return m_natural; }
    QSize shownSize() const;
    QWidget *imageWidget() const;
    QWidget *viewArea() const { return picMain; }

    // The longest side a picture is decoded at; larger ones are decoded
    // scaled down (the shown sizes still follow the natural size).
    static constexpr int MaxDecodedSide = 8192;
    // Formats read; text-based ones stay out so that source files never open here.
    static const QList<QByteArray> &pictureFormats();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void layOut();
    void step(int percent);
    bool largerThanView() const;
    void unload();
    void imgPressed(QMouseEvent *event);
    void imgMoved(QMouseEvent *event);
    void imgReleased(QMouseEvent *event);

    QWidget *picMain = nullptr;
    PictureView *imgMain = nullptr;
    QToolButton *cmdEdit = nullptr;
    QToolButton *cmdFit = nullptr;
    QToolButton *cmdSizeDown = nullptr;
    QToolButton *cmdActual = nullptr;
    QToolButton *cmdSizeUp = nullptr;
    QPointer<QMenu> m_zoomMenu;
    QSize m_natural;
    bool Dragging = false;
    Qt::MouseButton m_dragButton = Qt::NoButton;
    int StartX = 0;
    int StartY = 0;
};

} // namespace pellor::documents

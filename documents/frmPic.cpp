#include "documents/frmPic.h"

#include "core/modShell.h"
#include "platform/Twips.h"

#include <QImageReader>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace pellor::documents {

namespace {

int px(int twips) { return twips / platform::kTwipsPerPixel; }

} // namespace

PictureView::PictureView(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_outlineOnly) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, width() < m_image.width());
        painter.drawImage(rect(), m_image);
    }
}

const QList<QByteArray> &frmPic::pictureFormats()
{
    static const QList<QByteArray> formats = {"png", "jpeg", "jpg", "gif", "bmp", "ico", "cur"};
    return formats;
}

frmPic::frmPic(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmPic"));
    setWindowTitle(QStringLiteral("Image"));
    resize(px(7185), px(5400));

    picMain = new QWidget(this);
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->setAutoFillBackground(true);
    picMain->setBackgroundRole(QPalette::Base);
    imgMain = new PictureView(picMain);
    imgMain->setObjectName(QStringLiteral("imgMain"));
    connect(imgMain, &PictureView::pressed, this, &frmPic::imgPressed);
    connect(imgMain, &PictureView::moved, this, &frmPic::imgMoved);
    connect(imgMain, &PictureView::released, this, &frmPic::imgReleased);

    auto button = [this](const char *name, const char *tip, QStyle::StandardPixmap icon, int widthTwips) {
        auto *b = new QToolButton(picMain);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        b->setIcon(style()->standardIcon(icon));
        b->setFixedSize(px(widthTwips), px(375));
        return b;
    };
    cmdEdit = button("cmdEdit", "Open In Associated Program", QStyle::SP_DialogOpenButton, 405);
    cmdFit = button("cmdFit", "Fit To Screen", QStyle::SP_TitleBarNormalButton, 405);
    // The shrinking button says "Zoom In" and the enlarging one "Zoom Out":
    // users know the buttons by these tips.
    cmdSizeDown = button("cmdSizeDown", "Zoom In", QStyle::SP_ArrowDown, 390);
    cmdActual = button("cmdActual", "Custom Zoom", QStyle::SP_FileDialogDetailedView, 390);
    cmdSizeUp = button("cmdSizeUp", "Zoom Out", QStyle::SP_ArrowUp, 390);
    connect(cmdEdit, &QToolButton::clicked, this, [this] { pellor::ShellOpen(FileName, this); });
    connect(cmdFit, &QToolButton::clicked, this, [this] { ShowImage(FileName); });
    connect(cmdSizeDown, &QToolButton::clicked, this, [this] { step(-10); });
    connect(cmdSizeUp, &QToolButton::clicked, this, [this] { step(10); });
    connect(cmdActual, &QToolButton::clicked, this, [this] {
        if (m_zoomMenu)
            m_zoomMenu->popup(cmdActual->mapToGlobal(QPoint(0, 0)));
    });
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

QSize frmPic::shownSize() const { return imgMain->size(); }
QWidget *frmPic::imageWidget() const { return imgMain; }

bool frmPic::ShowImage(const QString &fileName)
{
    FileName = fileName;
    picMain->setGeometry(rect());
    Dragging = false;
    imgMain->setCursor(Qt::OpenHandCursor);
    imgMain->setImage({});

    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    const bool known = reader.canRead() && pictureFormats().contains(reader.format().toLower());
    QSize natural = known ? reader.size() : QSize();
    if (known && natural.isValid() && qMax(natural.width(), natural.height()) > MaxDecodedSide) {
        // Decode a huge picture straight to a size a screen can show, so it is
        // never held at full size beside the shown copy.
        reader.setScaledSize(natural.scaled(MaxDecodedSide, MaxDecodedSide, Qt::KeepAspectRatio));
    }
    QImage image = known ? reader.read() : QImage();
    if (image.isNull()) {
        unload();
        return false;
    }
    if (!natural.isValid())
        natural = image.size();
    m_natural = natural;
    imgMain->setImage(std::move(image));

    setWindowTitle(QStringLiteral("Velto Picture Viewer - ") + fileName);
    imgMain->hide();
    // Each axis is fitted on its own: a picture too wide only is squeezed
    // in width only.
    QSize shown = m_natural;
    if (shown.width() > picMain->width())
        shown.setWidth(picMain->width());
    if (shown.height() > picMain->height())
        shown.setHeight(picMain->height());
    imgMain->resize(shown);
    layOut();
    imgMain->show();
    show();
    raise();
    activateWindow();
    return true;
}

void frmPic::unload()
{
    imgMain->setImage({});
    m_natural = {};
    hide();
}

void frmPic::closeEvent(QCloseEvent *event)
{
    imgMain->setImage({}); // a closed viewer holds no picture
    QWidget::closeEvent(event);
}

void frmPic::ZoomCustom(double perc)
{
    if (!m_natural.isValid() || !(perc > 0) || perc > 100000)
        return;
    imgMain->hide();
    imgMain->resize(qMax(1, qRound(m_natural.width() * perc / 100)), qMax(1, qRound(m_natural.height() * perc / 100)));
    layOut();
    imgMain->show();
}

void frmPic::step(int percent)
{
    if (imgMain->image().isNull())
        return;
    imgMain->hide();
    const QSize s = imgMain->size();
    const qint64 w = s.width() + qint64(s.width()) * percent / 100;
    const qint64 h = s.height() + qint64(s.height()) * percent / 100;
    // Beyond what a widget can take the step is skipped.
    if (w >= 1 && h >= 1 && w <= QWIDGETSIZE_MAX && h <= QWIDGETSIZE_MAX)
        imgMain->resize(int(w), int(h));
    layOut();
    imgMain->show();
}

void frmPic::layOut()
{
    picMain->setGeometry(rect());
    const int w = picMain->width();
    const int h = picMain->height();
    const int gap = px(100);
    cmdActual->move(w - cmdActual->width() - cmdSizeUp->width() - px(200), h - cmdActual->height() - gap);
    const int top = cmdActual->y();
    cmdSizeUp->move(cmdActual->x() + cmdActual->width() + gap, top);
    cmdSizeDown->move(cmdActual->x() - cmdSizeUp->width() - gap, top);
    cmdFit->move(cmdSizeDown->x() - cmdFit->width() - gap, top);
    cmdEdit->move(cmdFit->x() - cmdEdit->width() - gap, top);
    imgMain->move(width() / 2 - imgMain->width() / 2, height() / 2 - imgMain->height() / 2);
    for (QToolButton *b : {cmdEdit, cmdFit, cmdSizeDown, cmdActual, cmdSizeUp})
        b->raise();
}

void frmPic::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void frmPic::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (childAt(event->position().toPoint()) == imgMain)
        return;
    ZoomCustom(100);
}

bool frmPic::largerThanView() const
{
    return imgMain->width() > picMain->width() || imgMain->height() > picMain->height();
}

void frmPic::imgPressed(QMouseEvent *event)
{
    if (!largerThanView()) {
        if (m_zoomMenu)
            m_zoomMenu->popup(event->globalPosition().toPoint());
        return;
    }
    Dragging = true;
    m_dragButton = event->button();
    StartX = event->position().toPoint().x();
    StartY = event->position().toPoint().y();
    if (m_dragButton == Qt::LeftButton)
        imgMain->setOutlineOnly(true); // only the outline moves during the drag
    imgMain->setCursor(Qt::ClosedHandCursor);
}

void frmPic::imgMoved(QMouseEvent *event)
{
    if (!Dragging) {
        const bool large = largerThanView();
        imgMain->setToolTip(large ? QStringLiteral("Click And Drag To Move") : QString());
        imgMain->setCursor(large ? Qt::OpenHandCursor : Qt::ArrowCursor);
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    QPoint at = imgMain->pos();
    if (imgMain->width() > picMain->width())
        at.rx() += event->position().toPoint().x() - StartX;
    if (imgMain->height() > picMain->height())
        at.ry() += event->position().toPoint().y() - StartY;
    imgMain->move(at);
}

void frmPic::imgReleased(QMouseEvent *)
{
    if (!Dragging)
        return;
    imgMain->setCursor(Qt::OpenHandCursor);
    Dragging = false;
    imgMain->setOutlineOnly(false);
    // A panned picture never leaves a gap at an edge where it is larger
    // than the view.
    QPoint at = imgMain->pos();
    const int w = picMain->width();
    const int h = picMain->height();
    if (imgMain->width() > w) {
        at.setX(qMin(at.x(), 0));
        if (at.x() + imgMain->width() < w)
            at.setX(w - imgMain->width());
    }
    if (imgMain->height() > h) {
        at.setY(qMin(at.y(), 0));
        if (at.y() + imgMain->height() < h)
            at.setY(h - imgMain->height());
    }
    imgMain->move(at);
}

} // namespace pellor::documents

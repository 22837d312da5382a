#include "core/LabelControl.h"
#include "platform/Twips.h"

#include "platform/editor/MouseArgs.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace pellor {

QColor colorFromWindows(quint32 value, const QPalette &palette)
{
    if (value & 0x80000000u) {
        // The system colours the links use; any other index reads as the window colour.
        switch (value & 0xFFu) {
        case 0x0F: return palette.color(QPalette::Button);
        case 0x12: return palette.color(QPalette::ButtonText);
        case 0x08: return palette.color(QPalette::WindowText);
        case 0x05: return palette.color(QPalette::Base);
        default: return palette.color(QPalette::Window);
        }
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace pellor

namespace {

const char *const kNames[] = {"BackColor", "ForeColor", "Enabled", "Font", "BackStyle",
                              "BorderStyle", "Picture", "Caption", "MouseIcon", "MousePointer"};

QByteArray pixmapBytes(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return bytes;
}

QPixmap pixmapFrom(const QVariant &value)
{
    if (value.canConvert<QPixmap>() && value.metaType() == QMetaType::fromType<QPixmap>())
        return value.value<QPixmap>();
    QPixmap pixmap;
    pixmap.loadFromData(value.toByteArray()); // an unreadable picture is no picture
    return pixmap;
}

quint32 colorFrom(const QVariant &value, quint32 fallback)
{
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    return ok && v >= 0 && v <= 0xFFFFFFFFLL ? quint32(v) : fallback;
}

int intFrom(const QVariant &value, int fallback)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    return ok ? v : fallback;
}

constexpr float kTwipsPerPixel = float(pellor::platform::kTwipsPerPixel);

} // namespace

LabelControl::LabelControl(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    lblMain = new QLabel(QStringLiteral("LabelControl"), this);
    lblMain->setObjectName(QStringLiteral("lblMain"));
    lblMain->setAttribute(Qt::WA_TranslucentBackground);
    lblMain->setAutoFillBackground(false);
    lblMain->setTextFormat(Qt::PlainText);
    lblMain->installEventFilter(this);
    lblMain->setMouseTracking(true);
    // The design surface is white until the form's values are read.
    m_backColor = 0xFFFFFF;
    applyColors();
    resize(1815 / 15, 300 / 15);
    sizeToText();
}

void LabelControl::setBackColor(quint32 value)
{
    m_backColor = value;
    applyColors();
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void LabelControl::setForeColor(quint32 value)
{
    m_foreColor = value;
    applyColors();
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

void LabelControl::setEnabledProperty(bool value)
{
    setEnabled(value);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void LabelControl::setFontProperty(const QFont &value)
{
    lblMain->setFont(value);
    sizeToText();
    emit PropertyChanged(QStringLiteral("Font"));
}

void LabelControl::setBackStyle(int value)
{
    m_backStyle = value;
    applyColors();
    sizeToText();
    emit PropertyChanged(QStringLiteral("BackStyle"));
}

void LabelControl::setBorderStyle(int value)
{
    m_borderStyle = value;
    sizeToText();
    update();
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

void LabelControl::Refresh()
{
    repaint();
}

void LabelControl::setPicture(const QPixmap &value)
{
    m_picture = value;
    emit PropertyChanged(QStringLiteral("Picture"));
}

void LabelControl::setCaption(const QString &value)
{
    lblMain->setText(value);
    sizeToText();
    emit PropertyChanged(QStringLiteral("Caption"));
}

void LabelControl::setMouseIcon(const QPixmap &value)
{
    m_mouseIcon = value;
    applyPointer();
    emit PropertyChanged(QStringLiteral("MouseIcon"));
}

void LabelControl::setMousePointer(int value)
{
    m_mousePointer = value;
    applyPointer();
    emit PropertyChanged(QStringLiteral("MousePointer"));
}

QFont LabelControl::ambientFont() const
{
    if (const QWidget *form = window(); form && form != this)
        return form->font();
    return QApplication::font();
}

void LabelControl::InitProperties()
{
    m_picture = QPixmap();
}

void LabelControl::ReadProperties(const QVariantMap &bag)
{
    m_backColor = colorFrom(bag.value(QStringLiteral("BackColor")), pellor::vbButtonFace);
    m_foreColor = colorFrom(bag.value(QStringLiteral("ForeColor")), pellor::vbButtonText);
    setEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
    QFont font = ambientFont();
    const QVariant savedFont = bag.value(QStringLiteral("Font"));
    if (savedFont.metaType() == QMetaType::fromType<QFont>())
        font = savedFont.value<QFont>();
    else if (savedFont.isValid())
        font.fromString(savedFont.toString()); // an unreadable font keeps the form's
    lblMain->setFont(font);
    m_backStyle = intFrom(bag.value(QStringLiteral("BackStyle")), 0);
    m_borderStyle = intFrom(bag.value(QStringLiteral("BorderStyle")), 0);
    m_picture = pixmapFrom(bag.value(QStringLiteral("Picture")));
    lblMain->setText(bag.value(QStringLiteral("Caption")).toString());
    m_mouseIcon = pixmapFrom(bag.value(QStringLiteral("MouseIcon")));
    m_mousePointer = intFrom(bag.value(QStringLiteral("MousePointer")), 0);
    applyColors();
    applyPointer();
    sizeToText();
}

QVariantMap LabelControl::WriteProperties() const
{
    QVariantMap bag;
    auto put = [&bag](const char *name, const QVariant &value, bool isDefault) {
        if (!isDefault)
            bag.insert(QString::fromLatin1(name), value);
    };
    put(kNames[0], qlonglong(m_backColor), m_backColor == pellor::vbButtonFace);
    put(kNames[1], qlonglong(m_foreColor), m_foreColor == pellor::vbButtonText);
    put(kNames[2], isEnabled(), isEnabled());
    put(kNames[3], lblMain->font().toString(), lblMain->font() == ambientFont());
    put(kNames[4], m_backStyle, m_backStyle == 0);
    put(kNames[5], m_borderStyle, m_borderStyle == 0);
    put(kNames[6], pixmapBytes(m_picture), m_picture.isNull());
    put(kNames[7], lblMain->text(), lblMain->text().isEmpty());
    put(kNames[8], pixmapBytes(m_mouseIcon), m_mouseIcon.isNull());
    put(kNames[9], m_mousePointer, m_mousePointer == 0);
    return bag;
}

void LabelControl::focusInEvent(QFocusEvent *event)
{
    m_foreColor = pellor::vbRed;
    applyColors();
    QWidget::focusInEvent(event);
}

void LabelControl::focusOutEvent(QFocusEvent *event)
{
    m_foreColor = pellor::vbBlue;
    applyColors();
    QWidget::focusOutEvent(event);
}

void LabelControl::keyPressEvent(QKeyEvent *event)
{
    // Space and Enter are a click and go no further (the form's default
    // button does not see them); every other key passes on untouched.
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit Click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void LabelControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    sizeToText();
}

void LabelControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_backStyle == 1)
        painter.fillRect(rect(), pellor::colorFromWindows(m_backColor, palette()));
    if (m_borderStyle == 1) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (hasFocus()) {
        // The colour says it already; the dotted frame is what keyboard users look for.
        painter.setPen(QPen(lblMain->palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

bool LabelControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != lblMain)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const short shift = pellor::platform::shiftCode(mouse->modifiers());
        const float x = float(mouse->position().x()) * kTwipsPerPixel;
        const float y = float(mouse->position().y()) * kTwipsPerPixel;
        if (event->type() == QEvent::MouseButtonPress) {
            setFocus(Qt::MouseFocusReason);
            emit MouseDown(pellor::platform::mouseButtonCode(mouse->button()), shift, x, y);
        } else if (event->type() == QEvent::MouseMove) {
            emit MouseMove(pellor::platform::mouseButtonCode(mouse->buttons()), shift, x, y);
        } else {
            emit MouseUp(pellor::platform::mouseButtonCode(mouse->button()), shift, x, y);
            if (mouse->button() == Qt::LeftButton && lblMain->rect().contains(mouse->position().toPoint()))
                emit Click();
        }
        return false;
    }
    case QEvent::MouseButtonDblClick:
        emit DblClick();
        return true;
    default:
        return false;
    }
}

void LabelControl::sizeToText()
{
    if (m_sizing)
        return;
    m_sizing = true;
    lblMain->adjustSize();
    const int border = m_borderStyle == 1 ? 1 : 0;
    lblMain->move(border, border);
    resize(lblMain->width() + 2 * border, lblMain->height() + 2 * border);
    m_sizing = false;
}

void LabelControl::applyColors()
{
    QPalette labelPalette = lblMain->palette();
    labelPalette.setColor(QPalette::WindowText, pellor::colorFromWindows(m_foreColor, palette()));
    lblMain->setPalette(labelPalette);
    update();
}

void LabelControl::applyPointer()
{
    switch (m_mousePointer) {
    case 0: lblMain->unsetCursor(); break;
    case 1: lblMain->setCursor(Qt::ArrowCursor); break;
    case 2: lblMain->setCursor(Qt::CrossCursor); break;
    case 3: lblMain->setCursor(Qt::IBeamCursor); break;
    case 11: lblMain->setCursor(Qt::WaitCursor); break;
    case 99:
        if (m_mouseIcon.isNull())
            lblMain->unsetCursor();
        else
            lblMain->setCursor(QCursor(m_mouseIcon));
        break;
    default: lblMain->unsetCursor(); break;
    }
}

#pragma once
// A text link: a label that takes the keyboard focus, turns red while it has
// it and blue once it loses it, and raises Click when clicked or when Space or
// Enter is pressed on it. It always has exactly the size of its text.
//
// Colours are Windows colour values (0x00BBGGRR; 0x800000nn names a system
// colour), as the forms that hold links store them. The ten properties are
// saved with the holding form through WriteProperties/ReadProperties: a value
// equal to its default is left out, a missing one reads as its default.

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QVariantMap>
#include <QWidget>

namespace pellor {

// Windows colour values used by the links.
inline constexpr quint32 vbButtonFace = 0x8000000F;
inline constexpr quint32 vbButtonText = 0x80000012;
inline constexpr quint32 vbRed = 0x0000FF;
inline constexpr quint32 vbBlue = 0xFF0000;

// A Windows colour value as a Qt colour; system colours come from the palette.
QColor colorFromWindows(quint32 value, const QPalette &palette);

} // namespace pellor

class LabelControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledProperty)
    Q_PROPERTY(QFont Font READ Font WRITE setFontProperty)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
public:
    explicit LabelControl(QWidget *parent = nullptr);

    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 value);
    // The label's text colour; after the first focus change the focus colour.
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 value);
    bool Enabled() const { return isEnabled(); }
    void setEnabledProperty(bool value);
    QFont Font() const { return lblMain->font(); }
    void setFontProperty(const QFont &value);
    int BackStyle() const { return m_backStyle; }   // 0 transparent, 1 opaque
    void setBackStyle(int value);
    int BorderStyle() const { return m_borderStyle; } // 0 none, 1 single line
    void setBorderStyle(int value);
    Q_INVOKABLE void Refresh();
    // Kept and saved, never drawn.
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap &value);
    QString Caption() const { return lblMain->text(); }
    void setCaption(const QString &value);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap &value);
    int MousePointer() const { return m_mousePointer; } // 0 default, 99 custom (MouseIcon)
    void setMousePointer(int value);

    // The holding form's per-instance data: the credits keep each link's target here.
    QString Tag;
    int Index = -1;

    // A new control placed on a form.
    void InitProperties();
    // The form's saved values; each missing one falls back to its default.
    void ReadProperties(const QVariantMap &bag);
    // The values that differ from their defaults.
    QVariantMap WriteProperties() const;
    // The font a control without a saved font takes: its form's.
    QFont ambientFont() const;

    QLabel *lblMain = nullptr;

signals:
    void Click();
    void DblClick();
    // Declared with the others; a link never raises them.
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    // Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt; X and Y in twips.
    void MouseDown(short Button, short Shift, float X, float Y);
    void MouseMove(short Button, short Shift, float X, float Y);
    void MouseUp(short Button, short Shift, float X, float Y);
    // A property was set: the holding form has a value to save.
    void PropertyChanged(const QString &name);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sizeToText();
    void applyColors();
    void applyPointer();

    quint32 m_backColor = pellor::vbButtonFace;
    quint32 m_foreColor = pellor::vbButtonText;
    int m_backStyle = 0;
    int m_borderStyle = 0;
    QPixmap m_picture;
    QPixmap m_mouseIcon;
    int m_mousePointer = 0;
    bool m_sizing = false;
};

#pragma once
// The system icon list: an invisible store of file pictures, each under its
// icon key, for hosts that show files in controls of their own (tab strips,
// lists, status bars). A host stores a file's picture with GetIcon, names it
// with IconKey of the same path and takes pictures from ImageList by key.

#include "Explorer Controls/modapi.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace pellor::explorer {

class SystemImageList : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool UseMaskColor READ UseMaskColor WRITE setUseMaskColor)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor MaskColor READ MaskColor WRITE setMaskColor)
    Q_PROPERTY(QPixmap Image READ Image WRITE setImage)
    Q_PROPERTY(QPixmap MaskPicture READ MaskPicture WRITE setMaskPicture)
public:
    explicit SystemImageList(QWidget *parent = nullptr);

    // Stores the file's picture under IconKey(Filename); always 0.
    Q_INVOKABLE int GetIcon(const QString &Filename);
    // The icon key, where a text without any dot is its own key.
    Q_INVOKABLE QString IconKey(const QString &Path) const { return GetIconKey(Path, true); }
    ImageList *imageList() { return &m_images; }
    // The picture of a key; a null icon when none is stored under it.
    QIcon icon(const QString &key) const { return m_images.icon(key); }

    bool UseMaskColor() const { return m_useMaskColor; }
    void setUseMaskColor(bool on);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor &colour);
    QColor MaskColor() const { return m_maskColor; }
    void setMaskColor(const QColor &colour);
    QPixmap Image() const { return m_image; }
    void setImage(const QPixmap &picture);
    QPixmap MaskPicture() const { return m_maskPicture; }
    void setMaskPicture(const QPixmap &picture);

signals:
    void PropertyChanged(const QString &name);

private:
    ImageList m_images{true};
    bool m_useMaskColor = true;
    QColor m_backColor;
    QColor m_maskColor;
    QPixmap m_image;
    QPixmap m_maskPicture;
};

} // namespace pellor::explorer

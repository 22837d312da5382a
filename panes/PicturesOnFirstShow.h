#pragma once
// Gives a toolbar's buttons their style pictures when the bar is first shown.
// The style's standard pictures cost a start more than the rest of a pane, and
// bars on tabs the user has not opened need none. Each button names its
// picture in its "standardPicture" property (a QStyle::StandardPixmap).

#include <QAction>
#include <QEvent>
#include <QStyle>
#include <QToolBar>

class PicturesOnFirstShow : public QObject
{
public:
    static void install(QToolBar *bar) { bar->installEventFilter(new PicturesOnFirstShow(bar)); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_bar && event->type() == QEvent::Show) {
            for (QAction *a : m_bar->actions()) {
                const QVariant picture = a->property("standardPicture");
                if (picture.isValid())
                    a->setIcon(m_bar->style()->standardIcon(QStyle::StandardPixmap(picture.toInt())));
            }
            m_bar->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    explicit PicturesOnFirstShow(QToolBar *bar) : QObject(bar), m_bar(bar) {}
    QToolBar *m_bar;
};

#include "platform/text/Faces.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace pellor {

QFont InstalledFaceOrGeneral(const QString &family, double points)
{
    // Listed once: asking for one family runs the matcher's alias rules each
    // time, which costs more than the window that asks.
    static const QStringList installed = QFontDatabase::families();
    QFont font = QGuiApplication::font();
    if (installed.contains(family, Qt::CaseInsensitive))
        font.setFamily(family);
    font.setPointSizeF(points);
    return font;
}

} // namespace pellor

#include "core/FileIcon.h"

#include <QHash>

namespace pellor {

QString FileIcon(const QString &Filename, bool IfWindow)
{
    Q_UNUSED(IfWindow);
    // The part after the last "."; a name without any "." is its own extension.
    const qsizetype dot = Filename.lastIndexOf(QLatin1Char('.'));
    const QString ext = (dot < 0 ? Filename : Filename.mid(dot + 1)).toUpper();

    static const QHash<QString, QString> keys = {
        {QStringLiteral("HTM"), QStringLiteral("HTM")},   {QStringLiteral("HTML"), QStringLiteral("HTM")},
        {QStringLiteral("ASA"), QStringLiteral("text")},  {QStringLiteral("ASP"), QStringLiteral("ASP")},
        {QStringLiteral("XML"), QStringLiteral("xml")},   {QStringLiteral("ICO"), QStringLiteral("Image")},
        {QStringLiteral("CUR"), QStringLiteral("Image")}, {QStringLiteral("SQL"), QStringLiteral("sql")},
        {QStringLiteral("CPP"), QStringLiteral("c/c++")}, {QStringLiteral("JAVA"), QStringLiteral("java")},
        {QStringLiteral("TXT"), QStringLiteral("text")},  {QStringLiteral("C"), QStringLiteral("c/c++")},
        {QStringLiteral("JSP"), QStringLiteral("ASP")},   {QStringLiteral("JS"), QStringLiteral("ASP")},
        {QStringLiteral("TGA"), QStringLiteral("Image")}, {QStringLiteral("PNG"), QStringLiteral("Image")},
        {QStringLiteral("GIF"), QStringLiteral("Image")}, {QStringLiteral("JPEG"), QStringLiteral("Image")},
        {QStringLiteral("JPG"), QStringLiteral("Image")}, {QStringLiteral("BMP"), QStringLiteral("Image")},
        {QString(), QStringLiteral("DOC")},               {QStringLiteral("H"), QStringLiteral("h")},
    };
    return keys.value(ext, QStringLiteral("text"));
}

QString fileIconThemeName(const QString &key)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("HTM"), QStringLiteral("text-html")},
        {QStringLiteral("ASP"), QStringLiteral("text-x-script")},
        {QStringLiteral("xml"), QStringLiteral("text-xml")},
        {QStringLiteral("Image"), QStringLiteral("image-x-generic")},
        {QStringLiteral("sql"), QStringLiteral("text-x-sql")},
        {QStringLiteral("c/c++"), QStringLiteral("text-x-csrc")},
        {QStringLiteral("h"), QStringLiteral("text-x-csrc")},
        {QStringLiteral("java"), QStringLiteral("text-x-java")},
        {QStringLiteral("text"), QStringLiteral("text-plain")},
        {QStringLiteral("DOC"), QStringLiteral("text-x-generic")},
    };
    return names.value(key, QStringLiteral("text-x-generic"));
}

} // namespace pellor

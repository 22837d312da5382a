#include "platform/text/VisibleText.h"

namespace pellor {

bool IsInvisibleMark(QChar c)
{
    const char16_t u = c.unicode();
    if (c.category() == QChar::Other_Control)
        return true;
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)
        || u == 0x2028 || u == 0x2029;
}

bool HasControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

QString VisibleText(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && !IsInvisibleMark(text[first]))
        ++first;
    if (first == text.size())
        return text;
    QString out = text.left(first);
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsInvisibleMark(c))
            out += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
        else
            out += c;
    }
    return out;
}

} // namespace pellor

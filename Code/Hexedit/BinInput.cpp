#include "Code/Hexedit/BinInput.h"

#include "Code/Hexedit/Cp437.h"

namespace veltobin {

const std::array<unsigned char, 256> &UpperFold()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            t[size_t(b)] = static_cast<unsigned char>(b);
            if (b < 32)
                continue;
            const int upper = cp437Byte(QChar(cp437Glyph(static_cast<unsigned char>(b))).toUpper().unicode());
            if (upper >= 0)
                t[size_t(b)] = static_cast<unsigned char>(upper);
        }
        return t;
    }();
    return table;
}

QByteArray TextSearchPattern(const QString &text, bool matchCase)
{
    const auto &fold = UpperFold();
    QByteArray pattern;
    pattern.reserve(text.size());
    for (const QChar c : text) {
        const int b = cp437Byte(c.unicode());
        if (b < 0)
            return {};
        pattern += char(matchCase ? b : fold[size_t(b)]);
    }
    return pattern;
}

QByteArray HexSearchPattern(const QString &text) { return QByteArray::fromHex(text.toLatin1()); }

std::optional<qint64> GoToPosition(const QString &text, qint64 fileSize)
{
    const QString t = text.trimmed();
    qsizetype digits = 0;
    while (digits < t.size() && t.at(digits).isDigit() && t.at(digits).unicode() < 128)
        ++digits;
    if (digits == 0)
        return 0;
    // A number too long to hold lies past any file.
    bool ok = digits <= 18;
    const qint64 v = ok ? t.left(digits).toLongLong(&ok) : 0;
    if (!ok || v > fileSize)
        return std::nullopt;
    return v;
}

} // namespace veltobin

#include "platform/editor/TextEncoding.h"
#include "platform/Cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace pellor::platform {

bool IsValidUtf8(const char *data, qsizetype n)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < n) {
        // Plain ASCII runs are the common case: skip them eight bytes at a time.
        while (i + 8 <= n) {
            quint64 w;
            memcpy(&w, p + i, 8);
            if (w & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)))
            || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LEBom("\xFF\xFE");
const QByteArray kUtf16BEBom("\xFE\xFF");

bool isLittleEndian(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16LENoBom;
}

qsizetype markSize(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE ? 2 : 0;
}

// UTF-16 text after its mark (if the encoding has one), or nullopt where the
// bytes are not UTF-16 (an odd length, a lone surrogate): such a file is read
// byte for byte instead.
std::optional<QString> decodeUtf16(const QByteArray &bytes, TextEncoding encoding)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    // Every surrogate in its pair: the toolkit's decoder would replace a lone
    // one and report nothing, and the file would not come back as it was.
    const bool little = isLittleEndian(encoding);
    const qsizetype start = markSize(encoding);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto unit = [&](qsizetype i) { return little ? char16_t(p[i] | p[i + 1] << 8) : char16_t(p[i] << 8 | p[i + 1]); };
    for (qsizetype i = start; i < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        if (QChar::isLowSurrogate(u))
            return std::nullopt;
        if (QChar::isHighSurrogate(u)) {
            if (i + 2 >= bytes.size() || !QChar::isLowSurrogate(unit(i + 2)))
                return std::nullopt;
            i += 2;
        }
    }
    // A text without a mark that starts with one would lose it on the way
    // in: the decoder is told to keep it as a character.
    QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(QByteArrayView(bytes).sliced(start));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The byte order whose pattern of NUL bytes the start of a file shows:
// UTF-16 of Latin text has a zero half in most characters, always on the
// same side of the pair, and few zeros on the other side (characters such
// as U+0100 or U+4E00). Text of other scripts has no such pattern and is
// not recognised without a mark.
std::optional<TextEncoding> utf16ByNulPattern(const QByteArray &bytes)
{
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return std::nullopt;
    const qsizetype n = std::min<qsizetype>(bytes.size(), 4096);
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i + 1 < n; i += 2) {
        evenZeros += bytes[i] == 0;
        oddZeros += bytes[i + 1] == 0;
    }
    const qsizetype units = n / 2;
    const auto shows = [units](qsizetype zeros, qsizetype otherZeros) {
        return zeros * 2 >= units && otherZeros * 4 < zeros;
    };
    if (shows(oddZeros, evenZeros))
        return TextEncoding::Utf16LENoBom;
    if (shows(evenZeros, oddZeros))
        return TextEncoding::Utf16BENoBom;
    return std::nullopt;
}

} // namespace

TextEncoding DetectEncoding(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Bom) && IsValidUtf8(bytes))
        return TextEncoding::Utf8Bom;
    for (const TextEncoding wide : {TextEncoding::Utf16LE, TextEncoding::Utf16BE})
        if (bytes.startsWith(wide == TextEncoding::Utf16LE ? kUtf16LEBom : kUtf16BEBom) && decodeUtf16(bytes, wide))
            return wide;
    if (const auto wide = utf16ByNulPattern(bytes); wide && decodeUtf16(bytes, *wide))
        return *wide;
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QByteArray ToUtf8(const QByteArray &bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return bytes;
    case TextEncoding::Windows1252:
        return Cp1252ToUtf8(bytes);
    case TextEncoding::Utf8Bom:
        return bytes.mid(kUtf8Bom.size());
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16LENoBom:
    case TextEncoding::Utf16BENoBom:
        return decodeUtf16(bytes, encoding).value_or(QString()).toUtf8();
    }
    return bytes;
}

QString DecodeText(const QByteArray &bytes)
{
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : DecodeCp1252(bytes);
}

QString DecodeCp1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(cp1252ToUnicode(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray Cp1252ToUtf8(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.append(ch);
            continue;
        }
        const char16_t u = cp1252ToUnicode(c);
        if (u < 0x800) {
            out.append(char(0xC0 | (u >> 6)));
            out.append(char(0x80 | (u & 0x3F)));
        } else {
            out.append(char(0xE0 | (u >> 12)));
            out.append(char(0x80 | ((u >> 6) & 0x3F)));
            out.append(char(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

QByteArray Utf8ToCp1252(const QByteArray &utf8)
{
    QByteArray out;
    out.reserve(utf8.size());
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.constData());
    const qsizetype n = utf8.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            out.append(char(c));
            ++i;
            continue;
        }
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : (c & 0x1F);
        if (extra == 0 || i + extra >= n) {
            out.append('?');
            ++i;
            continue;
        }
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (p[i + k] & 0x3F);
        const int b = unicodeToCp1252(cp);
        out.append(b < 0 ? '?' : char(b));
        i += extra + 1;
    }
    return out;
}

QByteArray EncodeForWrite(const QByteArray &utf8, TextEncoding &encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return utf8;
    case TextEncoding::Utf8Bom:
        return kUtf8Bom + utf8;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16LENoBom:
    case TextEncoding::Utf16BENoBom: {
        const bool little = isLittleEndian(encoding);
        QStringEncoder encoder(little ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE, QStringEncoder::Flag::Stateless);
        const QByteArray wide = encoder.encode(QString::fromUtf8(utf8));
        if (markSize(encoding) == 0)
            return wide;
        return (little ? kUtf16LEBom : kUtf16BEBom) + wide;
    }
    case TextEncoding::Windows1252:
        break;
    }
    const QByteArray narrow = Utf8ToCp1252(utf8);
    if (Cp1252ToUtf8(narrow) == utf8)
        return narrow;
    encoding = TextEncoding::Utf8;
    return utf8;
}

} // namespace pellor::platform

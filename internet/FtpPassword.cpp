#include "internet/FtpPassword.h"

#include "platform/editor/TextEncoding.h"
#include "platform/protect/UserProtection.h"

namespace pellor::internet {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int alphabetIndex(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

} // namespace

QString EncodeBase64(const QByteArray &bytes, int wrapLen)
{
    QString encoded;
    encoded.reserve((bytes.size() + 2) / 3 * 4);
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const qsizetype left = bytes.size() - i;
        const unsigned b0 = in[i], b1 = left > 1 ? in[i + 1] : 0, b2 = left > 2 ? in[i + 2] : 0;
        encoded += QLatin1Char(kAlphabet[b0 >> 2]);
        encoded += QLatin1Char(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
        encoded += left > 1 ? QLatin1Char(kAlphabet[((b1 & 15) << 2) | (b2 >> 6)]) : QLatin1Char('=');
        encoded += left > 2 ? QLatin1Char(kAlphabet[b2 & 63]) : QLatin1Char('=');
    }
    if (wrapLen <= 0 || encoded.size() <= wrapLen)
        return encoded;
    QString wrapped;
    for (qsizetype at = 0; at < encoded.size(); at += wrapLen) {
        if (at > 0)
            wrapped += QStringLiteral("\r\n");
        wrapped += encoded.mid(at, wrapLen);
    }
    return wrapped;
}

QByteArray DecodeBase64(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        if (c != u' ' && c != u'\r' && c != u'\n')
            clean += c;
    }
    if (clean.isEmpty() || clean.size() % 4 != 0)
        return {};
    for (QChar c : clean) {
        if (c != u'=' && alphabetIndex(c.unicode()) < 0)
            return {};
    }
    QByteArray bytes;
    bytes.reserve(clean.size() / 4 * 3);
    for (qsizetype i = 0; i < clean.size(); i += 4) {
        const int v[4] = {alphabetIndex(clean[i].unicode()), alphabetIndex(clean[i + 1].unicode()),
                          alphabetIndex(clean[i + 2].unicode()), alphabetIndex(clean[i + 3].unicode())};
        // "=" counts as 0; only in the last two places does it shorten the group.
        const unsigned bits = unsigned(std::max(v[0], 0)) << 18 | unsigned(std::max(v[1], 0)) << 12
                              | unsigned(std::max(v[2], 0)) << 6 | unsigned(std::max(v[3], 0));
        bytes += char(bits >> 16);
        if (clean[i + 2] != u'=')
            bytes += char((bits >> 8) & 0xFF);
        if (clean[i + 3] != u'=')
            bytes += char(bits & 0xFF);
    }
    return bytes;
}

QByteArray AnsiBytes(const QString &text)
{
    auto encoding = pellor::platform::TextEncoding::Windows1252;
    return pellor::platform::EncodeForWrite(text.toUtf8(), encoding);
}

QString AnsiText(const QByteArray &bytes)
{
    return pellor::platform::DecodeText(bytes);
}

QString ProtectPassword(const QString &password, QString *error)
{
    const QByteArray block = pellor::platform::ProtectForUser(AnsiBytes(password), error);
    return block.isEmpty() ? QString() : EncodeBase64(block);
}

QString UnprotectPassword(const QString &stored)
{
    const QByteArray bytes = DecodeBase64(stored);
    if (bytes.isEmpty())
        return {};
    if (const std::optional<QByteArray> plain = pellor::platform::UnprotectForUser(bytes))
        return AnsiText(*plain);
    return AnsiText(bytes); // the plain form
}

} // namespace pellor::internet

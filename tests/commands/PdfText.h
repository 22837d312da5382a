/*
 * Turns the bytes of a PDF into text or colours that a test can search. Both entry points, pdfText
 * and pdfFillColours, start from pdfStreams and pick the streams they need by the operators found
 * in them. For text, each character map goes through toUnicodeMap, while the glyph codes of all
 * pages gather in one list, so maps may come before or after the pages that use them. Nothing is
 * kept between calls except the compiled patterns.
 */
#pragma once
// Just enough PDF reading to see what a printed page says: inflates the
// streams, reads the fonts' ToUnicode maps and decodes the hex glyph strings
// of the page contents. Fonts number their glyphs independently, so the text
// is decoded once per map and the decodings are returned one per line; a
// word that was printed appears whole in one of them.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QtEndian>

namespace pellor::test {

inline QList<QByteArray> pdfStreams(const QByteArray &pdf)
{
    QList<QByteArray> streams;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream", at)) >= 0) {
        // The search word also occurs inside "endstream". Such a hit starts no data, so the scan
        // steps over it.
        if (at >= 3 && pdf.mid(at - 3, 3) == "end") {
            at += 6;
            continue;
        }
        // The line end after the keyword belongs to the syntax and not to the data; left in, it
        // would spoil the start of the compressed bytes.
        qsizetype start = at + 6;
        if (pdf.mid(start, 2) == "\r\n")
            start += 2;
        else if (pdf.mid(start, 1) == "\n")
            start += 1;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        // Looks back at most 300 bytes and uses the text from the nearest "<<" on, so a filter
        // named by an earlier object is not taken for this stream's.
        const QByteArray dictionary = pdf.mid(qMax<qsizetype>(0, at - 300), 300);
        QByteArray data = pdf.mid(start, end - start);
        if (dictionary.lastIndexOf("<<") >= 0 && dictionary.mid(dictionary.lastIndexOf("<<")).contains("FlateDecode")) {
            // qUncompress expects the unpacked size in four big-endian bytes ahead of the data,
            // which a PDF does not have. An estimate is put there instead: 100 packed bytes give
            // 100 * 8 + 1024 = 1824.
            QByteArray sized(4, '\0');
            qToBigEndian<quint32>(quint32(data.size() * 8 + 1024), sized.data());
            data = qUncompress(sized + data);
        }
        streams << data;
        at = end + 9;
    }
    return streams;
}

// Reads four digits per code, so "00410042" gives 0x41 and 0x42. A rest of fewer than four digits
// is dropped.
inline QList<uint> hexCodes(const QByteArray &hex)
{
    QList<uint> codes;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        codes << hex.mid(i, 4).toUInt(nullptr, 16);
    return codes;
}

// The codes are UTF-16 units, so a target of several units becomes several characters, or one
// surrogate pair.
inline QString unicodeOf(const QByteArray &hex)
{
    QString text;
    for (uint unit : hexCodes(hex))
        text += QChar(char16_t(unit));
    return text;
}

inline QHash<uint, QString> toUnicodeMap(const QByteArray &cmap)
{
    QHash<uint, QString> map;
    // The lazy match ends at the nearest end marker. A greedy one would join several blocks and
    // take in what lies between them.
    static const QRegularExpression chars(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression ranges(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(<[0-9A-Fa-f]+>|\\[[^\\]]*\\])"));
    static const QRegularExpression hexItem(QStringLiteral("<([0-9A-Fa-f]+)>"));
    const QString text = QString::fromLatin1(cmap);
    for (auto block = chars.globalMatch(text); block.hasNext();) {
        const QString body = block.next().captured(1);
        for (auto m = pair.globalMatch(body); m.hasNext();) {
            const auto p = m.next();
            map.insert(p.captured(1).toUInt(nullptr, 16), unicodeOf(p.captured(2).toLatin1()));
        }
    }
    for (auto block = ranges.globalMatch(text); block.hasNext();) {
        const QString body = block.next().captured(1);
        for (auto m = range.globalMatch(body); m.hasNext();) {
            const auto r = m.next();
            const uint lo = r.captured(1).toUInt(nullptr, 16), hi = r.captured(2).toUInt(nullptr, 16);
            const QString target = r.captured(3);
            // With a list, each code takes the next item. The loop ends when the items or the
            // range run out, whichever comes first.
            if (target.startsWith(u'[')) {
                uint code = lo;
                for (auto item = hexItem.globalMatch(target); item.hasNext() && code <= hi; ++code)
                    map.insert(code, unicodeOf(item.next().captured(1).toLatin1()));
            } else {
                // A single target counts up along with the code: <0003> <0005> <0041> maps 3 to A,
                // 4 to B and 5 to C.
                const uint first = target.mid(1, target.size() - 2).toUInt(nullptr, 16);
                for (uint code = lo; code <= hi; ++code)
                    map.insert(code, QString(QChar(char16_t(first + (code - lo)))));
            }
        }
    }
    return map;
}

inline QString pdfText(const QByteArray &pdf)
{
    QList<QHash<uint, QString>> maps;
    QList<uint> glyphs;
    static const QRegularExpression hexString(QStringLiteral("<([0-9A-Fa-f\\s]+)>"));
    for (const QByteArray &stream : pdfStreams(pdf)) {
        if (stream.contains("begincmap")) {
            maps << toUnicodeMap(stream);
            continue;
        }
        if (!stream.contains("BT") || !(stream.contains("Tj") || stream.contains("TJ")))
            continue;
        for (auto m = hexString.globalMatch(QString::fromLatin1(stream)); m.hasNext();) {
            QString hex = m.next().captured(1);
            // Hex strings may contain white space, which would shift the groups of four digits.
            hex.remove(QRegularExpression(QStringLiteral("\\s")));
            glyphs << hexCodes(hex.toLatin1());
        }
    }
    QStringList decodings;
    for (const auto &map : maps) {
        QString text;
        // A glyph that this map lacks becomes a question mark, so text set in another font does
        // not silently vanish from the decoding.
        for (uint glyph : glyphs)
            text += map.value(glyph, QStringLiteral("?"));
        decodings << text;
    }
    return decodings.join(u'\n');
}

// The fill colours ("r g b scn" or "r g b rg") that the page contents set,
// as "r g b" texts.
inline QSet<QString> pdfFillColours(const QByteArray &pdf)
{
    QSet<QString> colours;
    static const QRegularExpression fill(QStringLiteral("([0-9.]+) ([0-9.]+) ([0-9.]+) (?:scn|rg)\\b"));
    for (const QByteArray &stream : pdfStreams(pdf)) {
        if (!stream.contains("BT"))
            continue;
        for (auto m = fill.globalMatch(QString::fromLatin1(stream)); m.hasNext();) {
            const auto c = m.next();
            // Going through a number gives equal colours one spelling: "1.0 0.50 0" and "1 0.5 0"
            // both become "1 0.5 0", and the set keeps one.
            colours << QStringLiteral("%1 %2 %3").arg(c.captured(1).toDouble()).arg(c.captured(2).toDouble()).arg(c.captured(3).toDouble());
        }
    }
    return colours;
}

} // namespace pellor::test

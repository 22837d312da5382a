#include "documents/DesignRoundTrip.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace pellor::documents {

namespace {

// --- reading a page the way a browser splits it ---

enum class Context { Data, Tag, Comment, Raw };

struct ServerBlock
{
    qsizetype start;
    qsizetype end;
    Context context;
};

struct PageScan
{
    std::vector<ServerBlock> blocks;
    BodyBounds body;
};

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_'; }

// Elements whose content the browser reads as text up to their end tag.
bool isRawElement(const QString &name)
{
    static const QStringList raw{QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("textarea"),
                                 QStringLiteral("title"), QStringLiteral("xmp"), QStringLiteral("iframe"),
                                 QStringLiteral("noembed"), QStringLiteral("noframes"), QStringLiteral("plaintext")};
    return raw.contains(name);
}

// A server-side block starts with "<?" or "<%" anywhere: the server reads the
// file before any browser does, inside comments, quotes and scripts alike.
// It ends at its closing mark, or at the end of the file (a PHP file often
// leaves its last block open).
qsizetype serverBlockEnd(const QString &text, qsizetype at)
{
    const qsizetype n = text.size();
    if (at + 1 >= n || text[at] != u'<' || (text[at + 1] != u'?' && text[at + 1] != u'%'))
        return -1;
    const QString close = text[at + 1] == u'?' ? QStringLiteral("?>") : QStringLiteral("%>");
    const qsizetype end = text.indexOf(close, at + 2);
    return end < 0 ? n : end + 2;
}

PageScan scanPage(const QString &text)
{
    PageScan scan;
    const qsizetype n = text.size();
    const auto at = [&](qsizetype i, QLatin1StringView s) {
        return QStringView(text).mid(i).startsWith(s, Qt::CaseInsensitive);
    };
    const auto block = [&](qsizetype i, Context context) -> qsizetype {
        const qsizetype end = serverBlockEnd(text, i);
        if (end >= 0)
            scan.blocks.push_back({i, end, context});
        return end;
    };

    qsizetype i = 0;
    while (i < n) {
        if (text[i] != u'<') {
            ++i;
            continue;
        }
        if (const qsizetype end = block(i, Context::Data); end >= 0) {
            i = end;
            continue;
        }
        if (at(i, QLatin1StringView("<!--"))) {
            qsizetype j = i + 4;
            if (at(j, QLatin1StringView(">"))) { // "<!-->" is a whole, empty comment
                i = j + 1;
                continue;
            }
            if (at(j, QLatin1StringView("->"))) {
                i = j + 2;
                continue;
            }
            while (j < n) {
                if (const qsizetype end = block(j, Context::Comment); end >= 0) {
                    j = end;
                    continue;
                }
                if (at(j, QLatin1StringView("-->"))) {
                    j += 3;
                    break;
                }
                ++j;
            }
            i = j;
            continue;
        }
        if (i + 1 >= n) {
            ++i;
            continue;
        }
        const QChar next = text[i + 1];
        const bool isEnd = next == u'/';
        if (!(next == u'!' || isEnd || next.isLetter())) {
            ++i; // a "<" of the text
            continue;
        }
        qsizetype j = i + (isEnd || next == u'!' ? 2 : 1);
        const qsizetype nameStart = j;
        while (j < n && isNameChar(text[j]))
            ++j;
        const QString name = text.mid(nameStart, j - nameStart).toLower();
        if (isEnd && name.isEmpty()) {
            ++i;
            continue;
        }
        QChar quote;
        QChar lastMark;
        while (j < n) {
            if (quote.isNull()) {
                if (const qsizetype end = block(j, Context::Tag); end >= 0) {
                    j = end;
                    lastMark = QChar();
                    continue;
                }
            }
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else if (c == u'<' && serverBlockEnd(text, j) >= 0) {
                    j = block(j, Context::Tag);
                    continue;
                }
                ++j;
                continue;
            }
            if (c == u'>') {
                ++j;
                break;
            }
            if ((c == u'"' || c == u'\'') && lastMark == u'=')
                quote = c;
            if (!c.isSpace())
                lastMark = c;
            ++j;
        }
        const qsizetype tagEnd = j;
        if (name == QLatin1String("body") && next != u'!') {
            if (!isEnd && scan.body.contentStart < 0)
                scan.body.contentStart = tagEnd;
            else if (isEnd)
                scan.body.contentEnd = i; // the last one counts
        }
        i = tagEnd;
        if (!isEnd && next != u'!' && isRawElement(name)) {
            const QString close = QStringLiteral("</") + name;
            while (i < n) {
                if (const qsizetype end = block(i, Context::Raw); end >= 0) {
                    i = end;
                    continue;
                }
                if (QStringView(text).mid(i).startsWith(close, Qt::CaseInsensitive)
                    && (i + close.size() >= n || !isNameChar(text[i + close.size()])))
                    break;
                ++i;
            }
        }
    }
    if (scan.body.contentEnd >= 0 && scan.body.contentEnd < scan.body.contentStart)
        scan.body.contentEnd = -1;
    return scan;
}

// --- lines ---

struct Line
{
    QStringView text;
    QStringView end; // "" for the last line
};

std::vector<Line> splitLines(QStringView text)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        const qsizetype endLength = c == u'\r' && i + 1 < n && text[i + 1] == u'\n' ? 2 : 1;
        lines.push_back({text.mid(start, i - start), text.mid(i, endLength)});
        i += endLength - 1;
        start = i + 1;
    }
    lines.push_back({text.mid(start), QStringView()});
    return lines;
}

// --- longest common subsequence of two lists of line numbers ---

using Matches = std::vector<std::pair<int, int>>;

// Myers' bisection: the middle of the shortest edit script, found from both
// ends at once in linear space.
void diffRange(const std::vector<int> &a, int aLo, int aHi, const std::vector<int> &b, int bLo, int bHi, Matches &out)
{
    while (aLo < aHi && bLo < bHi && a[size_t(aLo)] == b[size_t(bLo)])
        out.emplace_back(aLo++, bLo++);
    Matches tail;
    while (aLo < aHi && bLo < bHi && a[size_t(aHi - 1)] == b[size_t(bHi - 1)])
        tail.emplace_back(--aHi, --bHi);
    if (aLo < aHi && bLo < bHi) {
        const int n = aHi - aLo, m = bHi - bLo;
        const int maxD = (n + m + 1) / 2;
        const int offset = maxD;
        const int length = 2 * maxD + 2;
        std::vector<int> v1(size_t(length), -1), v2(size_t(length), -1);
        v1[size_t(offset + 1)] = 0;
        v2[size_t(offset + 1)] = 0;
        const int delta = n - m;
        const bool front = delta % 2 != 0;
        int k1start = 0, k1end = 0, k2start = 0, k2end = 0;
        int splitX = -1, splitY = -1;
        const auto A = [&](int i) { return a[size_t(aLo + i)]; };
        const auto B = [&](int i) { return b[size_t(bLo + i)]; };
        for (int d = 0; d < maxD && splitX < 0; ++d) {
            for (int k1 = -d + k1start; k1 <= d - k1end && splitX < 0; k1 += 2) {
                const int k1o = offset + k1;
                int x1 = (k1 == -d || (k1 != d && v1[size_t(k1o - 1)] < v1[size_t(k1o + 1)])) ? v1[size_t(k1o + 1)]
                                                                                              : v1[size_t(k1o - 1)] + 1;
                int y1 = x1 - k1;
                while (x1 < n && y1 < m && A(x1) == B(y1)) {
                    ++x1;
                    ++y1;
                }
                v1[size_t(k1o)] = x1;
                if (x1 > n) {
                    k1end += 2;
                } else if (y1 > m) {
                    k1start += 2;
                } else if (front) {
                    const int k2o = offset + delta - k1;
                    if (k2o >= 0 && k2o < length && v2[size_t(k2o)] != -1 && x1 >= n - v2[size_t(k2o)]) {
                        splitX = x1;
                        splitY = y1;
                    }
                }
            }
            for (int k2 = -d + k2start; k2 <= d - k2end && splitX < 0; k2 += 2) {
                const int k2o = offset + k2;
                int x2 = (k2 == -d || (k2 != d && v2[size_t(k2o - 1)] < v2[size_t(k2o + 1)])) ? v2[size_t(k2o + 1)]
                                                                                              : v2[size_t(k2o - 1)] + 1;
                int y2 = x2 - k2;
                while (x2 < n && y2 < m && A(n - x2 - 1) == B(m - y2 - 1)) {
                    ++x2;
                    ++y2;
                }
                v2[size_t(k2o)] = x2;
                if (x2 > n) {
                    k2end += 2;
                } else if (y2 > m) {
                    k2start += 2;
                } else if (!front) {
                    const int k1o = offset + delta - k2;
                    if (k1o >= 0 && k1o < length && v1[size_t(k1o)] != -1) {
                        const int x1 = v1[size_t(k1o)];
                        const int y1 = offset + x1 - k1o;
                        if (x1 >= n - x2) {
                            splitX = x1;
                            splitY = y1;
                        }
                    }
                }
            }
        }
        if (splitX >= 0) {
            diffRange(a, aLo, aLo + splitX, b, bLo, bLo + splitY, out);
            diffRange(a, aLo + splitX, aHi, b, bLo + splitY, bHi, out);
        }
    }
    out.insert(out.end(), tail.rbegin(), tail.rend());
}

// The matched pairs of a longest common subsequence. Lines that the other
// side never has cannot match; leaving them out first keeps a page whose
// every line was rewritten as quick as one that was not.
Matches commonLines(const std::vector<int> &a, const std::vector<int> &b)
{
    const auto present = [](const std::vector<int> &ids) {
        int top = 0;
        for (int id : ids)
            top = std::max(top, id);
        std::vector<bool> seen(size_t(top) + 1, false);
        for (int id : ids)
            seen[size_t(id)] = true;
        return seen;
    };
    const std::vector<bool> inA = present(a), inB = present(b);
    std::vector<int> fa, fb, fromA, fromB;
    for (size_t i = 0; i < a.size(); ++i)
        if (size_t(a[i]) < inB.size() && inB[size_t(a[i])]) {
            fa.push_back(a[i]);
            fromA.push_back(int(i));
        }
    for (size_t j = 0; j < b.size(); ++j)
        if (size_t(b[j]) < inA.size() && inA[size_t(b[j])]) {
            fb.push_back(b[j]);
            fromB.push_back(int(j));
        }
    Matches filtered;
    diffRange(fa, 0, int(fa.size()), fb, 0, int(fb.size()), filtered);
    Matches matches;
    matches.reserve(filtered.size());
    for (const auto &[i, j] : filtered)
        matches.emplace_back(fromA[size_t(i)], fromB[size_t(j)]);
    return matches;
}

// For each line of `to`, the line of `from` it matches, or -1.
std::vector<int> matchMap(const Matches &matches, size_t toSize)
{
    std::vector<int> map(toSize, -1);
    for (const auto &[from, to] : matches)
        map[size_t(to)] = from;
    return map;
}

// Where a boundary before line p of the middle text falls in another text:
// before and after the other's lines that stand there unmatched.
struct Place
{
    int before;
    int after;
};

Place placeOf(const std::vector<int> &map, int p, int otherSize)
{
    const int n = int(map.size());
    Place place{};
    if (p == 0)
        place.before = 0;
    else if (map[size_t(p - 1)] >= 0)
        place.before = map[size_t(p - 1)] + 1;
    else
        place.before = p < n && map[size_t(p)] >= 0 ? map[size_t(p)] : otherSize;
    if (p == n)
        place.after = otherSize;
    else if (map[size_t(p)] >= 0)
        place.after = map[size_t(p)];
    else
        place.after = p > 0 && map[size_t(p - 1)] >= 0 ? map[size_t(p - 1)] + 1 : 0;
    return place;
}

bool isBoundary(const std::vector<int> &map, int p)
{
    const int n = int(map.size());
    return p == 0 || p == n || map[size_t(p - 1)] >= 0 || map[size_t(p)] >= 0;
}

QString firstLineEnd(QStringView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == u'\n')
            return QStringLiteral("\n");
        if (text[at] == u'\r')
            return text.mid(at, 2) == QLatin1String("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QStringLiteral("\n");
}

QString mergeLines(QStringView original, QStringView asLoaded, QStringView edited, const QString &eol)
{
    if (asLoaded == edited)
        return original.toString();
    const std::vector<Line> O = splitLines(original), L = splitLines(asLoaded), E = splitLines(edited);

    QHash<QStringView, int> ids;
    const auto idsOf = [&ids](const std::vector<Line> &lines) {
        std::vector<int> out;
        out.reserve(lines.size());
        for (const Line &line : lines)
        {
            auto it = ids.constFind(line.text);
            if (it == ids.constEnd())
                it = ids.insert(line.text, int(ids.size()));
            out.push_back(it.value());
        }
        return out;
    };
    const std::vector<int> o = idsOf(O), l = idsOf(L), e = idsOf(E);

    std::vector<int> lToO = matchMap(commonLines(o, l), L.size());
    // A run the browser rewrote line for line (tags lower-cased, entities
    // resolved) pairs up line by line, so an edit in it takes one line only.
    {
        int lastL = -1, lastO = -1;
        for (int p = 0; p <= int(L.size()); ++p) {
            if (p < int(L.size()) && lToO[size_t(p)] < 0)
                continue;
            const int nextO = p < int(L.size()) ? lToO[size_t(p)] : int(O.size());
            if (p - lastL - 1 > 0 && p - lastL == nextO - lastO)
                for (int k = 1; k < p - lastL; ++k)
                    lToO[size_t(lastL + k)] = lastO + k;
            lastL = p;
            lastO = nextO;
        }
    }
    const std::vector<int> lToE = matchMap(commonLines(e, l), L.size());

    QString out;
    out.reserve(original.size() + edited.size() / 8);
    bool open = false; // the last line written has no end yet
    const auto put = [&](QStringView text, QStringView end) {
        if (open)
            out += eol;
        out += text;
        out += end;
        open = end.isEmpty();
    };
    const auto putOriginal = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            put(O[size_t(i)].text, O[size_t(i)].end);
    };
    const auto putEdited = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            put(E[size_t(i)].text, E[size_t(i)].end.isEmpty() ? QStringView() : QStringView(eol));
    };

    const int nL = int(L.size());
    std::vector<int> anchors;
    for (int p = 0; p <= nL; ++p)
        if (isBoundary(lToO, p) && isBoundary(lToE, p))
            anchors.push_back(p);
    for (size_t s = 0; s < anchors.size(); ++s) {
        const int p = anchors[s];
        const Place oAt = placeOf(lToO, p, int(O.size())), eAt = placeOf(lToE, p, int(E.size()));
        putOriginal(oAt.before, oAt.after); // original lines the page never had
        putEdited(eAt.before, eAt.after);   // lines the user added here
        if (p == nL)
            break;
        const int q = anchors[s + 1];
        bool touched = false;
        for (int r = p; r < q && !touched; ++r)
            touched = lToE[size_t(r)] < 0
                      || (r > p && lToE[size_t(r - 1)] >= 0 && lToE[size_t(r)] != lToE[size_t(r - 1)] + 1);
        if (touched)
            putEdited(eAt.after, placeOf(lToE, q, int(E.size())).before);
        else
            putOriginal(oAt.after, placeOf(lToO, q, int(O.size())).before);
    }
    return out;
}

// The white space a browser moves into the body from after its end tag
// (between "</body>" and "</html>" and after that), line ends as a browser
// reads them; "" when text stands there too.
QString whitespaceAfterBody(QStringView tail)
{
    QString moved;
    qsizetype i = 0;
    while (i < tail.size()) {
        const QChar c = tail[i];
        if (c == u'<') {
            const bool comment = tail.mid(i).startsWith(QLatin1String("<!--"));
            const qsizetype end = comment ? tail.indexOf(QLatin1String("-->"), i + 4) : tail.indexOf(u'>', i);
            if (end < 0)
                return QString();
            i = end + (comment ? 3 : 1);
            continue;
        }
        if (!c.isSpace())
            return QString();
        if (c == u'\r') {
            moved += u'\n';
            if (i + 1 < tail.size() && tail[i + 1] == u'\n')
                ++i;
        } else {
            moved += c;
        }
        ++i;
    }
    return moved;
}

} // namespace

BodyBounds FindBody(const QString &html) { return scanPage(html).body; }

QString MergeEditedLines(const QString &original, const QString &asLoaded, const QString &edited)
{
    return mergeLines(original, asLoaded, edited, firstLineEnd(original));
}

DesignRoundTrip::DesignRoundTrip(const QString &code)
    : m_code(code)
{
    // A start no code holds, so a placeholder is never mistaken for text.
    for (int nonce = 0;; ++nonce) {
        m_token = QStringLiteral("pellor-block%1-").arg(nonce);
        if (!code.contains(m_token, Qt::CaseInsensitive))
            break;
    }
    const PageScan scan = scanPage(code);
    qsizetype from = 0;
    m_loadText.reserve(code.size());
    for (const ServerBlock &block : scan.blocks) {
        m_loadText += QStringView(code).mid(from, block.start - from);
        const QString word = m_token + QString::number(m_blocks.size()) + u'-';
        // Between tags a comment: it stays where it stands (text in a table
        // would be moved out of it) and cannot be typed into. Inside a tag,
        // a comment or a script, a plain word.
        m_loadText += block.context == Context::Data ? QStringLiteral("<!--") + word + QStringLiteral("-->") : word;
        m_blocks.append(code.mid(block.start, block.end - block.start));
        from = block.end;
    }
    m_loadText += QStringView(code).mid(from);
}

QString DesignRoundTrip::restoreBlocks(const QString &html) const
{
    if (m_blocks.isEmpty())
        return html;
    QString out;
    out.reserve(html.size());
    qsizetype from = 0;
    for (qsizetype at = html.indexOf(m_token); at >= 0; at = html.indexOf(m_token, at)) {
        qsizetype i = at + m_token.size();
        qsizetype digits = i;
        while (digits < html.size() && html[digits].isDigit())
            ++digits;
        bool ok = false;
        const int index = html.mid(i, digits - i).toInt(&ok);
        if (!ok || digits >= html.size() || html[digits] != u'-' || index < 0 || index >= m_blocks.size()) {
            at = i;
            continue;
        }
        qsizetype start = at;
        qsizetype end = digits + 1;
        if (QStringView(html).mid(0, at).endsWith(QLatin1String("<!--"))
            && QStringView(html).mid(end).startsWith(QLatin1String("-->"))) {
            start -= 4;
            end += 3;
        } else if (QStringView(html).mid(end).startsWith(QLatin1String("=\"\""))) {
            end += 3; // a word that stood for attributes comes back as an empty attribute
        }
        out += QStringView(html).mid(from, start - from);
        out += m_blocks[index];
        from = at = end;
    }
    out += QStringView(html).mid(from);
    return out;
}

QString DesignRoundTrip::codeFor(const QString &html) const
{
    if (!m_asLoaded || html.isEmpty() || html == *m_asLoaded)
        return m_code;
    const BodyBounds original = FindBody(m_code);
    const BodyBounds loaded = FindBody(*m_asLoaded);
    const BodyBounds edited = FindBody(html);
    const auto middle = [](const QString &text, const BodyBounds &body) {
        const qsizetype start = std::max<qsizetype>(body.contentStart, 0);
        const qsizetype end = body.contentEnd >= 0 ? body.contentEnd : text.size();
        return QStringView(text).mid(start, end - start);
    };
    const qsizetype start = std::max<qsizetype>(original.contentStart, 0);
    const qsizetype end = original.contentEnd >= 0 ? original.contentEnd : m_code.size();
    QString asLoaded = restoreBlocks(middle(*m_asLoaded, loaded).toString());
    QString now = restoreBlocks(middle(html, edited).toString());
    if (original.contentEnd >= 0) {
        const QString moved = whitespaceAfterBody(QStringView(m_code).mid(end));
        if (!moved.isEmpty() && asLoaded.endsWith(moved)) {
            asLoaded.chop(moved.size());
            if (now.endsWith(moved))
                now.chop(moved.size());
        }
    }
    return m_code.left(start)
           + mergeLines(QStringView(m_code).mid(start, end - start), asLoaded, now, firstLineEnd(m_code))
           + m_code.mid(end);
}

} // namespace pellor::documents

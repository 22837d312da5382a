/*
 * Turns a language's word and mark lists into lookup tables and uses them to give each byte of a
 * text a style number. CompiledLanguage sorts the list entries into word sets and MarkTrie tries;
 * Styler walks the text line by line against them, in a program mode or a tag mode, with
 * StyleLines as the way in. What is still open at a line's end is packed into an int, so styling
 * can resume at any line whose predecessor's state is known. CodeLexer::styleText ties this to the
 * editor: it widens the request to whole lines, reads the state kept for the line before, runs
 * StyleLines, then stores the new states and styles.
 */
#include "platform/editor/CodeLexer.h"

#include <QScopeGuard>

#include <Qsci/qsciscintilla.h>

#include <QSet>

#include <algorithm>

namespace pellor::platform {

namespace {

inline bool isWordByte(unsigned char c)
{
    // Bytes from 0x80 up are parts of UTF-8 sequences. Counting them as word bytes keeps a word
    // such as "né" (6E C3 A9) in one piece, without decoding it.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

inline bool isTagNameByte(unsigned char c)
{
    // The wider set keeps names like "xsl:template" or "data-id" whole inside tags, while program
    // text still splits at these marks.
    return isWordByte(c) || c == '-' || c == ':' || c == '.';
}

inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool isEol(unsigned char c) { return c == '\r' || c == '\n'; }

// Splits a newline-separated list into UTF-8 entries, keeping order and duplicates. Empty entries
// vanish and later ones move up: "a", "", "b" gives b index 1. Comment starts and ends are paired
// by these indexes.
QList<QByteArray> entriesOf(const QString &list)
{
    QList<QByteArray> out;
    for (const QString &entry : list.split(QLatin1Char('\n'))) {
        QByteArray bytes = entry.toUtf8();
        // A line break inside an entry cannot match text on one line.
        if (!bytes.isEmpty() && !bytes.contains('\r'))
            out.append(bytes);
    }
    return out;
}

// Decides whether an entry can be found by looking up a whole word in a set. An empty entry gives
// false.
bool allWordBytes(const QByteArray &bytes, bool tagName = false)
{
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (tagName ? !isTagNameByte(u) : !isWordByte(u))
            return false;
    }
    return !bytes.isEmpty();
}

struct Cursor
{
    const char *text;
    qsizetype length;

    // Reading past the end gives 0, which is neither a word byte, a digit nor a line end. Looking
    // one byte ahead therefore needs no check, and the end of the text acts as a word boundary.
    // There is no guard against negative positions, so callers test i > 0 before looking back.
    unsigned char at(qsizetype i) const { return i < length ? static_cast<unsigned char>(text[i]) : 0; }

    // Compares in place, folding only ASCII letters, so bytes of multi-byte characters must be
    // equal. An empty mark matches wherever i is within the text, which is why stringEnd tests for
    // an empty escape first.
    bool matches(qsizetype i, const QByteArray &mark, bool fold) const
    {
        if (i + mark.size() > length)
            return false;
        for (qsizetype k = 0; k < mark.size(); ++k) {
            unsigned char a = static_cast<unsigned char>(text[i + k]);
            unsigned char b = static_cast<unsigned char>(mark[k]);
            if (fold) {
                if (a >= 'A' && a <= 'Z')
                    a += 32;
                if (b >= 'A' && b <= 'Z')
                    b += 32;
            }
            if (a != b)
                return false;
        }
        return true;
    }

    // The length of the longest mark of the list at i, or 0; marks that begin
    // or end with a word character must not run into a neighbouring word.
    int matchMark(qsizetype i, const MarkTrie &marks, bool wordBounded) const
    {
        // A mark that starts with a word byte and touches a word before it
        // fails whatever its length.
        if (wordBounded && i > 0 && isWordByte(at(i)) && isWordByte(at(i - 1)))
            return 0;
        int longest = 0;
        // The last accepted call wins, so this relies on forEachAt reporting shorter marks before
        // longer ones. With word bounds, "end" is refused at the start of "ending", because its
        // 'd' and the 'i' after it are both word bytes.
        marks.forEachAt(text, i, length, [&](int len, int) {
            if (!wordBounded || !isWordByte(at(i + len - 1)) || !isWordByte(at(i + len)))
                longest = len;
        });
        return longest;
    }

    // The whole mark must fit before lineEnd, so a mark is not found across a line break. Returns
    // the position where it starts, or -1.
    qsizetype find(qsizetype from, const QByteArray &mark, bool fold, qsizetype lineEnd) const
    {
        for (qsizetype i = from; i + mark.size() <= lineEnd; ++i) {
            if (matches(i, mark, fold))
                return i;
        }
        return -1;
    }
};

// Used both when the sets are filled and when they are searched; the two sides must fold alike or
// listed words would be missed.
QByteArray folded(const QByteArray &word, bool caseSensitive)
{
    return caseSensitive ? word : word.toLower();
}

} // namespace

int MarkTrie::child(int node, unsigned char c) const
{
    // The binary search needs each node's edges sorted by byte, an order that add keeps. The byte
    // is compared as given, so the caller folds it beforehand.
    const auto &next = m_nodes[size_t(node)].next;
    const auto it = std::lower_bound(next.begin(), next.end(), c,
                                     [](const std::pair<unsigned char, int> &e, unsigned char b) { return e.first < b; });
    return it != next.end() && it->first == c ? it->second : -1;
}

// Walks down from the root, node 0, making the nodes that are missing. Marks with a common
// beginning share nodes: after "<" and "<=" there are two nodes below the root. An empty mark is
// ignored, since it would give the root an id.
void MarkTrie::add(const QByteArray &mark, int id)
{
    if (mark.isEmpty())
        return;
    int node = 0;
    for (char ch : mark) {
        const unsigned char c = foldByte(static_cast<unsigned char>(ch));
        int next = child(node, c);
        if (next < 0) {
            // The index is taken before the vector grows, and the reference to the edges only
            // afterwards, because growing may move the nodes and leave an earlier reference
            // dangling.
            next = int(m_nodes.size());
            m_nodes.emplace_back();
            auto &edges = m_nodes[size_t(node)].next;
            edges.insert(std::upper_bound(edges.begin(), edges.end(), std::make_pair(c, -1),
                                          [](const auto &a, const auto &b) { return a.first < b.first; }),
                         {c, next});
        }
        node = next;
    }
    // A negative id means that no mark ends at this node. When the same mark is added twice the
    // lower id stays, so the entry listed first keeps its place.
    int &at = m_nodes[size_t(node)].id;
    if (at < 0 || id < at)
        at = id;
}

CompiledLanguage::CompiledLanguage(const CodeLanguage &language)
    : caseSensitive(language.caseSensitive), sgml(language.style == 1), keywordMarks(!caseSensitive),
      scopeMarks(!caseSensitive), operators(!caseSensitive), lineComments(!caseSensitive),
      blockStarts(!caseSensitive), stringDelimiters(false)
{
    // Entries made of word bytes go to the set, where a whole word is looked up at once; the rest
    // go to the trie. With a null set everything goes to the trie, and with a null trie an entry
    // that is not a plain word is dropped.
    auto split = [&](int list, QSet<QByteArray> *words, MarkTrie *marks, bool tagName = false) {
        for (const QByteArray &entry : entriesOf(language.lists[list])) {
            if (words && allWordBytes(entry, tagName))
                words->insert(folded(entry, caseSensitive));
            else if (marks)
                marks->add(entry, 0);
        }
    };
    split(ListKeywords, &keywords, &keywordMarks);
    // Opening and closing words share one set and one trie, as both are painted with the same
    // style and are not matched up with each other.
    split(ListScopeOpen, &scopeWords, &scopeMarks);
    split(ListScopeClose, &scopeWords, &scopeMarks);
    split(ListOperators, nullptr, &operators);
    // Line terminators are styled as operators, so they join the same trie.
    split(ListLineTerminator, nullptr, &operators);
    split(ListSingleLineComments, nullptr, &lineComments);
    split(ListStringDelimiters, nullptr, &stringDelimiters);
    split(ListTagElements, &tagElements, nullptr, true);
    split(ListTagAttributes, &tagAttributes, nullptr, true);
    for (QByteArray entity : entriesOf(language.lists[ListTagEntities])) {
        // Entities may be listed as "&amp;" or as "amp".
        if (entity.startsWith('&'))
            entity.remove(0, 1);
        if (entity.endsWith(';'))
            entity.chop(1);
        if (!entity.isEmpty())
            tagEntities.insert(folded(entity, caseSensitive));
    }
    const QList<QByteArray> escapes = entriesOf(language.lists[ListEscape]);
    // Only the first escape entry counts; value(0) yields an empty array for an empty list, which
    // turns escapes off in stringEnd.
    escape = escapes.value(0);
    // A start without its own end closes with the last end given; of two
    // starts that match, the one listed first wins. Without ends there are
    // no block comments.
    const QList<QByteArray> starts = entriesOf(language.lists[ListMultiLineCommentStarts]);
    for (const QByteArray &end : entriesOf(language.lists[ListMultiLineCommentEnds]))
        blockEnds.push_back(end);
    if (!blockEnds.empty()) {
        // Makes the ends exactly as many as the starts, so a pair number taken from blockStarts is
        // a valid index into blockEnds. With three starts and two ends, the third start gets the
        // second end; surplus ends are cut off.
        blockEnds.resize(size_t(starts.size()), blockEnds.back());
        for (qsizetype k = 0; k < starts.size(); ++k)
            blockStarts.add(starts[k], int(k));
    }
}

namespace {

// Makes one forward pass and writes one style byte for each text byte. It keeps a reference to the
// language and bare pointers to both buffers, so all must outlive it, and the style buffer needs
// room for the full length.
class Styler
{
public:
    Styler(const CompiledLanguage &lang, const char *text, qsizetype length, char *styles)
        : m_lang(lang), m_c{text, length}, m_styles(styles), m_fold(!lang.caseSensitive)
    {
    }

    // Takes the state left by the line before the text and returns the one after its last line.
    // One state is added per line, including a last line without a line end: "a\nb" adds two,
    // "a\n" only one.
    int run(int state, std::vector<int> *lineStates)
    {
        qsizetype i = 0;
        const qsizetype n = m_c.length;
        while (i < n) {
            qsizetype lineEnd = i;
            while (lineEnd < n && !isEol(m_c.at(lineEnd)))
                ++lineEnd;
            // "\r\n" counts as one line end, and a lone '\r' or '\n' as one each. The lines must
            // be divided as the editor divides them, since styleText stores the states by line
            // number.
            qsizetype next = lineEnd;
            if (next < n && m_c.at(next) == '\r')
                ++next;
            if (next < n && m_c.at(next) == '\n' && (next == lineEnd || m_c.at(lineEnd) == '\r'))
                ++next;
            state = styleLine(i, lineEnd, state);
            // Line ends take the style of what is still open (a comment).
            const char eolStyle = (state & 0x100) ? char(StyleComment) : (state & 0x200) ? char(StyleTagText) : char(StyleText);
            std::fill(m_styles + lineEnd, m_styles + next, eolStyle);
            if (lineStates)
                lineStates->push_back(state);
            i = next;
        }
        return state;
    }

private:
    // The range is half open: the byte at `to` is left alone.
    void fill(qsizetype from, qsizetype to, CodeStyle style) { std::fill(m_styles + from, m_styles + to, char(style)); }

    // Continues an open block comment; returns the position after its end
    // mark, or -1 when it runs past the line.
    qsizetype closeBlock(qsizetype i, qsizetype lineEnd, int pair)
    {
        const QByteArray &end = m_lang.blockEnds[size_t(pair)];
        const qsizetype at = m_c.find(i, end, m_fold, lineEnd);
        if (at < 0) {
            fill(i, lineEnd, StyleComment);
            return -1;
        }
        fill(i, at + end.size(), StyleComment);
        return at + end.size();
    }

    // Starts a block comment at i when one begins there: returns its pair + 1.
    int blockStartAt(qsizetype i) const
    {
        int pair = -1;
        m_lang.blockStarts.forEachAt(m_c.text, i, m_c.length, [&](int, int id) {
            if (pair < 0 || id < pair)
                pair = id;
        });
        return pair + 1;
    }

    // Styles the block comment whose start mark (of pair `pair`) is at i;
    // returns the position after its end mark, or -1 when it runs past the line.
    qsizetype openBlock(qsizetype i, qsizetype lineEnd, int pair)
    {
        qsizetype from = i;
        m_lang.blockStarts.forEachAt(m_c.text, i, m_c.length, [&](int len, int id) {
            if (id == pair)
                from = i + len;
        });
        fill(i, from, StyleComment);
        return closeBlock(from, lineEnd, pair);
    }

    qsizetype stringEnd(qsizetype i, qsizetype lineEnd, const QByteArray &delimiter) const
    {
        // Returns the position after the closing delimiter. In "a\"b" with its quotes, j goes from
        // 1 to the backslash at 2, jumps to 4, meets the closing quote at 5 and returns 6.
        qsizetype j = i + delimiter.size();
        while (j < lineEnd) {
            if (!m_lang.escape.isEmpty() && m_c.matches(j, m_lang.escape, false)) {
                // Skips the escape and the one byte behind it before the delimiter is looked for,
                // so an escaped delimiter does not close the string. The limit keeps an escape at
                // the very end of a line from reaching into the next one.
                j = std::min(lineEnd, j + m_lang.escape.size() + 1);
                continue;
            }
            if (m_c.matches(j, delimiter, false))
                return j + delimiter.size();
            ++j;
        }
        return lineEnd; // an unclosed string ends with its line
    }

    // A line that starts inside a block comment first looks for its end;
    // the rest of the line is styled by the language's mode.
    int styleLine(qsizetype i, qsizetype lineEnd, int state)
    {
        if (state & 0x100) {
            i = closeBlock(i, lineEnd, state & 0xFF);
            // The line lies wholly inside the comment, so the same state, pair number included,
            // passes on to the next line. An empty line comes out here too.
            if (i < 0)
                return state;
            state = 0;
        }
        return m_lang.sgml ? sgmlLine(i, lineEnd, state) : procLine(i, lineEnd, state);
    }

    // The order of the tests is the priority: comments come before operators, so "//" is not read
    // as two slashes, and numbers come before operators, so ".5" is not split at its dot. Each
    // branch moves i forward. Only a block comment outlives the line; every other way out returns
    // 0.
    int procLine(qsizetype i, qsizetype lineEnd, int state)
    {
        while (i < lineEnd) {
            const unsigned char c = m_c.at(i);
            if (m_c.matchMark(i, m_lang.lineComments, true)) {
                fill(i, lineEnd, StyleComment);
                return 0;
            }
            if (const int pair = blockStartAt(i)) {
                i = openBlock(i, lineEnd, pair - 1);
                if (i < 0)
                    return LexState::inBlockComment(pair - 1);
                continue;
            }
            if (const int len = m_c.matchMark(i, m_lang.stringDelimiters, false)) {
                // The delimiter found is the one that must close the string, so an apostrophe
                // inside double quotes does not end it.
                const qsizetype end = stringEnd(i, lineEnd, delimiterAt(i, len));
                fill(i, end, StyleString);
                i = end;
                continue;
            }
            if (const int len = m_c.matchMark(i, m_lang.scopeMarks, true)) {
                fill(i, i + len, StyleScope);
                i += len;
                continue;
            }
            if (const int len = m_c.matchMark(i, m_lang.keywordMarks, true)) {
                fill(i, i + len, StyleKeyword);
                i += len;
                continue;
            }
            if (isWordByte(c) && !isDigit(c)) {
                // The word is taken whole before it is looked up, so "int" is not found inside
                // "print" and the digit in "x2" is not styled as a number.
                qsizetype j = i + 1;
                while (j < lineEnd && isWordByte(m_c.at(j)))
                    ++j;
                // fromRawData only wraps the text's bytes, so the array is good just for the
                // lookups below and must not be kept. A copy is made only where case has to be
                // folded.
                const QByteArray word = folded(QByteArray::fromRawData(m_c.text + i, j - i), m_lang.caseSensitive);
                fill(i, j, m_lang.scopeWords.contains(word) ? StyleScope
                           : m_lang.keywords.contains(word) ? StyleKeyword
                                                            : StyleText);
                i = j;
                continue;
            }
            if (isDigit(c) || (c == '.' && isDigit(m_c.at(i + 1)) && i + 1 < lineEnd)) {
                // Loose on purpose of speed and not a check of syntax: letters and dots are taken
                // along, so "0x1F" and "1.5e3" are one number each, while "1.5e-3" breaks at the
                // minus sign.
                qsizetype j = i + 1;
                while (j < lineEnd && (isWordByte(m_c.at(j)) || m_c.at(j) == '.'))
                    ++j;
                fill(i, j, StyleNumber);
                i = j;
                continue;
            }
            if (const int len = m_c.matchMark(i, m_lang.operators, true)) {
                fill(i, i + len, StyleOperator);
                i += len;
                continue;
            }
            fill(i, i + 1, StyleText);
            ++i;
        }
        return 0;
    }

    QByteArray delimiterAt(qsizetype i, int len) const { return QByteArray(m_c.text + i, len); }

    bool listedTagWord(const QSet<QByteArray> &set, qsizetype from, qsizetype to) const
    {
        return set.contains(folded(QByteArray::fromRawData(m_c.text + from, to - from), m_lang.caseSensitive));
    }

    // Styles the tag name or attribute name at i: `listedStyle` when the set
    // lists it, else tag text. Returns the position after it.
    qsizetype tagWord(qsizetype i, qsizetype lineEnd, const QSet<QByteArray> &set, CodeStyle listedStyle)
    {
        // The caller has already tested the byte at i, so the word has at least one byte and the
        // caller always moves on.
        qsizetype j = i + 1;
        while (j < lineEnd && isTagNameByte(m_c.at(j)))
            ++j;
        fill(i, j, listedTagWord(set, i, j) ? listedStyle : StyleTagText);
        return j;
    }

    // Flag 0x200 means inside a tag; its low byte is 0 while the element name is awaited and 1
    // once attributes may follow. The state is returned as it stands, so a tag may span lines.
    // Comment starts are tested first, so a listed "<!--" opens a comment and not a tag.
    int sgmlLine(qsizetype i, qsizetype lineEnd, int state)
    {
        while (i < lineEnd) {
            const unsigned char c = m_c.at(i);
            if (const int pair = blockStartAt(i)) {
                i = openBlock(i, lineEnd, pair - 1);
                if (i < 0)
                    return LexState::inBlockComment(pair - 1);
                continue;
            }
            if (state & 0x200) {
                const int part = state & 0xFF;
                if (c == '>') {
                    fill(i, i + 1, StyleTagText);
                    ++i;
                    state = 0;
                    continue;
                }
                if (part == 0 && isTagNameByte(c)) {
                    i = tagWord(i, lineEnd, m_lang.tagElements, StyleTagElement);
                    state = LexState::inTag(1);
                    continue;
                }
                // The string is consumed whole, so the '>' in title="x>y" does not end the tag.
                if (const int len = m_c.matchMark(i, m_lang.stringDelimiters, false)) {
                    const qsizetype end = stringEnd(i, lineEnd, delimiterAt(i, len));
                    fill(i, end, StyleString);
                    i = end;
                    state = LexState::inTag(1);
                    continue;
                }
                if (isTagNameByte(c)) {
                    i = tagWord(i, lineEnd, m_lang.tagAttributes, StyleTagAttribute);
                    state = LexState::inTag(1);
                    continue;
                }
                fill(i, i + 1, StyleTagText);
                // Blanks and the marks '/', '!' and '?' leave the part unchanged. In "</p>" the
                // slash keeps part 0, so "p" is still looked up as an element; other bytes end the
                // wait for a name.
                if (c != ' ' && c != '\t' && c != '/' && c != '!' && c != '?')
                    state = LexState::inTag(1);
                ++i;
                continue;
            }
            if (c == '<') {
                const unsigned char d = m_c.at(i + 1);
                // A '<' opens a tag only when a name or one of these marks follows directly on the
                // same line, so "a < b" stays text. Only the '<' is consumed here; what follows is
                // styled as part of the tag.
                if (i + 1 < lineEnd && (isTagNameByte(d) || d == '/' || d == '!' || d == '?')) {
                    fill(i, i + 1, StyleTagText);
                    ++i;
                    state = LexState::inTag(0);
                    continue;
                }
            }
            if (c == '&') {
                qsizetype j = i + 1;
                while (j < lineEnd && (isWordByte(m_c.at(j)) || m_c.at(j) == '#'))
                    ++j;
                // The name is looked up without '&' and ';', the form in which the constructor
                // stored it. For "&amp;" j stops at the semicolon, which is then included; an
                // unlisted name leaves just the '&' styled as text and scanning goes on behind it.
                if (j > i + 1 && listedTagWord(m_lang.tagEntities, i + 1, j)) {
                    if (j < lineEnd && m_c.at(j) == ';')
                        ++j;
                    fill(i, j, StyleTagEntity);
                    i = j;
                    continue;
                }
            }
            fill(i, i + 1, StyleText);
            ++i;
        }
        return state;
    }

    const CompiledLanguage &m_lang;
    Cursor m_c;
    char *m_styles;
    bool m_fold;
};

} // namespace

// Needs no editor, only the bytes and a style buffer of the same length. The text should begin at
// a line start, with the state of the line before it. States are appended to lineStates, which may
// be null and is not cleared here.
int StyleLines(const CompiledLanguage &lang, const char *text, qsizetype length, int state, char *styles,
               std::vector<int> *lineStates)
{
    return Styler(lang, text, length, styles).run(state, lineStates);
}

CodeLexer::CodeLexer(QObject *parent) : QsciLexerCustom(parent) {}

const char *CodeLexer::language() const { return "Pellor"; }

QString CodeLexer::description(int style) const
{
    // Indexed by style number, so the order must follow CodeStyle. A number outside the range
    // gives an empty string, which is how QScintilla recognises a style that the lexer does not
    // have.
    static const char *const names[CodeStyleCount] = {"Text",        "Number",      "Keyword",      "Operator",
                                                      "Scope keyword", "Comment",   "String",       "Tag text",
                                                      "Tag entity",  "Tag element", "Tag attribute"};
    return (style >= 0 && style < CodeStyleCount) ? QString::fromLatin1(names[style]) : QString();
}

// Only swaps the tables; text already styled keeps its styles until styleText runs over it again.
// A null language makes everything plain text.
void CodeLexer::setLanguage(std::shared_ptr<const CompiledLanguage> language)
{
    m_language = std::move(language);
}

void CodeLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed || end <= start)
        return;
    const long docLength = ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long firstLine = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    // Moves back to the line's start, since a state is known only between lines. In "ab\ncd\nef" a
    // request for 4 to 5 becomes 3 to 6, the whole second line with its line end.
    start = int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine));
    // Style whole lines so that each line's closing state can be kept.
    const long lastLine = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end - 1);
    end = int(std::min<long>(docLength, ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lastLine + 1)));
    // No later line start was found, so the range runs to the end of the text.
    if (end <= start)
        end = int(docLength);
    const qsizetype length = end - start;
    if (length <= 0)
        return;
    // Styles given to lines above the view change nothing on screen: the
    // lines in view are styled, and repainted, when the styling reaches
    // them. The editor still repaints the whole view for such styles, which
    // after a jump to the end of a big text is every slice of the styling
    // done in the background.
    const long firstShown = ed->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                              ed->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    QWidget *view = ed->viewport();
    // Repaints are held only if updates are enabled now; otherwise the release below would switch
    // on a view that someone else had switched off.
    const bool holdRepaint = end <= ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstShown)
                             && view->updatesEnabled();
    if (holdRepaint)
        view->setAttribute(Qt::WA_UpdatesDisabled, true);
    // Lives until the function returns, so it also covers the sending of the styles at the end,
    // the step that asks for the repaint.
    const auto releaseRepaint = qScopeGuard([view, holdRepaint] {
        if (holdRepaint)
            view->setAttribute(Qt::WA_UpdatesDisabled, false);
    });
    // The buffer is a member so that its memory can serve again on the next call. Old contents do
    // no harm, as both branches below write every byte.
    m_styles.resize(length);
    if (!m_language) {
        m_styles.fill(char(StyleText));
    } else {
        // The range pointer reads the document in place: no copy, and no
        // terminating byte beyond the range.
        const auto *text = reinterpret_cast<const char *>(
            ed->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, start, long(length)));
        // The state kept for the previous line tells whether this one begins inside a comment or
        // tag; the first line begins with nothing open.
        const int state = firstLine > 0 ? int(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, firstLine - 1)) : 0;
        m_lineStates.clear();
        StyleLines(*m_language, text, length, state, m_styles.data(), &m_lineStates);
        for (size_t k = 0; k < m_lineStates.size(); ++k) {
            const long line = firstLine + long(k);
            if (ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line) != m_lineStates[k])
                ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, long(m_lineStates[k]));
        }
    }
    // Sets the position from which SCI_SETSTYLINGEX writes, so it has to come first.
    ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, start, 0L);
    ed->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, long(length), m_styles.constData());
}

} // namespace pellor::platform

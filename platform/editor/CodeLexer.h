#pragma once
// Colouring by a registered language's word lists. The engine (StyleLines)
// is plain code over UTF-8 bytes; CodeLexer feeds it from Scintilla, one run
// of whole lines at a time, starting where styling last stopped, so only what
// is shown or was changed is ever styled.

#include "platform/editor/LanguageRegistry.h"

#include <Qsci/qscilexercustom.h>

#include <QByteArray>
#include <QList>
#include <QSet>

#include <memory>
#include <utility>
#include <vector>

namespace pellor::platform {

// Style numbers: the font-style index of each text class (colour index of
// its foreground = 4 + 2 * style).
enum CodeStyle {
    StyleText = 0,
    StyleNumber = 1,
    StyleKeyword = 2,
    StyleOperator = 3,
    StyleScope = 4,
    StyleComment = 5,
    StyleString = 6,
    StyleTagText = 7,
    StyleTagEntity = 8,
    StyleTagElement = 9,
    StyleTagAttribute = 10,
};
inline constexpr int CodeStyleCount = 11;

// Marks of one list (operators, comment starts, ...) as a trie of their
// bytes: finding the marks at a position walks the text once, so its cost
// depends on the text, never on how many marks the list has.
class MarkTrie
{
public:
    explicit MarkTrie(bool fold = false) : m_fold(fold) {}

    // Adds a mark under an id; of equal marks the lowest id is kept.
    void add(const QByteArray &mark, int id);
    bool isEmpty() const { return m_nodes.size() == 1; }

    // Calls found(length, id) for each mark that the text at `at` starts
    // with, shortest first; reads no byte at or past `end`. ASCII letters
    // match without regard to case when the trie folds.
    template<typename Found>
    void forEachAt(const char *text, qsizetype at, qsizetype end, Found &&found) const
    {
        int node = 0;
        for (qsizetype i = at; i < end; ++i) {
            node = child(node, foldByte(static_cast<unsigned char>(text[i])));
            if (node < 0)
                return;
            if (m_nodes[size_t(node)].id >= 0)
                found(int(i - at + 1), m_nodes[size_t(node)].id);
        }
    }

private:
    struct Node
    {
        std::vector<std::pair<unsigned char, int>> next; // sorted by byte
        int id = -1;                                     // a mark ends here
    };

    unsigned char foldByte(unsigned char c) const { return m_fold && c >= 'A' && c <= 'Z' ? c + 32 : c; }
    int child(int node, unsigned char c) const;

    bool m_fold;
    std::vector<Node> m_nodes{Node{}};
};

struct CompiledLanguage
{
    explicit CompiledLanguage(const CodeLanguage &language);

    bool caseSensitive = false;
    bool sgml = false;
    // Entries made of word characters only, folded when not case-sensitive.
    QSet<QByteArray> keywords, scopeWords, tagElements, tagAttributes, tagEntities;
    // Other entries, matched as text at a position (the longest that fits).
    MarkTrie keywordMarks, scopeMarks, operators, lineComments;
    // Block comments: a start's id is its index in blockEnds.
    MarkTrie blockStarts;
    std::vector<QByteArray> blockEnds;
    MarkTrie stringDelimiters;
    QByteArray escape;
};

// Line state carried from one line to the next: 0 normal, otherwise the kind
// of construct still open at the line's end.
struct LexState
{
    static int inBlockComment(int pair) { return 0x100 | pair; }
    static int inTag(int part) { return 0x200 | part; }
};

// Styles whole lines of `text` (the bytes from a line start) starting in
// `state`; writes one style byte per input byte and the state at the end of
// each line into lineStates. Returns the state after the last byte.
int StyleLines(const CompiledLanguage &lang, const char *text, qsizetype length, int state, char *styles,
               std::vector<int> *lineStates);

class CodeLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    explicit CodeLexer(QObject *parent = nullptr);

    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

    // Null: plain text (everything in the text style).
    void setLanguage(std::shared_ptr<const CompiledLanguage> language);
    std::shared_ptr<const CompiledLanguage> compiledLanguage() const { return m_language; }

private:
    std::shared_ptr<const CompiledLanguage> m_language;
    QByteArray m_styles;
    std::vector<int> m_lineStates;
};

} // namespace pellor::platform

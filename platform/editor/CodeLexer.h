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

struct CompiledLanguage
{
    explicit CompiledLanguage(const CodeLanguage &language);

    bool caseSensitive = false;
    bool sgml = false;
    // Entries made of word characters only, folded when not case-sensitive.
    QSet<QByteArray> keywords, scopeWords, tagElements, tagAttributes, tagEntities;
    // Other entries, matched as text at a position, longest first.
    std::vector<QByteArray> keywordMarks, scopeMarks, operators, lineComments;
    std::vector<QByteArray> blockStarts, blockEnds; // paired by index
    std::vector<QByteArray> stringDelimiters;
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

#pragma once
// The process-wide language registry of the code editor: a language object
// (case flag, style, 13 LF-separated word lists) registered under a name.
// Names are matched without regard to letter case; registering a name again
// replaces the earlier registration. Every editor looks languages up here.

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace pellor::platform {

// The word lists of a language object, in the control's order.
enum CodeLanguageList {
    ListKeywords = 0,
    ListOperators,
    ListSingleLineComments,
    ListMultiLineCommentStarts,
    ListMultiLineCommentEnds,
    ListScopeOpen,
    ListScopeClose,
    ListStringDelimiters,
    ListEscape,
    ListLineTerminator,
    ListTagElements,
    ListTagAttributes,
    ListTagEntities,
};
inline constexpr int CodeLanguageListCount = 13;

struct CodeLanguage
{
    bool caseSensitive = false;
    int style = 0; // 0 procedural, 1 SGML
    std::array<QString, CodeLanguageListCount> lists; // entries separated by LF
};

struct CompiledLanguage; // the lexer's prepared form (CodeLexer.h)

class LanguageRegistry : public QObject
{
    Q_OBJECT
public:
    static LanguageRegistry &instance();

    // False for an empty name. Replaces a registration of the same name.
    bool registerLanguage(const QString &name, const CodeLanguage &language);
    // Harmless when the name is not registered; returns whether it was.
    bool unregisterLanguage(const QString &name);
    void unregisterAll();

    bool isRegistered(const QString &name) const;
    // The language object as registered; nullopt-like empty pointer when none.
    std::shared_ptr<const CodeLanguage> language(const QString &name) const;
    std::shared_ptr<const CompiledLanguage> compiled(const QString &name) const;
    QStringList names() const;

signals:
    // A name was registered again or unregistered: editors using it restyle.
    void languageChanged(const QString &lowerName);

private:
    LanguageRegistry() = default;
    struct Entry
    {
        QString name;
        std::shared_ptr<const CodeLanguage> language;
        mutable std::shared_ptr<const CompiledLanguage> compiled; // made on first use
    };
    QList<Entry> m_entries;
    int indexOf(const QString &name) const;
};

} // namespace pellor::platform

#include "platform/editor/LanguageRegistry.h"

#include "platform/editor/CodeLexer.h"

namespace pellor::platform {

LanguageRegistry &LanguageRegistry::instance()
{
    static LanguageRegistry registry;
    return registry;
}

int LanguageRegistry::indexOf(const QString &name) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool LanguageRegistry::registerLanguage(const QString &name, const CodeLanguage &language)
{
    if (name.isEmpty())
        return false;
    // Compiled when an editor first shows the language: a start registers
    // every definition but colours only the documents it opens.
    Entry entry{name, std::make_shared<const CodeLanguage>(language), nullptr};
    const int at = indexOf(name);
    if (at >= 0)
        m_entries[at] = std::move(entry);
    else
        m_entries.append(std::move(entry));
    emit languageChanged(name.toLower());
    return true;
}

bool LanguageRegistry::unregisterLanguage(const QString &name)
{
    const int at = indexOf(name);
    if (at < 0)
        return false;
    m_entries.removeAt(at);
    emit languageChanged(name.toLower());
    return true;
}

void LanguageRegistry::unregisterAll()
{
    const QList<Entry> old = std::exchange(m_entries, {});
    for (const Entry &entry : old)
        emit languageChanged(entry.name.toLower());
}

bool LanguageRegistry::isRegistered(const QString &name) const { return indexOf(name) >= 0; }

std::shared_ptr<const CodeLanguage> LanguageRegistry::language(const QString &name) const
{
    const int at = indexOf(name);
    return at < 0 ? nullptr : m_entries[at].language;
}

std::shared_ptr<const CompiledLanguage> LanguageRegistry::compiled(const QString &name) const
{
    const int at = indexOf(name);
    if (at < 0)
        return nullptr;
    const Entry &entry = m_entries[at];
    if (!entry.compiled)
        entry.compiled = std::make_shared<const CompiledLanguage>(*entry.language);
    return entry.compiled;
}

QStringList LanguageRegistry::names() const
{
    QStringList out;
    for (const Entry &entry : m_entries)
        out.append(entry.name);
    return out;
}

} // namespace pellor::platform

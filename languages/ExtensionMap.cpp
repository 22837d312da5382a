/*
 * Keeps the table that ties file extensions to languages and derives the file dialogs' filters and
 * the New menu from it. AddLanguageFileTypes fills the table and extends the open filters as it
 * goes, while BuildFileFilter and FillNewButtonMenu read the finished rows, so they belong after
 * the last language is entered. Lookups walk the rows in order and take the first match.
 */
#include "languages/ExtensionMap.h"

#include "core/ProgramFilters.h"

#include "platform/text/modUtils.h"

namespace pellor::languages {

// Compares the text as given, without trimming, unlike languageOf and extensionOf.
// AddLanguageFileTypes therefore trims each item before it calls add.
bool ExtensionMap::contains(const QString &extension) const
{
    for (const ExtensionRow &row : m_rows) {
        if (row.extension.compare(extension, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool ExtensionMap::add(const QString &extension, const QString &language)
{
    // An empty key would give the New menu an entry without a tag, which the
    // toolbar runs as a command instead of making a document.
    if (extension.isEmpty() || contains(extension))
        return false;
    m_rows.append({extension, language});
    return true;
}

QString ExtensionMap::languageOf(const QString &ext) const
{
    const QString wanted = TrimBlanks(ext).toLower();
    for (const ExtensionRow &row : m_rows) {
        if (TrimBlanks(row.extension).toLower() == wanted)
            return TrimBlanks(row.language);
    }
    return QString();
}

QString ExtensionMap::extensionOf(const QString &language) const
{
    const QString wanted = TrimBlanks(language).toLower();
    for (const ExtensionRow &row : m_rows) {
        if (TrimBlanks(row.language).toLower() == wanted)
            return TrimBlanks(row.extension);
    }
    return QString();
}

// The map is built on the first call, so code that runs early in the program can already use it.
ExtensionMap &lstSub()
{
    static ExtensionMap map;
    return map;
}

void AddLanguageFileTypes(const QString &extensions, const QString &language, bool reset)
{
    if (reset) {
        OpenFilter = OpenFilterBase;
        MostFilesPatterns = MostFilesPatternsBase;
        return;
    }
    if (TrimBlanks(extensions).isEmpty())
        return;
    // Two blanks in a row yield an empty item, which add refuses, so uneven spacing does no harm.
    const QStringList items = extensions.split(QLatin1Char(' '));
    QString patterns;
    for (int i = 0; i < items.size(); ++i) {
        QString item = items.at(i);
        // "|" separates the parts of a filter, so one inside an extension would shift all the
        // pairs after it.
        item.remove(QLatin1Char('|'));
        item = TrimBlanks(item);
        if (!lstSub().add(item, language))
            continue; // already mapped to the language that came first
        // "*" stays in the map but gives no pattern, as "*.*" would make the language's filter
        // match all files.
        if (item.isEmpty() || item == QLatin1String("*"))
            continue;
        MostFilesPatterns += QStringLiteral(";*.") + item;
        patterns += QStringLiteral("*.") + item;
        if (i < items.size() - 1)
            patterns += QLatin1Char(';');
    }
    // A pair without patterns would put two "|" in a row into the filter.
    if (patterns.isEmpty())
        return;
    // For "c h" and the language C this appends "|C Source Files|*.c;*.h".
    OpenFilter += QLatin1Char('|') + language + QStringLiteral(" Source Files|") + patterns;
}

QString GetExtLanguage(const QString &ext)
{
    return lstSub().languageOf(ext);
}

QString GetLanguageExt(const QString &language)
{
    return lstSub().extensionOf(language);
}

void BuildFileFilter()
{
    // Each pair ends in "|", so the last one is cut off at the end. With an empty map "Text
    // Document|*.txt" remains.
    QString filter = QStringLiteral("Text Document|*.txt|");
    for (const ExtensionRow &row : lstSub().rows()) {
        filter += row.extension + QStringLiteral(" - ") + row.language + QStringLiteral(" Source File|*.")
            + row.extension + QLatin1Char('|');
    }
    filter = TrimBlanks(filter);
    filter.chop(1);
    SaveFilter = filter;
}

QList<NewMenuEntry> FillNewButtonMenu()
{
    QList<NewMenuEntry> entries;
    entries.append({QStringLiteral("Text Document"), QStringLiteral("TXT")});
    entries.append({QStringLiteral("-"), QStringLiteral("-")});
    // The tag is the bare extension, so the chosen entry can be traced to its row without parsing
    // the caption.
    for (const ExtensionRow &row : lstSub().rows())
        entries.append({row.extension + QStringLiteral(" - ") + row.language + QStringLiteral(" Source Document"),
                        row.extension});
    return entries;
}

} // namespace pellor::languages

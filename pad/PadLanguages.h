#pragma once
// The pad's languages: every definition file of a language folder registered
// with the editor's language registry, a Language menu item per language and
// the file extensions it names in the pad's extension table and filters.
// Built once at start; a definition changed later counts at the next start.
//
// The pad keeps its own extension rules, apart from the main program's: an
// extension is taken as written (letters kept), "|" is removed from it, the
// first language that names an exact spelling keeps it, and GetFileLang
// matches without regard to case, the earliest row winning.

#include <QList>
#include <QString>
#include <QStringList>

namespace pellor::pad {

// Start values of the two dialog filters.
QString BaseOpenFilter();
QString BaseAllFilesFilter();

struct PadLanguages
{
    struct ExtensionRow
    {
        QString extension; // exactly as written in the file, "|" removed
        QString language;
    };

    // Item 0 is the hidden template (empty caption); then per language an
    // optional "-" separator and its item.
    QStringList menu{QString()};
    QList<ExtensionRow> extensions;
    QString openFilter = BaseOpenFilter();
    QString allFilesFilter = BaseAllFilesFilter();

    // Reads every "*.qvl2" file (any letter case) of the folder in name order
    // without regard to case; unregisters every language first.
    void LoadLanguages(const QString &folder);
    // False when the file cannot be read; nothing is defined then.
    bool LoadLanguageFile(const QString &path);
    // True when an item was added, false when one of that name exists.
    bool AddLanguageMenu(const QString &name, bool breakBefore);
    // Extensions: LF-separated, as the definition's blanks became.
    void AddLanguageFileTypes(const QString &extensions, const QString &name);
    // The language of an extension (without the dot), "" when none.
    QString GetFileLang(const QString &fileExt) const;
};

// The file names of a folder the loader takes, in the order it loads them.
QStringList LanguageFileNames(const QString &folder);

} // namespace pellor::pad

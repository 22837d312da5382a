#pragma once
// The extension map (`lstSub`): which language colours a file of a given
// extension. One row per extension, in the order the languages loaded; an
// extension already present (in any letter case) stays with the language that
// entered it first. Filled only while the language definitions load.
//
// The free functions work on the program-wide map and filters
// (ProgramFilters.h), as the frame and the documents call them.

#include <QList>
#include <QString>

namespace pellor::languages {

struct ExtensionRow
{
    QString extension;
    QString language;
};

class ExtensionMap
{
public:
    void clear() { m_rows.clear(); }
    int count() const { return int(m_rows.size()); }
    const QList<ExtensionRow> &rows() const { return m_rows; }
    // False (nothing added) when the key is empty or already present.
    bool add(const QString &extension, const QString &language);
    bool contains(const QString &extension) const;

    // The language of the first row whose extension equals ext (both trimmed,
    // letter case ignored), trimmed; "" when none.
    QString languageOf(const QString &ext) const;
    // The extension of the first row of that language, trimmed; "" when none.
    QString extensionOf(const QString &language) const;

private:
    QList<ExtensionRow> m_rows;
};

// The program-wide map.
ExtensionMap &lstSub();

struct NewMenuEntry
{
    QString caption;
    QString tag;
};

// Reset on: OpenFilter and MostFilesPatterns back to their base copies (the
// map is not touched). Otherwise enters each blank-separated extension of the
// list in the map and in both filters; a language none of whose extensions
// was entered adds no pair to OpenFilter.
void AddLanguageFileTypes(const QString &extensions, const QString &language, bool reset);
QString GetExtLanguage(const QString &ext);
QString GetLanguageExt(const QString &language);
// Rebuilds SaveFilter from the map.
void BuildFileFilter();
// The New button's drop-down entries: "Text Document" (TXT), "-", then one
// per map row.
QList<NewMenuEntry> FillNewButtonMenu();

} // namespace pellor::languages

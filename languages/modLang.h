#pragma once
// Loading the language definitions of the language folder: each "*.qvl2" is
// read, registered with the code editor's language registry, given a Language
// menu item and entered in the extension map and the file filters.
//
// The Language menu is kept here as data (LanguageMenu()); the frame builds
// its menu items from it after LoadLanguages and listens to
// LanguageEvents::languagesLoaded to refresh what depends on the languages
// (work desk, lookup toolbox, the New button's menu from FillNewButtonMenu).

#include "platform/langdef/LanguageDefinitionFile.h"

#include <QObject>
#include <QString>

#include <array>

namespace pellor::languages {

struct LanguageMenuItem
{
    QString caption; // "-" for a separator
    QString tag;     // the definition file's name, without its folder
};

// Item 0 "Normal Text", item 1 "-", then per loaded language an optional
// separator and its item, in load order.
QList<LanguageMenuItem> &LanguageMenu();

class LanguageEvents : public QObject
{
    Q_OBJECT
public:
    static LanguageEvents &instance();
signals:
    // LoadLanguages has finished (every step run).
    void languagesLoaded();
};

// Unregisters every language of the editor's registry.
void RemoveAllLanguages();
// Unregisters one language; a name that is not registered is passed over.
void RemoveLanguage(const QString &name);
// The whole reload, from the program's language folder.
void LoadLanguages();
// The same from a given folder (with or without a closing "/").
void LoadLanguages(const QString &folder);
// Reads one definition file and defines its language; false when the file
// cannot be opened.
bool LoadLanguageFile(const QString &path);
// Registers a language, adds its menu items and maps its extensions. The
// property values are in file order, entries separated by line feeds. An
// empty name defines nothing.
void DefineLanguage(const QString &name, bool caseSensitive, int style,
                    const std::array<QString, LanguagePropertyCount> &properties, const QString &extensions,
                    bool breakBefore, const QString &fileName);
bool AddLanguageMenu(const QString &caption, const QString &tag, bool breakBefore);
// A language item (not item 0, not a separator) with this caption, any case.
bool LanguageExists(const QString &name);
// The definition file of the item whose caption equals the language (any
// case), or "" when there is none; item 0 and separators are never matched.
QString LanguageFileOf(const QString &language);

} // namespace pellor::languages

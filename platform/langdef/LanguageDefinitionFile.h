#pragma once
// Language definition files ("*.qvl2"): one language per file, key=value lines.
//
// LanguageDefinitionFile holds what the language editor dialog shows and
// reads/writes it (LoadFromFile/SaveToFile). ReadLanguageRegistration is the
// loader's reading, ReadLanguageCommands the Run menu's. All readers share
// the line rules of DefinitionText.h: a line ends at CR or CR LF, a lone LF
// stays inside the line, "//" lines and blank lines are skipped, keys are
// matched without regard to case, and a repeated key replaces the earlier
// value except "Command", of which every line counts.

#include "platform/editor/LanguageRegistry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace pellor::languages {

// The 13 word-list properties, in file order.
enum LanguagePropertyIndex {
    PropKeywords = 0,
    PropOperators,
    PropEscapeCharacter,
    PropMultiLineComments1,
    PropMultiLineComments2,
    PropScopeKeywords1,
    PropScopeKeywords2,
    PropSingleLineComments,
    PropStringDelimiter,
    PropTagAttributeNames,
    PropTagElementNames,
    PropTagEntities,
    PropTerminationCharacter,
};
inline constexpr int LanguagePropertyCount = 13;

struct LanguagePropertySlot
{
    QString name;
    QString description;
};

// Slots 0 to 12 hold the properties in file order; slot 13 stays empty here
// (the pad puts its "File Extensions" property there).
extern std::array<LanguagePropertySlot, 14> LanguageProperties;
void InitLanguageProperties();
// The name of property i (0..12), independent of the table's state.
QString LanguagePropertyName(int index);

struct LanguageCommand
{
    QString menuName;
    QString lines; // command lines separated by CR LF
};

class LanguageDefinitionFile
{
public:
    QString name;
    QString author;
    QString description;
    int caseValue = 0;   // check box: 0 clear, 1 set
    int breakValue = 0;  // check box: 0 clear, 1 set
    int style = 0;       // 0 procedural, 1 SGML
    QString extensions;  // blank-separated, without points
    std::array<QString, LanguagePropertyCount> properties;
    QList<LanguageCommand> commands;

    // Writes the definition. Runs of blanks in the property values are
    // reduced to one (and kept reduced here). False, with the reason in
    // `error`, when the file cannot be written; an existing file is then
    // left as it was.
    bool SaveToFile(const QString &filename, QString *error = nullptr);
    // Clears the commands and property values, then fills from the file.
    // Keys the file lacks leave their member unchanged. False when the file
    // cannot be opened; nothing changes then.
    bool LoadFromFile(const QString &filename);

    // The whole file text as SaveToFile writes it (dateTimeText for line 3).
    QString ToText(const QString &dateTimeText);
};

// What the loader takes from a definition file.
struct LanguageRegistration
{
    QString name;
    bool caseSensitive = false;
    int style = 0;
    QString extensions;       // as written, blanks kept
    bool breakBefore = false; // a separator before the Language menu item
    // Property values with every blank turned into a line feed, so each
    // blank separates two entries; "&spc;" inside an entry becomes a blank.
    std::array<QString, LanguagePropertyCount> lists;
};

bool ReadLanguageRegistration(const QString &path, LanguageRegistration &out);
// The editor's language object of a definition: the property lists (file
// order, entries separated by line feeds) put in the editor's list order.
platform::CodeLanguage MakeCodeLanguage(bool caseSensitive, int style,
                                        const std::array<QString, LanguagePropertyCount> &properties);
LanguageRegistration ParseLanguageRegistration(const QStringList &lines);
// The list of the editor's language object that property i (0..12) fills.
platform::CodeLanguageList CodeListOfProperty(int index);

// The "Command" lines of a definition, in file order. False when the file
// cannot be opened.
bool ReadLanguageCommands(const QString &path, QList<LanguageCommand> &out);

// The number at the start of a text (0 when there is none).
double LeadingNumber(const QString &text);

} // namespace pellor::languages

#pragma once
// The pad's settings: text values under its own root in the per-user hive,
// never under the main program's, and two values in its per-program store.
//
// Failure style: a read gives its default when the value is missing or not
// text; LoadEditorSettings stops at the first value it cannot convert (what
// came before stays applied); writes never report.

#include <QString>
#include <QVariant>

namespace pellor::platform {
class CodeEditor;
class RegistryStore;
}

namespace pellor::pad {

// The pad's identity.
inline const QString PadTitle = QStringLiteral("Zindle Pad 1.1");
inline constexpr int PadVersionMajor = 1;
inline constexpr int PadVersionMinor = 1;
inline constexpr int PadVersionRevision = 0;
// Registry root of every pad setting (HKEY_CURRENT_USER).
inline const QString PadRootKey = QStringLiteral("Software\\Corvane\\Zindle 1.1");
// Name of the pad's per-program store.
inline const QString PadProgramName = QStringLiteral("zindle");

// The text of PadRootKey + key, name (cut at its first NUL), or def.
QVariant GetRegString(const QString &key, const QString &name, const QVariant &def);
void SaveRegString(const QString &key, const QString &name, const QString &text);
// PadRootKey + "\Interface\" + section + "\".
QVariant GetInterfaceSetting(const QString &section, const QString &name, const QVariant &def);

// "True"/"False" in any case, or a number (non-zero is true); nullopt-like
// false *ok for anything else.
bool TextToBool(const QVariant &value, bool *ok);
int TextToInt(const QVariant &value, bool *ok);
double TextToDouble(const QVariant &value, bool *ok);

// The 31 colours, 12 font styles and the options of the editor control.
// False when loading stopped at a value that cannot be converted.
bool LoadEditorSettings(platform::CodeEditor *editor);
void SaveEditorSettings(const platform::CodeEditor *editor);

// The per-program store: section "View" key "Con", section "Splitter" key "Top".
platform::RegistryStore &ProgramStore();
QString GetSetting(const QString &section, const QString &key, const QString &def);
void SaveSetting(const QString &section, const QString &key, const QString &value);

} // namespace pellor::pad

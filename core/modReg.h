#pragma once
// The settings store: every setting is a text value under SettingsRootKey in the
// per-user hive. Readers pass a default of the kind they want back and convert
// the result themselves (VarToBool, VarToInt); a value that is missing, empty or
// not text yields that default, and defaults are never written back.
// Failures stay silent: a read gives the default, a write leaves the old value.

#include "platform/registry/RegistryStore.h"

#include <QRect>
#include <QString>
#include <QVariant>

// Registry path of every setting under HKEY_CURRENT_USER; Main sets it before
// the first access ("Software\Corvane\Pellor").
extern QString SettingsRootKey;

// The stored text of root\key\name, cut at its first NUL, or def unchanged.
QVariant GetRegString(pellor::platform::Hive root, const QString &key, const QString &name, const QVariant &def);
// Stores text as a text value (no terminating NUL); an empty text is stored empty.
void SaveRegString(pellor::platform::Hive root, const QString &key, const QString &name, const QString &text);

// The section store: SettingsRootKey + "\Interface\" + section + "\".
QVariant GetInterfaceSetting(const QString &section, const QString &name, const QVariant &def);
// A section setting as a boolean or a number; fallback when it is missing or
// its text does not convert.
bool GetInterfaceBool(const QString &section, const QString &name, bool fallback);
int GetInterfaceInt(const QString &section, const QString &name, int fallback);
// Booleans are stored as "True"/"False", numbers as decimal text.
void SaveInterfaceSetting(const QString &section, const QString &name, const QVariant &value);

// The text form a setting value is stored in ("True"/"False", decimal, text).
QString SettingText(const QVariant &value);

// Conversions the readers use, with the program's own rules: "True"/"False" in
// any case, numbers as numbers (non-zero is True, True is -1, halves round to
// even). Text that is neither fails (*ok = false) and the result is then 0/False.
bool VarToBool(const QVariant &value, bool *ok = nullptr);
int VarToInt(const QVariant &value, bool *ok = nullptr);
double VarToDouble(const QVariant &value, bool *ok = nullptr);

// The frame window's settings ("\Window\") as plain data; the frame applies them.
struct WindowSettings
{
    int windowState = 2;  // 0 normal, 2 maximised (minimised is never restored)
    int left = 1980, top = 1980, width = 10080, height = 5640;  // twips
    bool statusBar = true;
    int tabs = 360;  // height of the window-tab strip in twips; 0 = window tabs off
    bool indent = false;             // "Allow &Language Indentation" checked
    bool windowTabsChecked = true;   // "&Window Tabs" checked
};

// The highest window-tab strip the frame keeps, in twips (100 pixels).
inline constexpr int MaxTabStripTwips = 1500;

// Reads the frame settings; each value that is missing, unreadable or out of
// its range (a negative size, a strip higher than MaxTabStripTwips) falls back
// to its default (indent to currentIndentCheck). The bounds are read only for
// the normal state; FitWindowBounds puts them on the screen.
WindowSettings LoadWindowSettings(bool currentIndentCheck);

// Stored window bounds (pixels) made to fit the screen's available area: no
// larger than it, and moved in from any side they cross.
QRect FitWindowBounds(const QRect &bounds, const QRect &available);
// Writes the frame settings; the bounds only in the normal state, so bounds of
// an earlier normal exit survive a maximised one.
void SaveWindowSettings(const WindowSettings &settings);

// The two view settings ("\Settings\" "whitespace", "hlline"), default False.
bool LoadWhitespaceSetting();
bool LoadHighlightLineSetting();
void SaveWhitespaceSetting(bool checked);

// "\Info": Path = program folder, Lastrun = today (short date), LastErr.
void SaveRunInfo(int lastError);

// The first-run marker in the per-program store (not under SettingsRootKey),
// section "Info", key "Times"; "0" when it was never written.
QString ReadFirstRunMarker();
void WriteFirstRunMarker(const QString &value);

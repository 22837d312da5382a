#pragma once
// The stored look and behaviour of the program's text editors: 31 colours,
// 12 font styles and 13 options under SettingsRootKey "\Editor\...",
// applied to an editor when it is created and stored from the editor that
// holds the current options (the hidden default document window's).
//
// Failure style: stop at the first value that cannot be converted; what was
// applied or stored before stays. Nothing is reported (the callers ignore it).

#include <functional>

namespace pellor::platform {
class CodeEditor;
}

// The editor that holds the current options (the editor of the hidden
// default document window). The documents set it; while it is unset, or
// returns null, an editor's own current values serve as the defaults of the
// "current" options.
extern std::function<pellor::platform::CodeEditor *()> CurrentOptionsEditor;

// Applies the stored set; false when it stopped at a value it could not convert.
bool LoadEditorSettings(pellor::platform::CodeEditor *editor);
// Stores the set of `editor` (the one that holds the current options);
// false when it is null.
bool SaveEditorSettings(const pellor::platform::CodeEditor *editor);
// Removes the second bindings of cut, paste and copy and every binding of
// line cut, undo, redo and line delete from the key map all editors share.
// False when a binding asked for was missing (the removal stops there).
bool RemoveDefaultHotKeys();

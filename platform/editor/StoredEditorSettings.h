#pragma once
// Names under which the editor's colours and font styles are stored, in the
// order the stored settings apply and write them. Every program that keeps
// editor settings (the main program, the pad) stores them under these names.

namespace pellor::platform {

struct StoredColor
{
    const char *name;
    int index; // the editor's colour index
};

inline constexpr StoredColor StoredColors[] = {
    {"comment", 14},   {"bookmark", 2},   {"bookmarkbk", 3}, {"commentbk", 15}, {"divider", 28},
    {"highlight", 30}, {"keyword", 8},    {"keywordbk", 9},  {"left", 1},       {"linenum", 26},
    {"linenumbk", 27}, {"number", 6},     {"numberbk", 7},   {"operator", 10},  {"operatorbk", 11},
    {"scope", 12},     {"scopebk", 13},   {"string", 16},    {"stringbk", 17},  {"tagattrib", 24},
    {"tagattribbk", 25}, {"tagele", 22},  {"tagelebk", 23},  {"tagent", 20},    {"tagentbk", 21},
    {"tagtxt", 18},    {"tagtxtbk", 19},  {"text", 4},       {"textbk", 5},     {"vdivider", 29},
    {"window", 0},
};

// The font style index stored under "k1" to "k12".
inline constexpr int StoredFontStyles[12] = {5, 2, 11, 1, 3, 4, 6, 10, 9, 8, 7, 0};

} // namespace pellor::platform

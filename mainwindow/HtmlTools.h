#pragma once
// The rules of the frame's HTML tools, without widgets: which design command
// each toolbar key and menu item runs, what a command status means for a
// button, the design view's context menu, and what the toolbar wraps around
// a code-view selection.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <span>

namespace pellor::mainwindow {

// The HTML toolbar's buttons, left to right, with the design command each runs.
struct HtmlButton
{
    const char *key;
    int command;
    const char *toolTip;
};
std::span<const HtmlButton> htmlButtons();
// The command of a button key; 0 for a key that is no HTML button.
int htmlButtonCommand(const QString &key);

// Commands of the Insert (InsertSub), Table (TableSub) and Design (D2DSub)
// items by index; 0 marks a separator.
extern const std::array<int, 2> InsertCommands;
extern const std::array<int, 12> TableCommands;
extern const std::array<int, 9> DesignCommands;
// The font size combo's entries.
extern const std::array<const char *, 7> FontSizes;
// The Format menu holds this many block-format items.
inline constexpr int kFormatItems = 16;

// A status answer as a button or item shows it: usable from 3 (enabled) up,
// pressed only when latched (7).
inline bool statusAvailable(int status) { return status >= 3; }
inline bool statusLatched(int status) { return status == 7; }

// The context menu the design view shows, and what its entries mean.
struct DesignContextMenu
{
    QStringList texts; // empty text: a separator line
    QList<int> states; // 0 normal, 2 greyed
    bool absolute = false;   // the absolute-position entry is in the menu
    bool isAbsolute = false; // the element is positioned already
    bool inTable = false;    // the table entries are in the menu
    int baseCount = 9;       // index of the last fixed entry
    int absoluteCount = 0;
    int tableCount = 0;
};
// Built from the command statuses `query` gives (the caret's element).
DesignContextMenu buildContextMenu(const std::function<int(int command)> &query);

// A command with its execution option; command 0 runs nothing.
struct DesignRun
{
    int command = 0;
    int option = 0;
    bool operator==(const DesignRun &) const = default;
};
// What choosing entry itemIndex of that menu runs.
DesignRun contextMenuRun(const DesignContextMenu &menu, int itemIndex);

// What a toolbar key puts around a code-view selection. Outdent instead
// takes the blockquote tags out of it.
struct CodeWrap
{
    QString opening;
    QString closing;
    bool outdent = false;
    bool known = false; // false: the key is no HTML button
};
// htmlColor is the chosen colour (ColorToHtml) for Color and BgColor.
CodeWrap codeViewWrap(const QString &key, const QString &selection, const QString &htmlColor = QString());
// The selection as the toolbar key leaves it.
QString wrapSelection(const CodeWrap &wrap, const QString &selection);

// A colour value 0x00BBGGRR as HTML writes it: "#RRGGBB".
QString ColorToHtml(qint64 colour);

} // namespace pellor::mainwindow

#pragma once
// The frame's strips as data: the six status-bar panels, the standard and
// browser toolbars, the cool bar's bands, and the rules of their clicks and of
// the window tab strip's click. The frame builds its widgets from these and
// calls the rules; nothing here knows a widget.

#include <QString>

#include <span>

namespace pellor::mainwindow {

// --- status bar stBar ---
struct StatusPanel
{
    const char *text;    // text at start
    const char *toolTip;
    const char *popup;   // control name of the frame menu a click pops up, "" for none
};
// Panels 1 to 6, by position.
std::span<const StatusPanel> statusPanels();
// The menu a click on panel (1-based) pops up; empty for none.
QString statusPanelPopup(int panel);

// --- standard toolbar tBar ---
struct ToolbarButton
{
    const char *key;     // the command name handed to the dispatcher; "" for a gap
    const char *label;
    const char *toolTip;
    const char *picture; // picture key in imgMain
    const char *tag;     // "w": needs an open document
    bool dropDown;
    bool isGap() const { return !*key; }
};
// The 31 buttons in order.
std::span<const ToolbarButton> standardToolbar();

struct ButtonMenuEntry
{
    const char *text;
    const char *key;
    const char *tag;
};
// The Open button's fixed drop-down entries.
std::span<const ButtonMenuEntry> openButtonMenu();
// The New button's entries as the form holds them before the languages load.
std::span<const ButtonMenuEntry> newButtonMenu();

// --- browser toolbar tNetbar ---
struct BrowserButton
{
    const char *key; // "" for a gap
    const char *toolTip;
};
std::span<const BrowserButton> browserToolbar();

// --- cool bar cbMain ---
struct CoolBand
{
    const char *child;   // control name of the band's child
    const char *tag;     // also the caption of its View > Toolbars item
    const char *caption;
    int minWidth, minHeight, width; // twips
    bool newRow;
    bool shownAtDesign;
};
// Bands 1 to 4.
std::span<const CoolBand> coolBands();

// What a click on a standard toolbar button does.
struct ToolbarClick
{
    // In the design view, undo and redo go straight to the design control.
    int designCommand = 0; // 0: not sent to the design control
    int designOption = 0;
    QString execText;      // otherwise the text handed to ExecM
};
ToolbarClick toolbarButtonClick(const QString &key, int viewMode);

// What a chosen drop-down entry does: a new untitled document of the tag's
// type, or its key through ExecM.
struct ButtonMenuClick
{
    QString newDocumentTag; // not empty: CreateNewDocument with this tag
    QString execText;       // otherwise: this text to ExecM
};
ButtonMenuClick buttonMenuClick(const QString &key, const QString &tag);

// --- window tab strip tbFiles ---
enum class TabClickAction { None, ShowBrowser, FocusSlot };
struct TabClick
{
    TabClickAction action = TabClickAction::None;
    int slot = -1;
};
// The tab strip's Click for the selected tab's key; clears the one-shot flags
// it acts on. Slots run from 0 to 100.
TabClick tabClick(const QString &key, bool &SkipTabClick, bool &WindowFlag);

} // namespace pellor::mainwindow

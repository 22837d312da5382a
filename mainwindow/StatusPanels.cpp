#include "mainwindow/StatusPanels.h"

#include <limits>

namespace pellor::mainwindow {

namespace {

constexpr StatusPanel kPanels[] = {
    {"Welcome to Pellor", "Shows Status", "window"},
    {"", "Shows Cursor Position", "mnuSearch"},
    {"Language", "Shows Current Language", "language"},
    {"CAPS", "", ""},
    {"INS", "", ""},
    {"NUM", "", ""},
};

constexpr ToolbarButton kToolbar[] = {
    {"new_document", "New", "New Document", "new", "", true},
    {"", "", "", "", "", false},
    {"open_document", "Open", "Open", "openfile", "", true},
    {"open_project_folder", "", "Open Project Folder", "open", "", false},
    {"", "", "", "", "", false},
    {"close_document", "Close", "Close Active Document", "close", "w", false},
    {"", "", "", "", "", false},
    {"save_document", "Save", "Save Document", "save", "w", false},
    {"save_all", "", "Save All Open Files", "", "w", false},
    {"print", "Print", "Print Document", "print", "w", false},
    {"", "", "", "", "", false},
    {"undo", "Undo", "Undo", "undo", "w", false},
    {"redo", "Redo", "Redo", "redo", "w", false},
    {"", "", "", "", "", false},
    {"cut", "Cut", "Cut", "cut", "w", false},
    {"copy", "Copy", "Copy", "copy", "w", false},
    {"paste", "Paste", "Paste", "paste", "w", false},
    {"Delete", "Clear", "Clear", "del", "w", false},
    {"", "", "", "", "", false},
    {"find", "Find", "Find", "find", "w", false},
    {"", "", "", "", "", false},
    {"compile/build/preview", "Run", "Compile, Build or Preview The File", "go", "w", false},
    {"show_file_in_browser", "Preview", "Show File In Browser", "prev", "w", false},
    {"", "", "", "", "", false},
    {"editor_options", "Options", "View Options", "prop", "", false},
    {"", "", "", "", "", false},
    {"show_workdesk", "", "Toggles Workdesk", "filev", "", false},
    {"lookup_toolbox", "Work", "Toggle Lookup Toolbox", "work", "", false},
    {"assistant_pane", "Files", "Toggles Assistant Pane", "", "", false},
    {"", "", "", "", "", false},
    {"general_help", "Help", "Show Help", "help", "", false},
};
static_assert(std::size(kToolbar) == 31);

constexpr ButtonMenuEntry kOpenMenu[] = {
    {"&Open Document", "open_document", ""},
    {"-", "br1", ""},
    {"Open From &FTP", "open_from_ftp", ""},
};

constexpr ButtonMenuEntry kNewMenu[] = {
    {"Text Document", "", "txt"},
    {"-", "", ""},
};

constexpr BrowserButton kBrowser[] = {
    {"Back", "Go Back"}, {"Forward", "Go Forward"}, {"", ""}, {"Stop", ""}, {"", ""}, {"Refresh", ""},
};

constexpr CoolBand kBands[] = {
    {"tBar", "Standard Toolbar", "", 3135, 330, 3135, false, true},
    {"tNetbar", "Browser Toolbar", "", 705, 330, 1875, true, true},
    {"cmbAddress", "Address Box", "Address ", 795, 315, 4680, false, true},
    {"tbMain", "HTML Toolbar", "", 3000, 330, 3135, true, false},
};

} // namespace

std::span<const StatusPanel> statusPanels() { return kPanels; }

QString statusPanelPopup(int panel)
{
    if (panel < 1 || panel > int(std::size(kPanels)))
        return QString();
    return QString::fromLatin1(kPanels[panel - 1].popup);
}

std::span<const ToolbarButton> standardToolbar() { return kToolbar; }
std::span<const ButtonMenuEntry> openButtonMenu() { return kOpenMenu; }
std::span<const ButtonMenuEntry> newButtonMenu() { return kNewMenu; }
std::span<const BrowserButton> browserToolbar() { return kBrowser; }
std::span<const CoolBand> coolBands() { return kBands; }

ToolbarClick toolbarButtonClick(const QString &key, int viewMode)
{
    ToolbarClick click;
    if (viewMode == 1 && key == QLatin1String("undo")) {
        click.designCommand = 5049;
        click.designOption = 2;
    } else if (viewMode == 1 && key == QLatin1String("redo")) {
        click.designCommand = 5033;
        click.designOption = 2;
    } else {
        click.execText = key.trimmed();
    }
    return click;
}

ButtonMenuClick buttonMenuClick(const QString &key, const QString &tag)
{
    ButtonMenuClick click;
    if (!tag.isEmpty())
        click.newDocumentTag = tag;
    else
        click.execText = key;
    return click;
}

TabClick tabClick(const QString &key, bool &SkipTabClick, bool &WindowFlag)
{
    TabClick click;
    if (SkipTabClick) {
        SkipTabClick = false;
        return click;
    }
    if (key == QLatin1String("Browser")) {
        click.action = TabClickAction::ShowBrowser;
        return click;
    }
    // "key12" is slot 12; a key that does not end in a 16-bit number names no slot.
    bool ok = false;
    const int slot = key.mid(3).trimmed().toInt(&ok);
    const bool valid = ok && slot >= std::numeric_limits<qint16>::min() && slot <= std::numeric_limits<qint16>::max();
    if (WindowFlag) {
        WindowFlag = false;
        return click;
    }
    if (valid && slot >= 0 && slot <= 100) {
        click.action = TabClickAction::FocusSlot;
        click.slot = slot;
    }
    return click;
}

} // namespace pellor::mainwindow

#pragma once
// The HTML editing control: a document shown as an editable page.
//
// Offers: loading a document from a file, reading its HTML back, editing
// commands by their published numbers (ExecCommand) and their status
// (QueryStatus, answered at once from a cache that the page's own events keep
// up to date), inserting HTML at the selection, a context menu whose entries
// the host sets while the control asks for it, and the control's events.
// The page's own scripts never run and nothing is fetched from the network:
// a design view may show a file that came from anywhere. After the first
// load the page never navigates (a refresh tag, a link) away from the
// document. The engine lives in the web-engine component, loaded the first
// time a control is made; without it no control can be made.
// Does not offer: undo of the table and position commands (they change the
// page outside the editing history), the control's own font dialog.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

namespace pellor::platform {

// Command numbers as the program's menus and bars use them.
namespace decmd {
enum : int {
    Bold = 5000, Copy = 5002, Cut = 5003, Delete = 5004, DeleteCells = 5005, DeleteCols = 5006,
    DeleteRows = 5007, FindText = 5008, Font = 5009, GetBackColor = 5010, GetBlockFmt = 5011,
    GetBlockFmtNames = 5012, GetFontName = 5013, GetFontSize = 5014, GetForeColor = 5015, Hyperlink = 5016,
    Image = 5017, Indent = 5018, InsertCell = 5019, InsertCol = 5020, InsertRow = 5021, InsertTable = 5022,
    Italic = 5023, JustifyCenter = 5024, JustifyLeft = 5025, JustifyRight = 5026, LockElement = 5027,
    MakeAbsolute = 5028, MergeCells = 5029, OrderList = 5030, Outdent = 5031, Paste = 5032, Redo = 5033,
    RemoveFormat = 5034, SelectAll = 5035, SendBackward = 5036, BringForward = 5037, SendBelowText = 5038,
    BringAboveText = 5039, SendToBack = 5040, BringToFront = 5041, SetBackColor = 5042, SetBlockFmt = 5043,
    SetFontName = 5044, SetFontSize = 5045, SetForeColor = 5046, SplitCell = 5047, Underline = 5048,
    Undo = 5049, Unlink = 5050, UnorderList = 5051,
};
} // namespace decmd

// Command status as QueryStatus answers it.
enum DesignStatus : int { StatusNotSupported = 0, StatusDisabled = 1, StatusEnabled = 3, StatusLatched = 7,
                          StatusMixed = 11 };

// Execution options, ExecCommand's second argument.
enum DesignOption : int { OptionDefault = 0, OptionPrompt = 1, OptionDontPrompt = 2 };

// The input of InsertTable; a new object holds the control's defaults.
struct InsertTableParam
{
    int NumRows = 2;
    int NumCols = 2;
    QString TableAttrs = QStringLiteral("border=1 cellPadding=1 cellSpacing=1 width=75%");
    QString CellAttrs;
    QString Caption;
};

// The HTML a table request inserts: the attribute texts go into the tags as
// typed, the caption as text.
inline QString tableHtml(const InsertTableParam &param)
{
    const auto withAttrs = [](const char *tag, const QString &attrs) {
        return attrs.trimmed().isEmpty() ? QStringLiteral("<%1>").arg(QLatin1String(tag))
                                         : QStringLiteral("<%1 %2>").arg(QLatin1String(tag), attrs.trimmed());
    };
    QString html = withAttrs("table", param.TableAttrs);
    if (!param.Caption.isEmpty())
        html += QStringLiteral("<caption>") + param.Caption.toHtmlEscaped() + QStringLiteral("</caption>");
    html += QStringLiteral("<tbody>");
    for (int r = 0; r < param.NumRows; ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < param.NumCols; ++c)
            html += withAttrs("td", param.CellAttrs) + QStringLiteral("&nbsp;</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</tbody></table>");
}

class DesignEdit
{
public:
    virtual ~DesignEdit() = default;

    // The control's widget; it belongs to the parent given at creation and
    // takes this object with it when it goes.
    virtual QWidget *widget() = 0;

    // Starts loading the document in the file; false (and no load) when the
    // file cannot be read. DocumentComplete follows once it is shown.
    virtual bool LoadDocument(const QString &path) = 0;
    // The loaded document's HTML as the page now holds it; empty before a load.
    virtual QString DocumentHTML() = 0;
    // The document's HTML as it stood when it finished loading, before any
    // edit could reach it; empty before DocumentComplete.
    virtual QString LoadedHTML() const = 0;
    // Whether the document was edited since it was loaded.
    virtual bool IsDirty() const = 0;

    // A command's status from the cache; StatusNotSupported for an unknown one.
    virtual int QueryStatus(int command) const = 0;
    // Runs a command. Queries (GetBlockFmt, GetFontName, GetFontSize,
    // GetBlockFmtNames, Get*Color) return their answer; InsertTable takes an
    // InsertTableParam; the colour commands a colour value 0x00BBGGRR;
    // SetBlockFmt a block-format name, SetFontName a family, SetFontSize 1-7.
    // Returns an invalid QVariant when the command is refused.
    virtual QVariant ExecCommand(int command, int option = OptionDefault, const QVariant &input = QVariant()) = 0;
    // Pastes HTML over the selection.
    virtual void PasteHTML(const QString &html) = 0;
    // "None", "Text" or "Control" (an element selected as a whole).
    virtual QString SelectionType() const = 0;

    // The entries of the context menu about to show (empty text: a line;
    // state 2: greyed); set while the control reports ShowContextMenu.
    virtual void SetContextMenu(const QStringList &texts, const QList<int> &states) = 0;
    virtual void SetShowBorders(bool on) = 0;
    virtual void SetShowDetails(bool on) = 0;
    virtual void SetFocus() = 0;

    struct Events
    {
        std::function<void()> documentComplete;
        std::function<void()> displayChanged;          // selection, content or status changed
        std::function<void(int x, int y)> showContextMenu;
        std::function<void(int itemIndex)> contextMenuAction;
        std::function<void()> mouseDown;
        std::function<void()> keyPress;
        std::function<void()> gotFocus;
        // The dialogs of OptionPrompt: a link address, a picture's file.
        // Unset, or returning an empty text, cancels the command.
        std::function<QString(const QString &current)> askHyperlink;
        std::function<QString()> askPicture;
    };
    // Events are reported between the host's own calls, never inside them.
    virtual void setEvents(Events events) = 0;
};

// Makes a control inside parent; nullptr when the web engine is missing.
DesignEdit *createDesignEdit(QWidget *parent);

// The name of the function the component exports; it takes the parent
// widget and returns a new DesignEdit.
inline constexpr const char *designEditFactorySymbol = "pellorCreateDesignEdit";

} // namespace pellor::platform

Q_DECLARE_METATYPE(pellor::platform::InsertTableParam)

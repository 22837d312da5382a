#include "mainwindow/HtmlTools.h"

#include "documents/DocumentRules.h"
#include "platform/webview/DesignEdit.h"

namespace pellor::mainwindow {

namespace dc = pellor::platform::decmd;

namespace {

constexpr HtmlButton kButtons[] = {
    {"Bold", dc::Bold, "Make Bold"},
    {"Italic", dc::Italic, "Make Italic"},
    {"Underline", dc::Underline, "Make Underline"},
    {"Numbered", dc::OrderList, "Make Numbered"},
    {"Bulleted", dc::UnorderList, "Make Bulleted"},
    {"Outdent", dc::Outdent, "Outdent"},
    {"Indent", dc::Indent, "Indent"},
    {"Left", dc::JustifyLeft, "Align To Left"},
    {"Center", dc::JustifyCenter, "Align To Center"},
    {"Right", dc::JustifyRight, "Align To Right"},
    {"Color", dc::SetForeColor, "Set Color"},
    {"BgColor", dc::SetBackColor, "Set Background Color"},
};

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

const std::array<int, 2> InsertCommands = {dc::Image, dc::Hyperlink};
const std::array<int, 12> TableCommands = {dc::InsertTable, 0, dc::InsertRow, dc::InsertCol, dc::InsertCell, 0,
                                           dc::DeleteRows, dc::DeleteCols, dc::DeleteCells, 0, dc::MergeCells,
                                           dc::SplitCell};
const std::array<int, 9> DesignCommands = {dc::MakeAbsolute, dc::BringToFront, dc::SendToBack, dc::BringForward,
                                           dc::SendBackward, dc::BringAboveText, dc::SendBelowText, 0,
                                           dc::LockElement};
const std::array<const char *, 7> FontSizes = {"1", "2", "3", "4", "5", "6", "7"};

std::span<const HtmlButton> htmlButtons() { return kButtons; }

int htmlButtonCommand(const QString &key)
{
    for (const HtmlButton &button : kButtons)
        if (key == QLatin1String(button.key))
            return button.command;
    return 0;
}

DesignContextMenu buildContextMenu(const std::function<int(int)> &query)
{
    DesignContextMenu menu;
    menu.absolute = query(dc::MakeAbsolute) > 2;
    menu.isAbsolute = query(dc::SendToBack) > 2;
    menu.inTable = query(dc::InsertRow) > 2;
    menu.absoluteCount = menu.absolute ? 2 : 0;
    menu.tableCount = menu.inTable ? 6 : 0;

    const auto add = [&menu](const QString &text, int state) {
        menu.texts << text;
        menu.states << state;
    };
    const auto fromStatus = [&](const char *text, int command) {
        add(QString::fromLatin1(text), query(command) < 3 ? 2 : 0);
    };
    fromStatus("Cut", dc::Cut);
    fromStatus("Copy", dc::Copy);
    fromStatus("Paste", dc::Paste);
    add(QString(), 0);
    fromStatus("Select All", dc::SelectAll);
    add(QString(), 0);
    fromStatus("Font...", dc::Font);
    add(QString(), 0);
    fromStatus("Insert Hyperlink", dc::Hyperlink);
    fromStatus("Remove Hyperlink", dc::Unlink);
    if (menu.absolute) {
        add(QString(), 0);
        add(menu.isAbsolute ? QStringLiteral("Remove Absolute") : QStringLiteral("Set Absolute Position"), 0);
    }
    if (menu.inTable) {
        for (const char *text : {"", "Insert Row", "Insert Column", "", "Delete Row", "Delete Column"})
            add(QString::fromLatin1(text), 0);
    }
    return menu;
}

DesignRun contextMenuRun(const DesignContextMenu &menu, int itemIndex)
{
    using namespace pellor::platform;
    switch (itemIndex) {
    case 0: return {dc::Cut, OptionDefault};
    case 1: return {dc::Copy, OptionDefault};
    case 2: return {dc::Paste, OptionDefault};
    case 4: return {dc::SelectAll, OptionDefault};
    case 6: return {dc::Font, OptionPrompt};
    case 8: return {dc::Hyperlink, OptionPrompt};
    case 9: return {dc::Unlink, OptionDontPrompt};
    default: break;
    }
    if (menu.absolute && itemIndex == menu.baseCount + 2)
        return {dc::MakeAbsolute, OptionDefault};
    if (menu.inTable) {
        const int a = menu.baseCount + menu.absoluteCount;
        if (itemIndex == a + 2)
            return {dc::InsertRow, OptionDefault};
        if (itemIndex == a + 3)
            return {dc::InsertCol, OptionDefault};
        if (itemIndex == a + 5)
            return {dc::DeleteRows, OptionDefault};
        if (itemIndex == a + 6)
            return {dc::DeleteCols, OptionDefault};
    }
    return {};
}

CodeWrap codeViewWrap(const QString &key, const QString &selection, const QString &htmlColor)
{
    const auto wrap = [](QString opening, QString closing) { return CodeWrap{opening, closing, false, true}; };
    const auto aligned = [&](const char *align) {
        return wrap(QStringLiteral("<p align=") + QuoteText(QString::fromLatin1(align)) + u'>', QStringLiteral("</p>"));
    };
    if (key == QLatin1String("Bold"))
        return wrap(QStringLiteral("<b>"), QStringLiteral("</b>"));
    if (key == QLatin1String("Italic"))
        return wrap(QStringLiteral("<i>"), QStringLiteral("</i>"));
    if (key == QLatin1String("Underline"))
        return wrap(QStringLiteral("<u>"), QStringLiteral("</u>"));
    if (key == QLatin1String("Numbered"))
        return wrap(QStringLiteral("<ol><li>") + kCrLf, kCrLf + QStringLiteral("</li></ol>"));
    if (key == QLatin1String("Bulleted"))
        return wrap(QStringLiteral("<ul>") + kCrLf + QStringLiteral("<li>"), QStringLiteral("</li>") + kCrLf + QStringLiteral("</ul>"));
    if (key == QLatin1String("Indent"))
        return wrap(QStringLiteral("<blockquote>") + kCrLf + QStringLiteral("<p>"),
                    QStringLiteral("</p>") + kCrLf + QStringLiteral("</blockquote>"));
    if (key == QLatin1String("Left"))
        return aligned("left");
    if (key == QLatin1String("Center"))
        return aligned("center");
    if (key == QLatin1String("Right"))
        return aligned("right");
    if (key == QLatin1String("Color") || key == QLatin1String("BgColor")) {
        const QString attribute = key == QLatin1String("Color") ? QStringLiteral("color=") : QStringLiteral("bgcolor=");
        // Plain words get a font tag; nothing, or text that holds a tag
        // already, gets the bare attribute for the user to place.
        if (!selection.trimmed().isEmpty() && !selection.contains(u'<'))
            return wrap(QStringLiteral("<font ") + attribute + QuoteText(htmlColor) + u'>', QStringLiteral("</font>"));
        return wrap(attribute + QuoteText(htmlColor), QString());
    }
    if (key == QLatin1String("Outdent"))
        return CodeWrap{QString(), QString(), true, true};
    return {};
}

QString wrapSelection(const CodeWrap &wrap, const QString &selection)
{
    if (wrap.outdent) {
        QString text = selection;
        return text.remove(QStringLiteral("<blockquote>")).remove(QStringLiteral("</blockquote>"));
    }
    return wrap.opening + selection + wrap.closing;
}

QString ColorToHtml(qint64 colour)
{
    QString t = QString::number(quint32(colour), 16).toUpper();
    if (t.size() < 6)
        t = QString(6 - t.size(), u'0') + t;
    // The value is blue, green, red from the high digits down; HTML wants
    // red first.
    return u'#' + t.right(2) + t.mid(2, 2) + t.left(2);
}

} // namespace pellor::mainwindow

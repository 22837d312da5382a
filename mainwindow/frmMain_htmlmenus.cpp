// The Format, Insert, Table and Design menus and the two designer toggles of
// the View menu: their states when a menu opens, and what the items run on
// the active document's design view.

#include "mainwindow/frmMain.h"

#include "documents/DocumentSlots.h"
#include "documents/HtmlDialogs.h"
#include "documents/frmDoc.h"
#include "mainwindow/HtmlTools.h"
#include "platform/webview/DesignEdit.h"

#include <QAction>

namespace dc = pellor::platform::decmd;
using pellor::mainwindow::DesignCommands;
using pellor::mainwindow::InsertCommands;
using pellor::mainwindow::TableCommands;
using pellor::platform::DesignEdit;
using pellor::platform::OptionDefault;
using pellor::platform::OptionDontPrompt;
using pellor::platform::OptionPrompt;

bool frmMain::htmlMenuAction(const QString &name, int index)
{
    // Items that run one command with one option.
    static const QHash<QString, QPair<int, int>> plain = {
        {QStringLiteral("mnuFont"), {dc::Font, OptionPrompt}},
        {QStringLiteral("mnuBold"), {dc::Bold, OptionDontPrompt}},
        {QStringLiteral("mnuItalic"), {dc::Italic, OptionDontPrompt}},
        {QStringLiteral("mnuUnderline"), {dc::Underline, OptionDontPrompt}},
        {QStringLiteral("mnuFR"), {dc::RemoveFormat, OptionDontPrompt}},
    };
    if (const auto item = plain.constFind(name); item != plain.cend()) {
        designRun(item->first, item->second);
        return true;
    }

    if (name == QLatin1String("Format")) {
        Format_Click();
        return true;
    }
    if (name == QLatin1String("FormatSub")) {
        FormatSub_Click(index);
        return true;
    }

    if (name == QLatin1String("Insert")) {
        for (int i = 0; i < int(InsertCommands.size()); ++i)
            EnableByCommandStatus(menuItem(QStringLiteral("InsertSub"), i), InsertCommands[size_t(i)]);
        // Custom HTML pastes over the selection: not over an element chosen
        // as a whole, and not where the selection cannot be read.
        const DesignEdit *design = activeDesign();
        const QString type = design ? design->SelectionType() : QString();
        if (QAction *custom = menuItem(QStringLiteral("InsertHTML")))
            custom->setEnabled(!type.isEmpty() && type != QLatin1String("Control"));
        return true;
    }
    if (name == QLatin1String("InsertSub")) {
        if (index >= 0 && index < int(InsertCommands.size()))
            designRun(InsertCommands[size_t(index)], OptionDefault); // the control asks for the picture or link
        return true;
    }
    if (name == QLatin1String("InsertHTML")) {
        pellor::documents::frmHTML dialog(activeDesign(), this);
        dialog.exec();
        return true;
    }

    if (name == QLatin1String("Table")) {
        for (int i = 0; i < int(TableCommands.size()); ++i)
            EnableByCommandStatus(menuItem(QStringLiteral("TableSub"), i), TableCommands[size_t(i)]);
        return true;
    }
    if (name == QLatin1String("TableSub")) {
        if (index == 0) {
            pellor::documents::frmTable dialog(activeDesign(), this);
            dialog.exec();
        } else if (index > 0 && index < int(TableCommands.size()) && TableCommands[size_t(index)] != 0) {
            designRun(TableCommands[size_t(index)], OptionDefault);
        }
        return true;
    }

    if (name == QLatin1String("D2D")) {
        for (int i = 0; i < int(DesignCommands.size()); ++i)
            EnableByCommandStatus(menuItem(QStringLiteral("D2DSub"), i), DesignCommands[size_t(i)]);
        if (QAction *lock = menuItem(QStringLiteral("D2DSub"), 8)) {
            lock->setCheckable(true);
            lock->setChecked(designQuery(dc::LockElement).value_or(0) == 7);
        }
        absoluteRefresh();
        return true;
    }
    if (name == QLatin1String("D2DSub")) {
        if (index >= 0 && index < int(DesignCommands.size()) && DesignCommands[size_t(index)] != 0)
            designRun(DesignCommands[size_t(index)], OptionDefault);
        absoluteRefresh();
        return true;
    }

    if (name == QLatin1String("mnuGrid")) {
        toggleDesigner(name, false);
        return true;
    }
    if (name == QLatin1String("mnuDetails")) {
        toggleDesigner(name, true);
        return true;
    }
    return false;
}

void frmMain::FormatSub_Click(int index)
{
    // The style combo can hold more names than the menu has items; those
    // have no item and choose nothing.
    const QAction *item = index >= 0 && index < pellor::mainwindow::kFormatItems ? formatItem(index) : nullptr;
    if (!item)
        return;
    if (designQuery(dc::SetBlockFmt).value_or(0) >= 3)
        designRun(dc::SetBlockFmt, OptionDontPrompt, item->text());
}

void frmMain::absoluteRefresh()
{
    QAction *item = menuItem(QStringLiteral("D2DSub"), 0);
    if (!item)
        return;
    const int s = designQuery(dc::MakeAbsolute).value_or(0);
    item->setText(s == 7 ? QStringLiteral("Remove Absolute") : QStringLiteral("Set Absolute"));
    item->setEnabled(s == 7 || s == 3);
}

void frmMain::toggleDesigner(const QString &itemName, bool details)
{
    QAction *item = menuItem(itemName);
    if (!item)
        return;
    const bool on = !item->isChecked();
    for (frmDoc *doc : AllDocuments()) {
        if (!IsDocumentForm(doc))
            continue;
        // A document without its design view yet takes the mark when it makes one.
        DesignEdit *design = designControlOf ? designControlOf(doc) : doc->designControl();
        if (!design)
            continue;
        details ? design->SetShowDetails(on) : design->SetShowBorders(on);
    }
    item->setChecked(on);
}

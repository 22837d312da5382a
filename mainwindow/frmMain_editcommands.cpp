// The frame's edit, search, view, window and help commands: the properties
// box, the code editor's editing and search commands, the output box and date
// stamp, the pane and bar toggles, white space, autosave, editor options, the
// arrangement of the child windows and the help pages.

#include "mainwindow/frmMain.h"
#include "automation/frmConsole.h"

#include "core/EditorSettings.h"
#include "core/modMain.h"
#include "core/modReg.h"
#include "core/modShell.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "documents/frmProperties.h"
#include "mainwindow/MenuTree.h"
#include "panes/frmOutput.h"
#include "platform/editor/CodeEditor.h"
#include "platform/panels/PanelContainer.h"
#include "platform/paths/AppPaths.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>

#include <cmath>

using pellor::platform::CodeEditor;

namespace {

constexpr int kWindowTabsTwips = 400;

CodeEditor *activeEditor()
{
    frmDoc *doc = ActiveDocument();
    return doc ? doc->rt : nullptr;
}

// Runs an editor operation on the active document; nothing without one.
pellor::mainwindow::CommandDispatcher::Body onEditor(std::function<void(CodeEditor &)> op)
{
    return [op = std::move(op)] {
        if (CodeEditor *editor = activeEditor())
            op(*editor);
        return QString();
    };
}

// The system's short date, "/", and its long time without a time zone (the
// stamp is meant to read like a clock, not to name where it was taken).
QString dateTimeStamp(const QDateTime &now, const QLocale &locale)
{
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return locale.toString(now.date(), QLocale::ShortFormat) + u'/' + locale.toString(now.time(), timeFormat.trimmed());
}

QList<QMdiSubWindow *> shownWindows(QMdiArea *area, bool minimised)
{
    QList<QMdiSubWindow *> windows;
    const auto all = area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *w : all)
        if (w->isVisible() && w->isMinimized() == minimised)
            windows << w;
    return windows;
}

// Height of the row of icons at the bottom, 0 when no window is minimised.
int iconRowsHeight(QMdiArea *area)
{
    int bottom = area->viewport()->height();
    for (QMdiSubWindow *w : shownWindows(area, true))
        bottom = std::min(bottom, w->y());
    return area->viewport()->height() - bottom;
}

// Horizontal tiling stacks the windows, each as wide as the area; with more
// than three they go into columns of stacked windows (floor(sqrt(n)) columns,
// the later columns taking one more when n does not divide). Vertical tiling
// is the same turned by a quarter: windows side by side, in rows.
void tile(QMdiArea *area, bool horizontal)
{
    const QList<QMdiSubWindow *> windows = shownWindows(area, false);
    const int n = int(windows.size());
    if (n == 0)
        return;
    QRect room = area->viewport()->rect();
    room.setHeight(std::max(1, room.height() - iconRowsHeight(area)));
    const int groups = std::max(1, int(std::floor(std::sqrt(double(n)))));
    const int base = n / groups, extra = n % groups;
    int next = 0;
    for (int g = 0; g < groups; ++g) {
        const int inGroup = base + (g >= groups - extra ? 1 : 0);
        for (int i = 0; i < inGroup; ++i) {
            QMdiSubWindow *w = windows[next++];
            if (w->isMaximized())
                w->showNormal();
            QRect r;
            if (horizontal) {
                const int x0 = room.width() * g / groups, x1 = room.width() * (g + 1) / groups;
                const int y0 = room.height() * i / inGroup, y1 = room.height() * (i + 1) / inGroup;
                r = QRect(x0, y0, x1 - x0, y1 - y0);
            } else {
                const int y0 = room.height() * g / groups, y1 = room.height() * (g + 1) / groups;
                const int x0 = room.width() * i / inGroup, x1 = room.width() * (i + 1) / inGroup;
                r = QRect(x0, y0, x1 - x0, y1 - y0);
            }
            w->setGeometry(r);
        }
    }
}

// Cascades the windows from the top-left corner, each one title bar lower and
// to the right of the last, all of one size: two thirds of the room, at least
// the window's own minimum. Windows that were only ever maximised have no
// normal size of their own, so the toolkit's cascade shrank them to a title bar.
void cascade(QMdiArea *area)
{
    const QList<QMdiSubWindow *> windows = shownWindows(area, false);
    QRect room = area->viewport()->rect();
    room.setHeight(std::max(1, room.height() - iconRowsHeight(area)));
    const QSize size(room.width() * 2 / 3, room.height() * 2 / 3);
    int step = 0;
    for (QMdiSubWindow *w : windows) {
        if (w->isMaximized())
            w->showNormal();
        const int titleBar = std::max(w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w), 16);
        const QSize own = size.expandedTo(w->minimumSizeHint());
        QPoint at(step * titleBar, step * titleBar);
        if (at.y() + own.height() > room.height() || at.x() + own.width() > room.width()) {
            step = 0; // start again at the corner rather than run off the room
            at = QPoint(0, 0);
        }
        w->setGeometry(QRect(at, own));
        w->raise();
        ++step;
    }
    if (QMdiSubWindow *active = area->activeSubWindow())
        active->raise();
}

// Lines the minimised windows up along the bottom edge, left to right, a
// new row above the last one when a row is full.
void arrangeIcons(QMdiArea *area)
{
    const int width = area->viewport()->width();
    int x = 0, bottom = area->viewport()->height(), rowHeight = 0;
    for (QMdiSubWindow *w : shownWindows(area, true)) {
        const QSize size = w->size();
        if (x > 0 && x + size.width() > width) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        w->move(x, bottom - size.height());
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}

} // namespace

void frmMain::registerEditCommands()
{
    auto &d = dispatcher;

    d.setBody(QStringLiteral("Active_Document_Properties"), [this] {
        pellor::documents::DocumentPropertiesInput in;
        QMdiSubWindow *child = mdiArea->activeSubWindow() ? mdiArea->activeSubWindow() : mdiArea->currentSubWindow();
        if (child)
            in.caption = child->widget() ? child->widget()->windowTitle() : child->windowTitle();
        if (frmDoc *doc = ActiveDocument()) {
            in.hasDocument = true;
            in.lineCount = doc->rt->LineCount();
            in.text = doc->rt->Text();
            in.language = doc->rt->language();
            in.changed = doc->Changed;
            in.ftp = doc->Ftp;
            in.ftpAccount = doc->FTPAccount;
            in.ftpFileName = doc->FTPFileName;
        }
        frmProperties box(this);
        for (const auto &[name, value] : pellor::documents::DocumentPropertyRows(in))
            box.addRow(name, value);
        box.exec();
        return QString();
    });

    d.setBody(QStringLiteral("undofile"), onEditor([](CodeEditor &e) { e.undo(); }));
    d.setBody(QStringLiteral("redofile"), onEditor([](CodeEditor &e) { e.redo(); }));
    d.setBody(QStringLiteral("cutfile"), onEditor([](CodeEditor &e) { e.Cut(); }));
    d.setBody(QStringLiteral("copyfile"), onEditor([](CodeEditor &e) { e.Copy(); }));
    d.setBody(QStringLiteral("pastefile"), onEditor([](CodeEditor &e) { e.paste(); }));
    // Deleting leaves the clipboard alone.
    d.setBody(QStringLiteral("deletefile"), onEditor([](CodeEditor &e) { e.SetSelText(QString()); }));
    d.setBody(QStringLiteral("Select_All"), onEditor([](CodeEditor &e) { e.ExecuteCmd(pellor::platform::CmdSelectAll); }));
    d.setBody(QStringLiteral("Select_Line"), onEditor([](CodeEditor &e) { e.ExecuteCmd(pellor::platform::CmdSelectLine); }));
    d.setBody(QStringLiteral("findfile"), onEditor([](CodeEditor &e) { e.ExecuteCmd(pellor::platform::CmdFind); }));
    d.setBody(QStringLiteral("Find_Next"), onEditor([](CodeEditor &e) { e.ExecuteCmd(pellor::platform::CmdFindNext); }));
    d.setBody(QStringLiteral("Find_Previous"),
              onEditor([](CodeEditor &e) { e.ExecuteCmd(pellor::platform::CmdFindPrevious); }));
    d.setBody(QStringLiteral("replacefile"), onEditor([](CodeEditor &e) { e.ExecuteCmd(pellor::platform::CmdReplace); }));
    // Without a line number the editor asks for one in its go-to dialog.
    d.setBody(QStringLiteral("Goto_Line"), onEditor([](CodeEditor &e) { e.ExecuteCmd(pellor::platform::CmdGoToLine); }));

    d.setBody(QStringLiteral("Clear_Output_Window"), [this] {
        if (!assistantPane)
            return QStringLiteral("The assistant pane is not loaded");
        assistantPane->clearOutput();
        return QString();
    });

    d.setBody(QStringLiteral("datetimefile"), [] {
        if (CodeEditor *editor = activeEditor())
            InsertIntoDocument(editor, dateTimeStamp(QDateTime::currentDateTime(), QLocale::system()));
        return QString();
    });

    // The View item's check says whether the pane shows; the frame keeps the
    // checks in step with the panels.
    auto togglePane = [this](const char *item, const char *key) {
        return [this, item, key] {
            const QAction *check = menuItem(QString::fromLatin1(item));
            if (!ttMain)
                return QString();
            if (check && check->isChecked())
                ttMain->HidePanel(QString::fromLatin1(key));
            else
                ttMain->ShowPanel(QString::fromLatin1(key));
            // The container reports the change before the dock has followed
            // it, so the checks are read again once it has.
            SetMenuChecks();
            return QString();
        };
    };
    d.setBody(QStringLiteral("Lookup_Toolbar"), togglePane("mnuLookup", "lookpanel"));
    d.setBody(QStringLiteral("Show_Workdesk"), togglePane("manager", "workpanel"));
    d.setBody(QStringLiteral("Assistor_Pane"), togglePane("mnuOutput", "outpanel"));

    d.setBody(QStringLiteral("Status_Bar"), [this] {
        QAction *item = menuItem(QStringLiteral("statusbar2"));
        if (!item)
            return QStringLiteral("The menu item \"&Status Bar\" is missing");
        item->setChecked(!item->isChecked());
        stBar->setVisible(item->isChecked());
        Form_Resize();
        return QString();
    });

    d.setBody(QStringLiteral("window_tabs"), [this] {
        QAction *item = menuItem(QStringLiteral("mnuWindowTabs"));
        if (!item)
            return QStringLiteral("The menu item \"&Window Tabs\" is missing");
        const bool wasChecked = item->isChecked();
        item->setChecked(!wasChecked);
        setTabStripTwips(wasChecked ? 0 : kWindowTabsTwips);
        // Tabs switched off at the last exit left the holder hidden; it
        // comes back for the windows that are open.
        if (!wasChecked && tbFiles->count() > 0)
            picFiles->show();
        ms_ControlSize();
        return QString();
    });

    d.setBody(QStringLiteral("White_Spaces"), [this] {
        QAction *item = menuItem(QStringLiteral("whitespace"));
        const bool show = !(item && item->isChecked());
        for (frmDoc *doc : AllDocuments())
            if (IsDocumentForm(doc))
                doc->rt->SetDisplayWhitespace(show);
        if (item)
            item->setChecked(show);
        if (frmDoc *defaults = DefaultDocumentWindow())
            defaults->rt->SetDisplayWhitespace(show);
        ShowWhiteSpaces = show; // what document windows opened later apply
        SaveWhitespaceSetting(show);
        return QString();
    });

    d.setBody(QStringLiteral("Enable_Autosave"), [this] {
        QAction *item = menuItem(QStringLiteral("mnuAutosave"));
        if (!item)
            return QStringLiteral("The menu item \"&Enable Autosave\" is missing");
        item->setChecked(!item->isChecked());
        SaveInterfaceSetting(QStringLiteral("Autosave"), QStringLiteral("Value"), item->isChecked());
        if (item->isChecked())
            timAutosave.start();
        else
            timAutosave.stop();
        return QString();
    });

    // The options go to the hidden default document's editor and from there
    // to the store; documents opened later load them, open ones keep theirs.
    d.setBody(QStringLiteral("Options"), [] {
        frmDoc *defaults = DefaultDocumentWindow();
        if (!defaults)
            return QString();
        defaults->rt->ExecuteCmd(pellor::platform::CmdProperties);
        SaveEditorSettings(defaults->rt);
        return QString();
    });

    // Every choice is stored as it is made; closing the dialog applies them.
    d.setBody(QStringLiteral("Console_Color"), [this] {
        frmConsole options(this);
        options.exec();
        assistantPane->UpdateColors();
        return QString();
    });

    d.setBody(QStringLiteral("Tile_Horrizontal"), [this] { tile(mdiArea, true); return QString(); });
    d.setBody(QStringLiteral("Tile_Vertical"), [this] { tile(mdiArea, false); return QString(); });
    d.setBody(QStringLiteral("Arrange_Icons"), [this] { arrangeIcons(mdiArea); return QString(); });
    d.setBody(QStringLiteral("Casade"), [this] { cascade(mdiArea); return QString(); });

    // The help page opens as the Help menu's "&Help Center (HTML)" opens it,
    // so a page that cannot be opened is reported the same way.
    d.setBody(QStringLiteral("General_Help"), [this] {
        ShowHelpDocument(pellor::mainwindow::helpPagePath(QStringLiteral("genhelp")));
        return QString();
    });

    d.setBody(QStringLiteral("Goto_Product_Website"), [this] {
        if (pellor::ShellOpen(pellor::ProductWebAddress, this) > 32)
            return QString();
        return QStringLiteral("Unable to open ") + pellor::ProductWebAddress;
    });

    d.setBody(QStringLiteral("Read_Product_License"), [this] {
        const QString licence = pellor::platform::AppPaths::docsFolder() + QStringLiteral("/License.htm");
        if (pellor::ShellOpen(licence, this) > 32)
            return QString();
        return QStringLiteral("Unable to open ") + licence;
    });

    d.setBody(QStringLiteral("showabout"), [this] {
        showabout();
        return QString();
    });
}

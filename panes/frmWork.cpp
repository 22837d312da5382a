/*
 * Builds and runs a docked pane with four tabs: a project tree with a filter, a file explorer, a
 * code library and a script editor. Tab selection goes through one routine that hides the views
 * built so far, then shows the chosen tab's, building them through an accessor if needed.
 * Positions are worked out in twips by a pure function and turned into pixels when the controls
 * are placed. The script commands share a changed flag and a current file name, which decide
 * whether a save question or a file dialog comes up. Work belonging to the frame goes out through
 * hooks that are tested at the moment of use, so they may be set after the pane is made.
 */
#include "panes/frmWork.h"

#include "Explorer Controls/FolderFileTree.h"
#include "core/EditorSettings.h"
#include "core/modMain.h"
#include "documents/DocumentSlots.h"
#include "languages/modLang.h"
#include "panes/FileExplorer.h"
#include "panes/PicturesOnFirstShow.h"
#include "platform/Twips.h"
#include "platform/editor/CodeEditor.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTreeView>

using pellor::explorer::FolderFileTree;
using pellor::platform::kTwipsPerPixel;
namespace prompt = pellor::platform;

namespace pellor::panes {

// Pure arithmetic, so it can be worked through without widgets. With L, T, W and H at 0, a 3000 by
// 6000 area, a 360 toolbar and a 375 filter row, the filter row starts at 420 and ends at 795. The
// project tree fills 795 to 5550, the explorer 50 to 5650, the library tree 410 to 5650 and the
// script area 50 to 5670. Sizes are not clamped here: a very small pane gives negative widths or
// heights, which place() turns into 0.
WorkDeskLayout layoutWorkDesk(const WorkDeskLayoutInput &in)
{
    const int SW = in.innerWidth;
    const int SH = in.innerHeight;
    const int L = in.L, T = in.T, W = in.W, H = in.H;
    WorkDeskLayout o;
    o.tabStrip = {L, T, SW - W, SH - H};
    o.projectBar = {L, T, SW - W, in.toolbarHeight};
    // A toolbar keeps the height of its buttons, whatever it is given.
    o.libraryBar = {L, T, SW - W, in.toolbarHeight};
    o.filterRow = {L + 50, o.projectBar.top + o.projectBar.height + 60, o.projectBar.width - 100, in.filterRowHeight};
    // The height of 0 is a filler: layoutContent takes the combo's left and width from here and
    // its height from the filter row.
    o.filterCombo = {in.comboLeft, 0, o.filterRow.width - in.comboLeft - 100, 0};
    const int belowFilter = o.filterRow.top + o.filterRow.height;
    // Subtracting belowFilter, which is also the tree's top, fixes the bottom at SH - 450: a
    // taller toolbar or filter row shortens the tree and does not push it over the tabs.
    o.projectTree = {L + 50, belowFilter, SW - 100 - W, SH - 450 - belowFilter};
    o.explorer = {L + 50, T + 50, SW - 100 - W, SH - 400 - H};
    // The library has no filter row, so its tree starts 50 below the toolbar. Giving up the
    // toolbar's height makes it end level with the explorer.
    o.libraryTree = {o.projectTree.left, T + o.projectBar.height + 50, o.projectTree.width,
                     o.explorer.height - o.projectBar.height};
    o.script = {L + 50, T + 50, o.libraryTree.width, o.libraryTree.height + 380};
    // These two rectangles are relative to the script area, hence the start at 0, 0. For a script
    // area 5620 high with 420 for the buttons, the editor is 5150 high and the buttons run from
    // 5170 to 5590, leaving 30 spare below.
    o.scriptEditor = {0, 0, o.script.width, o.script.height - in.scriptButtonsHeight - 50};
    o.scriptButtons = {o.scriptEditor.left, o.scriptEditor.top + o.scriptEditor.height + 20, o.scriptEditor.width,
                       in.scriptButtonsHeight};
    return o;
}

} // namespace pellor::panes

using namespace pellor::panes;

namespace {

// The first two are lower limits, which layoutContent raises when the label or the combo needs
// more room; the button row's height is used as it stands.
constexpr int kComboLeftTwips = 600;
constexpr int kFilterRowTwips = 375;
constexpr int kScriptButtonsTwips = 420;
const QString kScriptFilter = QStringLiteral("Script Files|*.vbs|All Files|*.*");

// Rounds to the nearest pixel. Integer division cuts towards zero, so half a pixel is added for
// positive values and taken off for negative ones, which keeps both sides symmetrical. At 15 twips
// to a pixel, 22 gives 1, 23 gives 2 and -23 gives -2.
int toPixels(int twips) { return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel; }

// The common part of the open and save requests; cmdSave_Click adds the overwrite question to its
// own copy.
prompt::FileDialogRequest scriptDialog(const QString &title)
{
    prompt::FileDialogRequest request;
    request.title = title;
    request.filter = kScriptFilter;
    request.filterIndex = 1;
    request.initialDir = pellor::platform::AppPaths::scriptsFolder();
    return request;
}

} // namespace

frmWork::frmWork(QWidget *parent) : pellor::DockedPane(parent)
{
    setObjectName(QStringLiteral("frmWork"));
    setWindowTitle(QStringLiteral("Workdesk"));
    // The controls must exist before the load, which selects a tab, fills the filter combo and
    // lays the pane out.
    buildControls();
    Form_Load();
    // Each load of the language definitions grows the open-dialog filter.
    connect(&pellor::languages::LanguageEvents::instance(), &pellor::languages::LanguageEvents::languagesLoaded, this,
            [this] { refreshAfterLanguages(); });
}

frmWork::~frmWork() = default;

FolderFileTree *frmWork::makeTree(const char *name, const QString &tip, std::function<void(const QString &file)> open)
{
    auto *tree = new FolderFileTree(this);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setLabelEdit(1);
    tree->setToolTipText(tip);
    connect(tree, &FolderFileTree::FileDblClick, this, std::move(open));
    // The handler is shared by the trees, so the lambda carries the tree that was clicked.
    connect(tree, &FolderFileTree::MouseUp, this,
            [this, tree](int button, int shift, double x, double y) { treeMouseUp(tree, button, shift, x, y); });
    return tree;
}

// The tree must be made before its bar, because each button's lambda keeps a copy of the pointer.
// An entry with an empty key stands for a separator.
QToolBar *frmWork::makeToolbar(const char *name, FolderFileTree *tree, const QList<QPair<QString, QString>> &buttons)
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(16, 16));
    const QHash<QString, QStyle::StandardPixmap> pictures = {
        {QStringLiteral("open_project_folder"), QStyle::SP_DirOpenIcon},
        {QStringLiteral("close_project_folder"), QStyle::SP_DirClosedIcon},
        {QStringLiteral("new"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("refresh"), QStyle::SP_BrowserReload},
        {QStringLiteral("Export_File_To_Library"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("Export_Selection_To_Library"), QStyle::SP_FileDialogContentsView},
    };
    for (const auto &[key, tip] : buttons) {
        if (key.isEmpty()) {
            bar->addSeparator(); // the empty gap between groups
            continue;
        }
        QAction *button = bar->addAction(tip);
        // Only the number of the picture is stored here and no icon is set; a key without an entry
        // in the table gets the plain file picture.
        button->setProperty("standardPicture", int(pictures.value(key, QStyle::SP_FileIcon)));
        button->setObjectName(key);
        button->setData(key);
        button->setToolTip(tip);
        // The key is copied under its own name because a lambda could not capture a structured
        // binding directly before C++20.
        connect(button, &QAction::triggered, this, [this, tree, key = key] { toolbarCommand(tree, key); });
    }
    // The library's bar sits on a tab that most sessions never open.
    PicturesOnFirstShow::install(bar);
    return bar;
}

void frmWork::buildControls()
{
    tbMain = new QTabBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setShape(QTabBar::RoundedSouth);
    tbMain->setExpanding(false);
    tbMain->setDrawBase(true);
    {
        const QSignalBlocker block(tbMain); // the load applies the first tab itself
        for (const char *caption : {"Project", "All Files", "Library", "Script"})
            tbMain->addTab(QString::fromLatin1(caption));
    }
    connect(tbMain, &QTabBar::currentChanged, this, [this] { tbMain_Click(); });

    fftMain = makeTree("fftMain", QStringLiteral("Double Click To Open. Right Click For Context Menu"),
                       [](const QString &File) { OpenDocumentFile(File); });

    tbProj = makeToolbar("tbProj", fftMain,
                         {{QStringLiteral("open_project_folder"), QStringLiteral("Open Project Folder")},
                          {QString(), QString()},
                          {QStringLiteral("close_project_folder"), QStringLiteral("Close Project Folder")},
                          {QStringLiteral("new"), QStringLiteral("Create Folder")},
                          {QString(), QString()},
                          {QStringLiteral("refresh"), QStringLiteral("Refresh")}});

    picProj = new QWidget(this);
    picProj->setObjectName(QStringLiteral("picProj"));
    lblView = new QLabel(QStringLiteral("View :"), picProj);
    lblView->setObjectName(QStringLiteral("lblView"));
    cmbMain = new QComboBox(picProj);
    cmbMain->setObjectName(QStringLiteral("cmbMain"));
    // The layout asks only the combo's height. Its size hint measures every
    // entry's text for a width the layout sets itself; the minimum hint with
    // a minimum length skips the measuring and has the same height.
    cmbMain->setMinimumContentsLength(1);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex. Code that sets
    // the index therefore has to call cmbMain_Click itself when the tree is to follow, as
    // Form_Load does.
    connect(cmbMain, &QComboBox::activated, this, [this] { cmbMain_Click(); });

    connect(fftMain, &FolderFileTree::MouseMove, this,
            [this] { fftMain->setToolTipText(QStringLiteral("Double Click A File To Open")); });
}

// The pointer is set before Form_Resize, so that the layout already finds the explorer and gives
// it a place. Later calls return the same object.
FileExplorer *frmWork::explorer()
{
    if (m_explorer)
        return m_explorer;
    m_explorer = new FileExplorer(this);
    m_explorer->setObjectName(QStringLiteral("fflMain"));
    m_explorer->setToolTip(QStringLiteral("Double Click To Open. Right Click For Context Menu"));
    m_explorer->fileContextMenu = [this](QWidget *view, const QString &path, double x, double y, int shift) {
        return fileContextMenu && fileContextMenu(view, path, x, y, shift);
    };
    m_explorer->hide(); // until its tab shows it
    Form_Resize();
    return m_explorer;
}

// The optional is filled before anything else because readLibrary and the layout work through
// m_library. The returned reference points into that optional, so resetting m_library would leave
// callers with a dangling one.
const frmWork::LibraryTab &frmWork::library()
{
    if (m_library)
        return *m_library;
    m_library = LibraryTab{};
    LibraryTab &tab = *m_library;
    auto *tree = makeTree("fftLib", QStringLiteral("Double Click To Insert"), [this](const QString &File) {
        if (insertFile)
            insertFile(File);
    });
    tab.fftLib = tree;
    tab.tbLib = makeToolbar("tbLib", tree,
                            {{QStringLiteral("Export_File_To_Library"), QStringLiteral("Export File To Library")},
                             {QStringLiteral("Export_Selection_To_Library"), QStringLiteral("Export Selection To Library")},
                             {QString(), QString()},
                             {QStringLiteral("new"), QStringLiteral("Create Folder")},
                             {QStringLiteral("refresh"), QString()}});
    tree->hide();
    tab.tbLib->hide();
    readLibrary();
    Form_Resize();
    return tab;
}

// Builds the editor and its buttons once. As in library(), m_script is filled first because
// applyScriptSettings and the layout read it, and the result refers to storage inside the
// optional.
const frmWork::ScriptTab &frmWork::script()
{
    if (m_script)
        return *m_script;
    m_script = ScriptTab{};
    ScriptTab &tab = *m_script;
    tab.picScript = new QWidget(this);
    tab.picScript->setObjectName(QStringLiteral("picScript"));
    tab.cmScript = new pellor::platform::CodeEditor(tab.picScript);
    tab.cmScript->setObjectName(QStringLiteral("cmScript"));
    tab.picScriptBt = new QWidget(tab.picScript);
    tab.picScriptBt->setObjectName(QStringLiteral("picScriptBt"));
    // The four buttons share a narrow pane's row rather than run off its edge.
    auto *row = new QHBoxLayout(tab.picScriptBt);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(toPixels(60));
    auto button = [&tab, row](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromLatin1(caption), tab.picScriptBt);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        // The maximum stops a button from growing past its caption in a wide pane, while the
        // Ignored policy lets it shrink below its size hint in a narrow one. The equal stretch
        // shares the row evenly.
        b->setMaximumWidth(b->sizeHint().width());
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->addWidget(b, 1);
        return b;
    };
    tab.cmdNew = button("cmdNew", "New");
    tab.cmdLoad = button("cmdLoad", "Load");
    tab.cmdSave = button("cmdSave", "Save");
    tab.cmdRun = button("cmdRun", "Run");
    row->setAlignment(Qt::AlignLeft);
    tab.picScriptBt->resize(tab.picScriptBt->width(), toPixels(kScriptButtonsTwips));

    applyScriptSettings();
    // Connected after the settings: applying them is no change of the script.
    connect(tab.cmScript, &pellor::platform::CodeEditor::Change, this, [this] { mChanged = true; });
    connect(tab.cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(tab.cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(tab.cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(tab.cmdRun, &QPushButton::clicked, this, [this] { cmdRun_Click(); });
    tab.picScript->hide();
    Form_Resize();
    return tab;
}

// Needs a built library tab: m_library is dereferenced without a test, so Form_Load checks it
// first and library() fills it beforehand.
void frmWork::readLibrary()
{
    // The library is the program's own folder: one removed by hand comes
    // back empty rather than greeting every start with a read error.
    const QString folder = pellor::platform::AppPaths::libraryFolder();
    QDir().mkpath(folder);
    m_library->fftLib->InitAll(folder, QStringLiteral("Library"), true, QString(), false);
}

// Needs a built script tab. The font size comes after the loaded settings, so the script editor
// stays at 8 whatever size they hold.
void frmWork::applyScriptSettings()
{
    LoadEditorSettings(m_script->cmScript); // a setting that cannot be applied leaves the editor's own
    m_script->cmScript->SetFontSize(8);
}

void frmWork::Form_Load()
{
    tbMain_Click();
    mChanged = false;
    if (m_library)
        readLibrary();
    FillPaneFilter(cmbMain);
    cmbMain->setCurrentIndex(0);
    // Setting the index does not emit activated, so the pattern is handed to the tree explicitly.
    cmbMain_Click();
    if (m_script)
        applyScriptSettings();
    Form_Resize();
    mCurFile.clear();
}

void frmWork::refreshLibrary()
{
    if (m_library)
        m_library->fftLib->Refresh();
}

// The chosen position is read before the refill and put back after it. With entry 3 chosen and a
// list grown from 5 to 7, entry 3 is set again and the tree is left as it is. If entry 6 was
// chosen and only 5 entries remain, the filter falls back to entry 0 and the new pattern is
// applied.
void frmWork::refreshAfterLanguages()
{
    refreshLibrary();
    // The entries keep their places as the list grows: the chosen one stays.
    const int chosen = cmbMain->currentIndex();
    FillPaneFilter(cmbMain);
    cmbMain->setCurrentIndex(chosen >= 0 && chosen < cmbMain->count() ? chosen : 0);
    if (chosen != cmbMain->currentIndex())
        cmbMain_Click();
}

void frmWork::RefreshAll() { fftMain->Refresh(); }

void frmWork::RefreshFilelist()
{
    FillPaneFilter(cmbMain);
    cmbMain->setCurrentIndex(0);
}

// A path of nothing but spaces counts as none: it is stored as an empty string and the tree is
// emptied.
void frmWork::setProjectPath(const QString &path)
{
    m_projectPath = path;
    if (path.trimmed().isEmpty()) {
        m_projectPath.clear();
        fftMain->clear();
        return;
    }
    fftMain->InitAll(path);
}

// The tab bar counts from 0 and the Tab values from 1, so the library at index 2 is TabLibrary, 3.
// With no current tab the index is -1 and the result 0, which matches no Tab value.
int frmWork::selectedTab() const { return tbMain->currentIndex() + 1; }

// Changing the index emits currentChanged, which brings tbMain_Click to switch the views.
// Selecting the tab that is already current emits nothing.
void frmWork::selectTab(int tab) { tbMain->setCurrentIndex(tab - 1); }

void frmWork::tbMain_Click()
{
    // The list is gathered from the members and not through explorer(), library() or script(),
    // since calling those would build every tab on the first click.
    QList<QWidget *> views = {fftMain, tbProj, picProj};
    if (m_explorer)
        views << m_explorer;
    if (m_library)
        views << m_library->fftLib << m_library->tbLib;
    if (m_script)
        views << m_script->picScript;
    for (QWidget *w : std::as_const(views))
        w->hide();
    switch (selectedTab()) {
    case TabProject:
        fftMain->show();
        tbProj->show();
        picProj->show();
        break;
    case TabAllFiles:
        explorer()->show();
        break;
    case TabLibrary:
        // The first call may build the tab, which comes back hidden, so show() is needed even for
        // new views; the second call just returns what is there.
        library().fftLib->show();
        library().tbLib->show();
        break;
    case TabScript:
        script().picScript->show();
        script().cmScript->setFocus();
        break;
    default:
        break;
    }
}

void frmWork::cmbMain_Click()
{
    if (cmbMain->currentIndex() < 0)
        return;
    const QString pattern = PaneFilterPattern(cmbMain);
    // With no project loaded only the pattern is kept, for the next folder:
    // a refresh would bring back the folder that was closed.
    if (fftMain->nodeCount() == 0)
        fftMain->InitAll(QString(), QString(), true, pattern);
    else
        fftMain->Refresh(pattern);
}

// Keys are compared without regard to case, but one passed on to the frame keeps its original
// spelling. "new" and "refresh" act on the tree bound to the bar, so the same two keys serve both
// toolbars.
void frmWork::toolbarCommand(FolderFileTree *tree, const QString &key)
{
    const QString lower = key.toLower();
    if (lower == QLatin1String("new"))
        tree->CreateFolder();
    else if (lower == QLatin1String("refresh"))
        tree->Refresh();
    else if (execM)
        execM(key);
}

// A click on empty space or on the root node does nothing, so neither brings up the menu. On other
// nodes any button selects the node first, which puts the selection on the file the menu is about;
// only button 2, the right one, goes on to the menu.
void frmWork::treeMouseUp(FolderFileTree *tree, int button, int shift, double x, double y)
{
    const QString key = tree->keyAt(x, y);
    if (key.isEmpty() || key == tree->rootKey())
        return;
    tree->selectKey(key);
    if (button != 2)
        return;
    // The tree is read again only when the hook reports that an action ran, since that may have
    // renamed or removed files. A menu closed without a choice leaves the tree alone.
    if (fileContextMenu && fileContextMenu(tree->TV(), key, x, y, shift))
        tree->Refresh();
}

// True means the caller may replace the text: nothing was changed, the user answered No, or the
// save succeeded.
bool frmWork::askSaveScript()
{
    if (!mChanged)
        return true;
    const int answer = prompt::MsgBox(QStringLiteral("Do you want to save changes to the current script?"),
                                      prompt::vbYesNoCancel | prompt::vbQuestion, QStringLiteral("Save"));
    if (answer == prompt::vbCancel)
        return false;
    // Yes goes on only once the script is written: a failed or cancelled
    // save must not let New or Load drop the text.
    if (answer == prompt::vbYes)
        return cmdSave_Click();
    return true;
}

void frmWork::cmdNew_Click()
{
    if (!askSaveScript())
        return;
    mChanged = false;
    mCurFile.clear();
    script().cmScript->SetText(QString());
    script().cmScript->setFocus();
}

void frmWork::cmdLoad_Click()
{
    if (!askSaveScript())
        return;
    const QStringList chosen = prompt::PromptService::instance().openFileNames(scriptDialog(QStringLiteral("Open")));
    // A cancelled dialog gives an empty list, for which value(0) returns an empty string where an
    // index access would be out of range.
    const QString name = chosen.value(0);
    if (name.isEmpty())
        return;
    if (QFileInfo::exists(name)) {
        QString error;
        pellor::platform::CodeEditor *editor = script().cmScript;
        editor->SetText(QString());
        if (!editor->OpenFile(name, &error)) {
            prompt::MsgBox(QStringLiteral("Unable to open file ") + name + QStringLiteral(". ") + error,
                           prompt::vbCritical);
        } else {
            // The editor now holds exactly the file.
            mChanged = false;
        }
    }
    mCurFile = name;
}

// An unchanged script counts as saved, without a dialog or a write. A script that has no file yet
// is asked for a name; cancelling returns false, and askSaveScript passes that on to stop New or
// Load.
bool frmWork::cmdSave_Click()
{
    if (!mChanged)
        return true;
    QString name = mCurFile;
    while (name.isEmpty()) {
        prompt::FileDialogRequest request = scriptDialog(QStringLiteral("Save As"));
        request.overwritePrompt = true;
        name = prompt::PromptService::instance().saveFileName(request);
        if (name.isEmpty())
            return false;
        // "backup" becomes "backup.vbs", while "notes.txt" keeps its own extension.
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".vbs"); // the dialog's default extension
    }
    QString error;
    if (!script().cmScript->SaveFile(name, true, &error)) {
        prompt::MsgBox(QStringLiteral("Unable to save the file. ") + error, prompt::vbCritical);
        return false;
    }
    // The flag and the name change only after a successful write, so a failed save leaves the
    // script marked as changed and tied to its former file.
    mChanged = false;
    mCurFile = name;
    return true;
}

// Runs the text as it stands in the editor, saved or not; without a hook the script tab is not
// even built.
void frmWork::cmdRun_Click()
{
    if (runScript)
        runScript(QStringLiteral("Workdesk Script"), script().cmScript->Text());
}

// Negative sizes from a cramped layout become 0, but positions are passed on unclamped.
void frmWork::place(QWidget *w, const TwipsRect &r)
{
    w->setGeometry(toPixels(r.left), toPixels(r.top), qMax(0, toPixels(r.width)), qMax(0, toPixels(r.height)));
}

// Gathers the measurements in twips, has layoutWorkDesk compute the rectangles, then places them.
// The area passed in is not used. Without a panelInsets hook the empty QRect gives 0 for all four
// allowances.
void frmWork::layoutContent(const QRect &)
{
    // The layout works from the panel's own figures, as its table gives them.
    const QRect insets = panelInsets ? panelInsets() : QRect();
    WorkDeskLayoutInput in;
    in.innerWidth = width() * kTwipsPerPixel;
    in.innerHeight = height() * kTwipsPerPixel;
    in.L = qint16(insets.x());
    in.T = qint16(insets.y());
    in.W = qint16(insets.width());
    in.H = qint16(insets.height());
    in.toolbarHeight = tbProj->sizeHint().height() * kTwipsPerPixel;
    in.filterRowHeight = qMax(kFilterRowTwips, cmbMain->minimumSizeHint().height() * kTwipsPerPixel);
    // The combo starts after the label, however wide the font makes it.
    in.comboLeft = qMax(kComboLeftTwips, 90 + (lblView->sizeHint().width() + 4) * kTwipsPerPixel);
    in.scriptButtonsHeight = kScriptButtonsTwips;
    const WorkDeskLayout o = layoutWorkDesk(in);

    place(tbProj, o.projectBar);
    place(picProj, o.filterRow);
    // The label and the combo take their height from picProj, so the row has to be placed before
    // them.
    lblView->setGeometry(toPixels(90), 0, toPixels(in.comboLeft - 90), picProj->height());
    cmbMain->setGeometry(toPixels(o.filterCombo.left), 0, qMax(0, toPixels(o.filterCombo.width)), picProj->height());
    place(fftMain, o.projectTree);
    placeBuiltTabs(o);

    // The tabs run along the strip's bottom edge, in the band the views
    // leave free (a tall style's tabs are cut rather than drawn over them).
    const int stripBottom = toPixels(o.tabStrip.top + o.tabStrip.height);
    int freeTop = toPixels(o.tabStrip.top);
    // All four rectangles count, even those of tabs not built yet, so the strip does not jump when
    // one is built. At 15 twips to a pixel, views ending at 5670 leave the band from 378 down to a
    // strip bottom of 400. Tabs 20 pixels high start at 380; tabs wanting 30 start at 378 and are
    // cut to 22.
    for (const TwipsRect &r : {o.projectTree, o.explorer, o.libraryTree, o.script})
        freeTop = qMax(freeTop, toPixels(r.top + r.height));
    const int tabTop = qMax(freeTop, stripBottom - tbMain->sizeHint().height());
    tbMain->setGeometry(toPixels(o.tabStrip.left), tabTop, qMax(0, toPixels(o.tabStrip.width)),
                        qMax(0, stripBottom - tabTop));
}

// Tests the members and avoids the accessors, which would build the tabs and ask for another
// layout from within this one. The editor and button rectangles are relative to picScript, their
// parent.
void frmWork::placeBuiltTabs(const WorkDeskLayout &o)
{
    if (m_explorer)
        place(m_explorer, o.explorer);
    if (m_library) {
        place(m_library->tbLib, o.libraryBar);
        place(m_library->fftLib, o.libraryTree);
    }
    if (m_script) {
        place(m_script->picScript, o.script);
        place(m_script->cmScript, o.scriptEditor);
        place(m_script->picScriptBt, o.scriptButtons);
    }
}

// The frame's life: load order under the splash, activation, resize, the
// close question, the unload order, the temp folder and dropped files.

#include "mainwindow/frmMain.h"
#include "automation/AssistantHost.h"
#include "automation/HostFrame.h"

#include "mainwindow/modPlugins.h"
#include "core/frmSplash.h"
#include "core/modMain.h"
#include "core/modReg.h"
#include "core/EditorSettings.h"
#include "core/ProgramIcon.h"
#include "core/modShellTypes.h"
#include "documents/DocumentSlots.h"
#include "languages/frmLookup.h"
#include "mainwindow/MenuTree.h"
#include "platform/Twips.h"
#include "panes/frmOutput.h"
#include "panes/frmWork.h"
#include "platform/dde/Dde.h"
#include "platform/panels/PanelContainer.h"
#include "platform/paths/AppPaths.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QComboBox>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

using pellor::platform::AppPaths;
using pellor::platform::PanelContainer;

bool SkipTabClick = false;

using pellor::platform::kTwipsPerPixel;

namespace {
frmMain *s_frame = nullptr;

QRect panelInsets(const PanelContainer *container, const QString &key)
{
    if (!container)
        return {};
    return QRect(container->PanelInsetLeft(key), container->PanelInsetTop(key),
                 container->PanelInsetWidth(key), container->PanelInsetHeight(key));
}
} // namespace

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    s_frame = this;
    pellor::documents::setDocumentHost(this);
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(pellor::ProgramTitle);
    // The frame and every document window carry the program's own icon
    // (a window without one of its own shows the application's).
    QApplication::setWindowIcon(pellor::ProgramWindowIcon());
    setWindowIcon(pellor::ProgramWindowIcon());
    setAcceptDrops(true);
    timAutosave.setInterval(10000);
    buildControls();
    wireDocuments();
    registerFileAndEditCommands();
    wireWelcomePage();
    wireRunCommands();
    wireRunMenu();
    wireLanguages();
    wirePlugins();
    wireBrowser();
}

frmMain::~frmMain()
{
    // The docks go with the frame's children, after this body: their hide
    // must not reach a frame that is half gone.
    if (ttMain)
        ttMain->disconnect(this);
    if (mdiArea)
        mdiArea->disconnect(this); // closing documents must not rebuild the Run menu
    if (s_frame == this)
        s_frame = nullptr;
    if (pellor::documents::documentHost() == this)
        pellor::documents::setDocumentHost(nullptr);
    pellor::automation::hostFrame() = {};
}

frmMain *frmMain::instance() { return s_frame; }

namespace {
// Calls back when the watched widget gets an event of one type, before the
// widget handles it.
class EventWatcher : public QObject
{
public:
    EventWatcher(QEvent::Type type, std::function<void()> onEvent, QObject *parent)
        : QObject(parent), m_type(type), m_onEvent(std::move(onEvent)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_type)
            m_onEvent();
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_onEvent;
};
} // namespace

void frmMain::buildControls()
{
    // Restored bounds until the stored window settings are applied.
    setGeometry(1335 / kTwipsPerPixel, 900 / kTwipsPerPixel, 9810 / kTwipsPerPixel, 6630 / kTwipsPerPixel);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    picFiles = new QWidget(central);
    picFiles->setObjectName(QStringLiteral("picFiles"));
    // The tab strip is placed by hand (ms_ControlSize) so that its width
    // follows the frame without holding the frame's minimum width up.
    tbFiles = new QTabBar(picFiles);
    tbFiles->setObjectName(QStringLiteral("tbFiles"));
    tbFiles->setDocumentMode(true);
    tbFiles->setExpanding(false);
    tbFiles->setUsesScrollButtons(true);
    tbFiles->setElideMode(Qt::ElideNone);
    // The band's width changes with the docked panes, not only with the frame.
    picFiles->installEventFilter(new EventWatcher(QEvent::Resize, [this] { ms_ControlSize(); }, picFiles));
    // The wheel moves the strip's current tab; its document follows, as on a click.
    tbFiles->installEventFilter(new EventWatcher(QEvent::Wheel, [this] {
        QTimer::singleShot(0, this, [this, before = tbFiles->currentIndex()] {
            if (tbFiles->currentIndex() != before)
                tbFiles_Click();
        });
    }, tbFiles));
    setTabStripTwips(360);
    column->addWidget(picFiles);
    mdiArea = new QMdiArea(central);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    column->addWidget(mdiArea, 1);
    setCentralWidget(central);

    pellor::mainwindow::buildMenuBar(menuBar(), {
        [this](const QString &text) { ExecM(text); },
        [this](const QString &name, int index) { ownMenuAction(name, index); },
    });

    if (QMenu *windows = menu(QStringLiteral("mnuWindow")))
        connect(windows, &QMenu::aboutToShow, this, &frmMain::fillWindowList);

    buildBars();
    stBar = new QStatusBar(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    setStatusBar(stBar);
    buildStatusBar();
    connect(tbFiles, &QTabBar::tabBarClicked, this, [this](int) { QTimer::singleShot(0, this, &frmMain::tbFiles_Click); });

    // The panes are windows of their own until Form_Load docks them; owned
    // by the frame from the start, so a frame never loaded still frees them.
    workDesk = new frmWork;
    workDesk->setParent(this, Qt::Window);
    lookupToolbox = new frmLookup;
    lookupToolbox->setParent(this, Qt::Window);
    wireLookup();
    assistantPane = new frmOutput(nullptr, pellor::automation::OfferAssistantHost);
    assistantPane->setParent(this, Qt::Window);
    assistantPane->execM = [this](const QString &command) { return ExecM(command); };
    // Opened and saved files go to the pane's Recent list.
    documentServices().addRecentFile = [pane = QPointer<frmOutput>(assistantPane)](const QString &file) {
        if (pane)
            pane->AddRecentFile(file);
    };
    output.setHooks({
        [this] { return assistantPane; },
        [this] { return ttMain && ttMain->Panels(QStringLiteral("outpanel")) && ttMain->Panels(QStringLiteral("outpanel"))->Visible(); },
        [this] {
            if (ttMain)
                ttMain->ShowPanel(QStringLiteral("outpanel"));
            SetMenuChecks();
        },
    });

    pellor::mainwindow::DispatchHost host;
    host.viewMode = [this] { return activeViewMode(); };
    host.designExecCommand = [this](int command, int option) {
        if (designExecCommand)
            designExecCommand(command, option);
        return QString();
    };
    host.updateText = [this] {
        if (updateActiveText)
            updateActiveText();
    };
    host.focusActiveChild = [this] { focusActiveChild(); };
    dispatcher.setHost(std::move(host));
    // The close box's way: the save prompt may refuse it.
    dispatcher.setBody(QString::fromLatin1(pellor::mainwindow::kExitBody), [this] {
        close();
        return QString();
    });

    m_heldFilesTimer.setInterval(200);
    connect(&m_heldFilesTimer, &QTimer::timeout, this, &frmMain::openHeldFilesWhenFree);
}

QAction *frmMain::menuItem(const QString &name, int index) const
{
    using namespace pellor::mainwindow;
    const QString key = menuItemKey(name, index);
    if (QAction *known = m_menuItems.value(key))
        return known;
    // The first miss learns every item in one walk of the menu bar (a walk
    // per name cost a measurable part of the start); items made later, and
    // names with no item, are looked up alone.
    if (!m_menuItemsIndexed) {
        m_menuItemsIndexed = true;
        const auto all = indexMenuItems(menuBar());
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            m_menuItems.insert(it.key(), it.value());
        if (QAction *item = all.value(key))
            return item;
    }
    QAction *item = findMenuItem(menuBar(), name, index);
    if (item)
        m_menuItems.insert(key, item);
    return item;
}

void frmMain::forgetMenuItems()
{
    m_menuItems.clear();
    m_menuItemsIndexed = false;
}

QMenu *frmMain::menu(const QString &name) const
{
    if (QMenu *known = m_menus.value(name))
        return known;
    QMenu *found = pellor::mainwindow::findMenu(menuBar(), name);
    if (found)
        m_menus.insert(name, found);
    return found;
}

void frmMain::ownMenuAction(const QString &name, int index)
{
    if (scriptMenuAction(name, index) || documentMenuAction(name, index) || pluginMenuAction(name, index))
        return;
    if (helpMenuAction(name) || runMenuAction(name, index) || viewMenuAction(name, index)
        || lookupMenuAction(name, index))
        return;
    if (htmlMenuAction(name, index))
        return;
    if (name == QLatin1String("tb")) {
        tb_Click(index);
        return;
    }
    // Other items that act by themselves get their handlers with the work
    // that owns them (panes, languages, scripts); until then they do nothing.
}

void frmMain::PutSplashInfo(const QString &info)
{
    frmSplash *splash = frmSplash::current();
    if (!splash || !splash->lblInfo)
        return;
    splash->setInfo(info);
}

void frmMain::FlushTemp()
{
    // Normal files only: the autosave folder inside and hidden files stay.
    const QDir temp(AppPaths::tempFolder());
    const QFileInfoList files = temp.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files)
        QFile::remove(file.absoluteFilePath()); // a file that cannot be deleted is skipped
}

void frmMain::Form_Load()
{
    m_activations = 0;

    ttMain = new PanelContainer(this);
    ttMain->setObjectName(QStringLiteral("ttMain"));
    ttMain->AttachFrame(this);
    connect(ttMain, &PanelContainer::PanelShown, this, [this] { SetMenuChecks(); });
    connect(ttMain, &PanelContainer::PanelHidden, this, [this] { SetMenuChecks(); });
    connect(ttMain, &PanelContainer::PanelMouseDown, this,
            [this](pellor::platform::Panel *panel, int button, int, int) {
                if (button == 2 && panel && panel->State() == pellor::platform::Panel::Docked) {
                    if (QMenu *view = menu(QStringLiteral("view")))
                        view->popup(QCursor::pos());
                }
            });
    WindowFlag = false;

    PutSplashInfo(QStringLiteral("Loading Toolbars.."));
    LoadToolBars();

    PutSplashInfo(QStringLiteral("Initializing Editor Components.."));
    FlushTemp();
    Inithtml();

    PutSplashInfo(QStringLiteral("Loading Available Plugins.."));
    LoadPlugins(*this);
    LoadScripts();
    LoadMenuScripts();

    PutSplashInfo(QStringLiteral("Reading Settings And Options.."));
    applyWindowSettings();
    LoadViewSettings();
    RemoveDefaultHotKeys();

    workDesk->panelInsets = [this] { return panelInsets(ttMain, QStringLiteral("workpanel")); };
    lookupToolbox->panelInsets = [this] { return panelInsets(ttMain, QStringLiteral("lookpanel")); };
    assistantPane->panelInsets = [this] { return panelInsets(ttMain, QStringLiteral("outpanel")); };
    ttMain->DockForm(workDesk, 1, PanelContainer::SideRight, QStringLiteral("workpanel"), 62);
    // The toolbox loads with the language definitions below: its languages
    // and tag files follow every load of them, the first one included.
    ttMain->DockForm(lookupToolbox, 1, PanelContainer::SideLeft, QStringLiteral("lookpanel"), 62);
    ttMain->DockForm(assistantPane, 1, PanelContainer::SideBottom, QStringLiteral("outpanel"), 62);
    // A docked pane is activated by nothing of its own: the focus entering
    // it from outside is its activation.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        auto inside = [this](QWidget *w) { return w && (w == assistantPane || assistantPane->isAncestorOf(w)); };
        if (assistantPane && inside(now) && !inside(old))
            assistantPane->Form_Activate();
    });

    ttMain->ArrangePanels();
    // The first start is over only once its pane layout is on disk: the layout
    // is written before the marker is cleared, and a marker cleared without a
    // kept layout (a start killed before it wrote one) still counts as first.
    const bool firstStart = GetInterfaceInt(QStringLiteral("Times"), QStringLiteral("First"), 1) == 1
                         || !ttMain->SizeWasKept(QStringLiteral("outpanel"));
    if (firstStart) {
        // Tall enough for several lines of output at the console's font,
        // with the dock's title above the pane.
        if (auto *outpanel = ttMain->Panels(QStringLiteral("outpanel"))) {
            const QDockWidget *dock = outpanel->dock();
            const int title = dock->fontMetrics().height() +
                              2 * dock->style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, dock) + 6;
            outpanel->Layout().setSize((assistantPane->heightForOutputLines(8) + title) * kTwipsPerPixel);
        }
        ttMain->SaveSizes();
    }
    SaveInterfaceSetting(QStringLiteral("Times"), QStringLiteral("First"), 0);

    PutSplashInfo(QStringLiteral("Loading Language Definitions.."));
    loadLanguageDefinitions();

    PutSplashInfo(QStringLiteral("Initializing The Interface.."));
    TTLoadPanels();
    UpdateViewMenus(false, -1);
    while (tbFiles->count() > 0)
        tbFiles->removeTab(0);

    curCom.clear();
    ttMain->PanelGap = 10;

    const bool autosave = GetInterfaceBool(QStringLiteral("Autosave"), QStringLiteral("value"), true);
    if (QAction *item = menuItem(QStringLiteral("mnuAutosave")))
        item->setChecked(autosave);
    if (autosave)
        timAutosave.start();
    else
        timAutosave.stop();

    Form_Resize();
    RecoverAutosaves();
}

void frmMain::applyWindowSettings()
{
    QAction *indent = menuItem(QStringLiteral("mnuViewIndentation"));
    const WindowSettings settings = LoadWindowSettings(indent && indent->isChecked());
    if (settings.windowState == 0) {
        QRect bounds(settings.left / kTwipsPerPixel, settings.top / kTwipsPerPixel, settings.width / kTwipsPerPixel,
                     settings.height / kTwipsPerPixel);
        // Bounds stored on a larger screen, or by hand, are brought onto this one.
        if (const QScreen *display = screen())
            bounds = FitWindowBounds(bounds, display->availableVirtualGeometry());
        setGeometry(bounds);
        setWindowState(Qt::WindowNoState);
    } else {
        // Without a window manager a maximise request is ignored: take the
        // screen's work area first so the frame fills it either way.
        if (const QScreen *display = screen())
            setGeometry(display->availableGeometry());
        setWindowState(Qt::WindowMaximized);
    }
    stBar->setVisible(settings.statusBar);
    if (QAction *item = menuItem(QStringLiteral("statusbar2")))
        item->setChecked(settings.statusBar);
    setTabStripTwips(settings.tabs);
    picFiles->setVisible(settings.tabs > 0);
    if (indent)
        indent->setChecked(settings.indent);
    if (QAction *item = menuItem(QStringLiteral("mnuWindowTabs")))
        item->setChecked(settings.windowTabsChecked);
}

WindowSettings frmMain::currentWindowSettings() const
{
    WindowSettings settings;
    if (isMinimized())
        settings.windowState = 1;
    else if (isMaximized())
        settings.windowState = 2;
    else
        settings.windowState = 0;
    const QRect bounds = normalGeometry().isValid() ? normalGeometry() : geometry();
    settings.left = bounds.x() * kTwipsPerPixel;
    settings.top = bounds.y() * kTwipsPerPixel;
    settings.width = bounds.width() * kTwipsPerPixel;
    settings.height = bounds.height() * kTwipsPerPixel;
    settings.statusBar = !stBar->isHidden();
    settings.tabs = m_tabStripTwips; // the strip is hidden while no document is open; its height still counts
    const QAction *indent = menuItem(QStringLiteral("mnuViewIndentation"));
    settings.indent = indent && indent->isChecked();
    return settings;
}

void frmMain::setTabStripTwips(int twips)
{
    // Kept in twips as well: pixels would round 400 down to 390 at the next exit.
    m_tabStripTwips = std::clamp(twips, 0, MaxTabStripTwips);
    picFiles->setFixedHeight(m_tabStripTwips / kTwipsPerPixel);
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    if (event->type() == QEvent::EnabledChange && isEnabled())
        BringPendingDocumentForward();
}

void frmMain::Form_Activate()
{
    if (focusWidget() != tbFiles) {
        focusActiveChild();
        dispatcher.setCommandGuard(false);
    }
    if (m_activations < 2) {
        ++m_activations;
        // Lay the docked panels and bars out anew, as a resize would.
        if (QLayout *frameLayout = layout())
            frameLayout->activate();
    }
    // The cool bar is drawn again; the rest of the frame has not changed,
    // and drawing all of it again right after the window first appears
    // doubled the work of showing it.
    for (QToolBar *band : bands())
        if (band)
            band->update();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmMain::Form_Resize()
{
    ms_ControlSize();
    SetMenuChecks();
    // The address band takes half the bar's width (its label included).
    if (addressBand && cmbAddress) {
        const QLabel *caption = addressBand->findChild<QLabel *>();
        const int label = caption ? caption->sizeHint().width() : 0;
        cmbAddress->setFixedWidth(qMax(cmbAddress->minimumSizeHint().width(), width() / 2 - label));
    }
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    if (!Close_All_Windows()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void frmMain::Form_Unload()
{
    m_unloaded = true;
    setWindowTitle(QStringLiteral("Closing - ") + windowTitle());
    timAutosave.stop();
    SaveToolBars();
    SaveWindowSettings(currentWindowSettings());
    const QAction *whitespace = menuItem(QStringLiteral("whitespace"));
    SaveWhitespaceSetting(whitespace && whitespace->isChecked());
    TTSavePanels();
    if (ttMain)
        ttMain->SaveSizes();
    // The docked panes are no windows of their own, so the close of the
    // top-level windows below misses them: each is closed here and runs
    // its unload (the assistant pane saves its selected tab).
    lookupToolbox->close();
    assistantPane->close();
    workDesk->close();
    if (m_dde)
        m_dde->close();
    hide();
    RegisterFileTypes();
    // Every other top-level window of the program goes with the frame.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (window != this && window->isVisible())
            window->close();
    if (MainHost)
        delete MainHost.data();
}

void frmMain::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a list of files may be dropped.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->setDropAction(Qt::IgnoreAction), event->ignore();
}

void frmMain::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void frmMain::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasUrls())
        return;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue; // only local files can be opened
        setEnabled(false);
        OpenDocumentFile(url.toLocalFile());
        setEnabled(true);
    }
    event->acceptProposedAction();
}

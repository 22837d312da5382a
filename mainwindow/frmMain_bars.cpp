// The cool bar's four bands, the standard toolbar, the window tab strip and
// the status bar: building them, their clicks, and band visibility between runs.

#include "mainwindow/frmMain.h"

#include "core/modMain.h"
#include "core/modReg.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "core/FileIcon.h"
#include "mainwindow/LockKeys.h"
#include "platform/editor/CodeEditor.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/StatusPanels.h"
#include "platform/Twips.h"
#include "platform/registry/RegistryStore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

// Builds the frame's bars from the tables of StatusPanels.h and sends each click back through the
// rules there, then carries out the answer with ExecM, a document hook or a menu. The View menu's
// check marks and the bands' hidden state are read and written together, and the band order of
// bands() ties menu items, settings and tables to one another. This flag is shared with code
// elsewhere: tbFiles_Click hands it by reference to tabClick together with WindowFlag, so that one
// call both reads and clears them.
extern bool SkipTabClick;

using pellor::platform::kTwipsPerPixel;

namespace {
// One entry of a toolbar button's drop-down; the text "-" makes a separator.
struct ButtonMenuItem
{
    QString text;
    // Empty for the entries setNewButtonMenu makes, which are told apart by their tag alone.
    QString key;
    QString tag;
};

// Brings the fixed tables into the same form as the entries setNewButtonMenu receives at run time,
// so setButtonMenu has one kind of input.
QList<ButtonMenuItem> menuItems(std::span<const pellor::mainwindow::ButtonMenuEntry> entries)
{
    QList<ButtonMenuItem> items;
    for (const auto &entry : entries)
        items.append({QString::fromLatin1(entry.text), QString::fromLatin1(entry.key), QString::fromLatin1(entry.tag)});
    return items;
}

// Replaces the drop-down of a standard toolbar button; each entry reports its
// key and tag to tBar_ButtonMenuClick. A button without a drop-down is left alone.
void setButtonMenu(frmMain &frame, const QString &buttonKey, const QList<ButtonMenuItem> &entries)
{
    QToolButton *button = frame.toolbarButton(buttonKey);
    // The menu hangs on the action, where buildBars put it; a missing button and a button without
    // a drop-down both end here as null.
    QMenu *menu = button ? button->defaultAction()->menu() : nullptr;
    if (!menu)
        return;
    // Entries are replaced, not added to, so the New menu can be filled first from the fixed table
    // and again later without duplicates.
    menu->clear();
    for (const ButtonMenuItem &entry : entries) {
        if (entry.text == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        // Key and tag are captured by value because the list of entries is gone by the time the
        // user chooses one.
        QObject::connect(menu->addAction(entry.text), &QAction::triggered, &frame,
                         [&frame, key = entry.key, tag = entry.tag] { frame.tBar_ButtonMenuClick(key, tag); });
    }
}

// Pictures of the standard toolbar, by picture key: theme icons where the
// desktop has them, Qt's own otherwise.
// A style's standard picture, decoded when a button first draws it: most
// bands start hidden, and decoding every picture at once held up the first
// sight of the frame.
class StandardPictureEngine : public QIconEngine
{
public:
    // The cast is needed because QPointer tracks a non-const object here; the style is only asked
    // for its picture, not changed.
    StandardPictureEngine(const QStyle *style, QStyle::StandardPixmap picture)
        : m_style(const_cast<QStyle *>(style)), m_picture(picture) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Goes through pixmap so that the disabled and selected looks come from the mode, as they
        // do for a caller that asks for the pixmap directly.
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Even a question about sizes decodes the picture, since only the finished icon knows the
        // answer.
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // The copy takes along an already decoded icon; one made before the first drawing decodes its
    // own later.
    QIconEngine *clone() const override { return new StandardPictureEngine(*this); }
    QString key() const override { return QStringLiteral("StandardPictureEngine"); }

private:
    const QIcon &icon()
    {
        // A null icon means not decoded yet. A style that yields a null pixmap leaves it null, so
        // the next call tries again.
        if (m_icon.isNull()) {
            // The style may have been destroyed between building the button and first drawing it;
            // QPointer is then null and the application's current style stands in.
            const QStyle *style = m_style ? m_style.data() : QApplication::style();
            m_icon = QIcon(style->standardPixmap(m_picture));
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_picture;
    QIcon m_icon;
};

// Looks the key up by exact, case-sensitive match, then prefers the theme's icon over the style's
// picture. For "del", a theme with "edit-delete" supplies it; otherwise the result draws
// SP_TrashIcon on demand. An unknown or empty key gives the plain file picture.
QIcon toolbarPicture(const QString &key, const QStyle *style)
{
    struct Picture { const char *key; const char *theme; QStyle::StandardPixmap fallback; };
    static const Picture pictures[] = {
        {"new", "document-new", QStyle::SP_FileIcon},
        {"openfile", "document-open", QStyle::SP_DialogOpenButton},
        {"open", "folder-open", QStyle::SP_DirOpenIcon},
        {"close", "document-close", QStyle::SP_DialogCloseButton},
        {"save", "document-save", QStyle::SP_DialogSaveButton},
        {"print", "document-print", QStyle::SP_FileDialogDetailedView},
        {"undo", "edit-undo", QStyle::SP_ArrowBack},
        {"redo", "edit-redo", QStyle::SP_ArrowForward},
        {"cut", "edit-cut", QStyle::SP_DialogResetButton},
        {"copy", "edit-copy", QStyle::SP_FileDialogNewFolder},
        {"paste", "edit-paste", QStyle::SP_DialogApplyButton},
        {"del", "edit-delete", QStyle::SP_TrashIcon},
        {"find", "edit-find", QStyle::SP_FileDialogContentsView},
        {"go", "system-run", QStyle::SP_MediaPlay},
        {"prev", "document-print-preview", QStyle::SP_ComputerIcon},
        {"prop", "document-properties", QStyle::SP_FileDialogInfoView},
        {"filev", "folder", QStyle::SP_DirIcon},
        {"work", "view-list-tree", QStyle::SP_FileDialogListView},
        {"help", "help-contents", QStyle::SP_DialogHelpButton},
        {"back", "go-previous", QStyle::SP_ArrowLeft},
        {"forward", "go-next", QStyle::SP_ArrowRight},
        {"stop", "process-stop", QStyle::SP_BrowserStop},
        {"refresh", "view-refresh", QStyle::SP_BrowserReload},
    };
    // The fallback is one small pixmap, made only when the theme has none:
    // a style's full standard icon decodes every size it has, which cost a
    // third of the start-up.
    QStyle::StandardPixmap fallback = QStyle::SP_FileIcon; // a button without a picture keeps a plain one
    for (const Picture &picture : pictures) {
        if (key != QLatin1String(picture.key))
            continue;
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(picture.theme));
        // fromTheme returns a null icon when the theme lacks the name, and only then is the
        // fallback from the same row used.
        if (!themed.isNull())
            return themed;
        fallback = picture.fallback;
        break;
    }
    return QIcon(new StandardPictureEngine(style, fallback));
}

// The band number counts from 1, one more than the index into bands(): tNetbar, at index 1, is
// stored as "Toolbar2". Loading and saving must both use this name.
QString bandSettingName(int band) { return QStringLiteral("Toolbar") + QString::number(band); }

// Pops up a menu where the mouse was pressed, for right clicks on bars and panels.
class RightClickFilter : public QObject
{
public:
    // The filter belongs to the watched bar through its parent, so it goes when the bar goes.
    RightClickFilter(QObject *parent, std::function<void(const QPoint &)> onRightClick)
        : QObject(parent), m_onRightClick(std::move(onRightClick)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::RightButton) {
                m_onRightClick(mouse->globalPosition().toPoint());
                // Returning true ends the press here; the bar does not also handle the click that
                // opened the menu.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QPoint &)> m_onRightClick;
};

// Status bar panel that reports clicks and may show a picture before its text.
class StatusPanelLabel : public QLabel
{
public:
    StatusPanelLabel(const QString &text, std::function<void()> onClick, QWidget *parent)
        : QLabel(text, parent), m_onClick(std::move(onClick)) {}

    void setPicture(const QIcon &icon)
    {
        m_picture = icon;
        // Makes room for the picture by moving the text right: the left margin is 4 pixels without
        // a picture and 4 + 16 + 4 = 24 with one. paintEvent draws into that gap, so both must use
        // the same constants.
        setContentsMargins(kMargin + (icon.isNull() ? 0 : kPictureSize + kMargin), 0, kMargin, 0);
        update();
    }
    QIcon picture() const { return m_picture; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The label handles the press first; the callback then runs for a press of any mouse
        // button.
        QLabel::mousePressEvent(event);
        if (m_onClick)
            m_onClick();
    }
    void paintEvent(QPaintEvent *event) override
    {
        // The text is drawn first, then the picture in the margin beside it. In a panel 22 pixels
        // high the picture starts at (22 - 16) / 2 = 3.
        QLabel::paintEvent(event);
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        m_picture.paint(&painter, QRect(kMargin, (height() - kPictureSize) / 2, kPictureSize, kPictureSize));
    }

private:
    static constexpr int kMargin = 4;
    static constexpr int kPictureSize = 16;
    std::function<void()> m_onClick;
    QIcon m_picture;
};

// Watches the whole program's keys so the lock panels follow a key wherever
// it was pressed; the panels are read after the key has done its work.
class KeyPanelWatcher : public QObject
{
public:
    KeyPanelWatcher(std::function<void()> onKey, QObject *parent) : QObject(parent), m_onKey(std::move(onKey)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A change of the application's state counts too, because a lock key may have been pressed
        // while another program had the keyboard.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ApplicationStateChange:
            // The filter runs before the key reaches its target, so the callback must put off
            // reading the state; buildStatusBar passes one that queues the refresh.
            m_onKey();
            break;
        default:
            break;
        }
        // The event is passed on unchanged; watching must not take keys away from the program.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onKey;
};
} // namespace

// The order is a contract: index 0 to 3 matches the rows of coolBands() and the index of the "tb"
// menu items, and index + 1 is the number in the setting's name. The pointers are null until
// buildBars has run.
QList<QToolBar *> frmMain::bands() const { return {tBar, tNetbar, addressBand, tbMain}; }

void frmMain::buildBars()
{
    using namespace pellor::mainwindow;
    const auto bandsData = coolBands();
    // Makes the band for one row of the table. The index must be the band's place in bands(), or
    // its caption, visibility and saved setting would belong to another bar.
    auto makeBand = [this, bandsData](int index, const char *name) {
        auto *bar = new QToolBar(QString::fromLatin1(bandsData[size_t(index)].tag), this);
        // Qt's saveState and restoreState recognise a toolbar by its object name, so renaming one
        // loses its stored position.
        bar->setObjectName(QString::fromLatin1(name));
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The break has to come before the bar is added, since it starts the row that the next bar
        // goes into.
        if (bandsData[size_t(index)].newRow)
            addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, bar);
        bar->setVisible(bandsData[size_t(index)].shownAtDesign);
        bar->installEventFilter(new RightClickFilter(bar, [this](const QPoint &at) { popupToolbarsMenu(at); }));
        return bar;
    };

    tBar = makeBand(0, "tBar");
    for (const ToolbarButton &button : standardToolbar()) {
        if (button.isGap()) {
            tBar->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(button.key);
        QAction *action = tBar->addAction(toolbarPicture(QString::fromLatin1(button.picture), style()),
                                          QString::fromLatin1(button.label));
        // toolbarButton finds the button again by this name, prefix and key together.
        action->setObjectName(QStringLiteral("tBar_") + key);
        action->setData(key);
        action->setToolTip(QString::fromLatin1(button.toolTip));
        action->setStatusTip(QString::fromLatin1(button.toolTip)); // the description ToggleLabels shows
        action->setProperty("tag", QString::fromLatin1(button.tag));
        // Marks the widget, not the action, because ToggleLabels asks the widget; a button with no
        // caption then stays icon-only when labels are switched on.
        if (!*button.label)
            tBar->widgetForAction(action)->setProperty("noLabel", true);
        connect(action, &QAction::triggered, this, [this, key] { tBar_ButtonClick(key); });
        if (button.dropDown) {
            auto *menu = new QMenu(tBar);
            menu->setObjectName(QStringLiteral("tBarMenu_") + key);
            // The empty menu is attached now and filled after the loop; setButtonMenu passes over
            // a button that has no menu yet.
            action->setMenu(menu);
            // With this mode the button's main part still triggers its own command and only the
            // arrow opens the drop-down.
            if (auto *tool = qobject_cast<QToolButton *>(tBar->widgetForAction(action)))
                tool->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    setButtonMenu(*this, QStringLiteral("open_document"), menuItems(openButtonMenu()));
    setButtonMenu(*this, QStringLiteral("new_document"), menuItems(newButtonMenu()));

    tNetbar = makeBand(1, "tNetbar");
    // Replaces the text-beside-icon style makeBand sets. These actions get no status tip, so
    // ToggleLabels skips them and they stay icons.
    tNetbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const BrowserButton &button : browserToolbar()) {
        if (!*button.key) {
            tNetbar->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(button.key);
        // The picture table holds lower-case keys and compares exactly, hence the lowered copy;
        // the action keeps the key as written.
        QAction *action = tNetbar->addAction(toolbarPicture(key.toLower(), style()), key);
        action->setObjectName(QStringLiteral("tNetbar_") + key);
        action->setToolTip(QString::fromLatin1(button.toolTip));
        // The preview browser acts on these once it exists.
    }

    addressBand = makeBand(2, "cbAddress");
    addressBand->addWidget(new QLabel(QString::fromLatin1(bandsData[2].caption), addressBand));
    cmbAddress = new QComboBox(addressBand);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    cmbAddress->setEditable(true);
    cmbAddress->setEditText(QStringLiteral("about:blank"));
    // The table gives twips while Qt wants pixels; the integer division drops a fraction.
    cmbAddress->setMinimumWidth(bandsData[2].minWidth / kTwipsPerPixel);
    addressBand->addWidget(cmbAddress);

    // Its buttons and combos are made when an HTML document first shows it.
    tbMain = makeBand(3, "tbMain");
}

void frmMain::buildStatusBar()
{
    using namespace pellor::mainwindow;
    int number = 0;
    for (const StatusPanel &panel : statusPanels()) {
        // A copy for each panel, because the click handler outlives the loop and must keep its own
        // number, counted from 1.
        const int which = ++number;
        auto *label = new StatusPanelLabel(QString::fromLatin1(panel.text), [this, which] { stBar_PanelClick(which); }, stBar);
        label->setObjectName(QStringLiteral("stBarPanel%1").arg(which));
        label->setToolTip(QString::fromLatin1(panel.toolTip));
        label->setContentsMargins(4, 0, 4, 0);
        // Panel 1 takes all spare width through its stretch of 1. The others are permanent
        // widgets, which Qt keeps at the right and does not cover with temporary messages.
        if (which == 1)
            stBar->addWidget(label, 1);
        else
            stBar->addPermanentWidget(label);
        // The order of appending is what makes statusPanel(n) find entry n - 1.
        m_statusPanels.append(label);
    }

    // Joins bursts into one refresh: if a press and a release arrive before the event loop gets to
    // the queued call, the second sees the flag set and returns. refreshKeyPanels clears the flag,
    // so it must be what the queued call runs.
    auto queueRefresh = [this] {
        if (m_keyPanelsQueued)
            return;
        m_keyPanelsQueued = true;
        QMetaObject::invokeMethod(this, [this] { refreshKeyPanels(); }, Qt::QueuedConnection);
    };
    qApp->installEventFilter(new KeyPanelWatcher(queueRefresh, this));
    // A move of the focus may bring another document's editor forward, with a different insert
    // mode for panel 5.
    connect(qApp, &QApplication::focusChanged, this, queueRefresh);
    refreshKeyPanels();
}

void frmMain::setStatusPicture(const QIcon &icon)
{
    // The unchecked cast holds because buildStatusBar puts nothing but StatusPanelLabel objects in
    // the list; a missing panel stays null through it.
    if (auto *panel = static_cast<StatusPanelLabel *>(statusPanel(1)))
        panel->setPicture(icon);
}

QIcon frmMain::statusPicture() const
{
    auto *panel = static_cast<StatusPanelLabel *>(statusPanel(1));
    return panel ? panel->picture() : QIcon();
}

void frmMain::refreshKeyPanels()
{
    // Cleared before the panels are read, so an event during the refresh can queue the next one.
    m_keyPanelsQueued = false;
    // Where the display does not tell the lock states the panels stay lit, as they start.
    const pellor::mainwindow::LockKeys locks = pellor::mainwindow::readLockKeys();
    // With known states, Caps Lock off greys the panel and on lights it; with unknown states the
    // first half of the condition keeps it lit. Panel 6 follows the same rule.
    if (QLabel *caps = statusPanel(4))
        caps->setEnabled(!locks.known || locks.capsLock);
    if (QLabel *num = statusPanel(6))
        num->setEnabled(!locks.known || locks.numLock);
    if (QLabel *insert = statusPanel(5)) {
        const frmDoc *doc = ActiveDocument();
        // Lit means insert mode. No active document, or one without an editor, counts as insert
        // mode; only an editor that is overwriting greys the panel.
        insert->setEnabled(!doc || !doc->rt || !doc->rt->overwriteMode());
    }
}

QLabel *frmMain::statusPanel(int panel) const
{
    // Panels count from 1. With six panels, 0 and 7 give null, as does every number before
    // buildStatusBar has filled the list.
    return panel >= 1 && panel <= m_statusPanels.size() ? m_statusPanels[panel - 1] : nullptr;
}

QToolButton *frmMain::toolbarButton(const QString &key) const
{
    const QAction *action = tBar ? tBar->findChild<QAction *>(QStringLiteral("tBar_") + key) : nullptr;
    return action ? qobject_cast<QToolButton *>(tBar->widgetForAction(const_cast<QAction *>(action))) : nullptr;
}

void frmMain::setNewButtonMenu(const QList<QPair<QString, QString>> &entries)
{
    QList<ButtonMenuItem> items;
    // The key stays empty so that the tag alone decides the click. A caption of "-" becomes a
    // separator in setButtonMenu.
    for (const auto &[caption, tag] : entries)
        items.append({caption, QString(), tag});
    setButtonMenu(*this, QStringLiteral("new_document"), items);
}

void frmMain::popupToolbarsMenu(const QPoint &globalPos)
{
    if (QMenu *toolbars = menu(QStringLiteral("mnutoolbar")))
        toolbars->popup(globalPos);
}

void frmMain::LoadToolBars()
{
    const auto bandsData = pellor::mainwindow::coolBands();
    const QList<QToolBar *> all = bands();
    for (int band = 1; band < all.size(); ++band) { // bands 1 to 3; the HTML band follows the documents
        QToolBar *bar = all[band - 1];
        QAction *item = menuItem(QStringLiteral("tb"), band - 1);
        if (item)
            item->setText(QString::fromLatin1(bandsData[size_t(band - 1)].tag));
        // A setting never stored falls back to the band's present state. isHidden is asked rather
        // than isVisible, because a bar inside a frame not yet shown is not visible even when it
        // is not hidden.
        const bool shown = GetInterfaceBool(QStringLiteral("Toolbars"), bandSettingName(band), !bar->isHidden());
        if (item)
            item->setChecked(shown);
        bar->setVisible(shown);
    }
    // The HTML band starts hidden before the layout is read, so the visibility list below records
    // it as hidden.
    tbMain->setVisible(false);

    // Toolbar positions of the last run, kept by the program's own store.
    const auto layout = pellor::platform::RegistryStore::programStore(QStringLiteral("pellor"))
                            .value(QStringLiteral("Toolbar"), QStringLiteral("cbMain"));
    // With no stored layout, or a value of another type, the bars keep the places buildBars gave
    // them.
    if (layout && layout->type == pellor::platform::RegValue::Type::Binary) {
        // restoreState brings back visibility along with positions. The states just set are noted
        // first and put back afterwards, so the layout decides only where a band stands and the
        // settings decide whether it shows.
        QList<bool> visible;
        for (QToolBar *bar : all)
            visible.append(!bar->isHidden());
        restoreState(layout->data); // a broken layout is refused by Qt and changes nothing
        for (int i = 0; i < all.size(); ++i)
            all[i]->setVisible(visible[i]);
    }
}

void frmMain::SaveToolBars()
{
    const QList<QToolBar *> all = bands();
    // Records whether a band was hidden on purpose, which still holds if the frame itself is
    // already hidden or minimised.
    for (int band = 1; band <= all.size(); ++band)
        SaveInterfaceSetting(QStringLiteral("Toolbars"), bandSettingName(band), !all[band - 1]->isHidden());
    pellor::platform::RegValue layout;
    layout.type = pellor::platform::RegValue::Type::Binary;
    layout.data = saveState();
    pellor::platform::RegistryStore::programStore(QStringLiteral("pellor"))
        .setValue(QStringLiteral("Toolbar"), QStringLiteral("cbMain"), layout);
}

// Index counts from 0, as in bands(). The range is checked before the list is touched, and a
// missing menu item leaves the band alone.
void frmMain::tb_Click(int Index)
{
    QAction *item = menuItem(QStringLiteral("tb"), Index);
    const QList<QToolBar *> all = bands();
    if (!item || Index < 0 || Index >= all.size())
        return;
    item->setChecked(!item->isChecked());
    // The band follows the mark as it stands after the change, so menu and band agree.
    all[Index]->setVisible(item->isChecked());
}

// The labels' state comes from the check mark of "mnuLabels", not from the argument; a missing
// item counts as off.
void frmMain::ToggleLabels(int)
{
    const QAction *labels = menuItem(QStringLiteral("mnuLabels"));
    const bool on = labels && labels->isChecked();
    for (QToolBar *bar : bands()) {
        for (QAction *action : bar->actions()) {
            // A status tip marks the buttons that take part; separators and buttons without one
            // keep the style they have.
            if (action->isSeparator() || action->statusTip().isEmpty())
                continue;
            QWidget *widget = bar->widgetForAction(action);
            const bool hasLabel = widget && !widget->property("noLabel").toBool();
            if (auto *tool = qobject_cast<QToolButton *>(widget))
                tool->setToolButtonStyle(on && hasLabel ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        }
    }
}

void frmMain::tBar_ButtonClick(const QString &key)
{
    const int viewMode = activeViewMode();
    // The view mode is part of the question because undo and redo take another route in the design
    // view than in the code view.
    const pellor::mainwindow::ToolbarClick click = pellor::mainwindow::toolbarButtonClick(key, viewMode);
    if (click.designCommand != 0) {
        if (designExecCommand)
            designExecCommand(click.designCommand, click.designOption);
        // A design command ends here even when no hook is set; it does not fall through to ExecM,
        // and the focus is not moved.
        return;
    }
    ExecM(click.execText);
    // Comes after the command, which may have opened or closed windows: the keyboard then goes to
    // whichever child is active now, not to the one active at the click.
    activateWindow();
    focusActiveChild();
}

void frmMain::tBar_ButtonMenuClick(const QString &key, const QString &tag)
{
    const pellor::mainwindow::ButtonMenuClick click = pellor::mainwindow::buttonMenuClick(key, tag);
    // The tag wins over the command text. When both are empty the click does nothing.
    if (!click.newDocumentTag.isEmpty()) {
        if (createNewDocument)
            createNewDocument(click.newDocumentTag, QString());
    }
    else if (!click.execText.isEmpty())
        ExecM(click.execText);
}

void frmMain::tbFiles_Click()
{
    const int index = tbFiles->currentIndex();
    // A strip without a selected tab reports index -1, which becomes an empty key; tabClick is
    // still called, so it still sees the flags.
    const QString key = index >= 0 ? tbFiles->tabData(index).toString() : QString();
    const pellor::mainwindow::TabClick click = pellor::mainwindow::tabClick(key, SkipTabClick, WindowFlag);
    switch (click.action) {
    case pellor::mainwindow::TabClickAction::ShowBrowser:
        if (QWidget *browser = findChild<QWidget *>(QStringLiteral("frmBrowser"))) {
            browser->show();
            browser->setWindowState(Qt::WindowMaximized);
        }
        break;
    case pellor::mainwindow::TabClickAction::FocusSlot:
        // The child window is activated before the focus is set, so that the MDI area and the
        // keyboard end up on the same document.
        if (QWidget *window = documentInSlot(click.slot)) { // an empty slot is ignored
            if (auto *child = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                mdiArea->setActiveSubWindow(child);
            window->setFocus(); // a document passes it on to its editor
        }
        break;
    case pellor::mainwindow::TabClickAction::None:
        break;
    }
}

void frmMain::stBar_PanelClick(int panel)
{
    const QString name = pellor::mainwindow::statusPanelPopup(panel);
    if (name.isEmpty())
        return;
    // A panel whose menu is not in the menu bar does nothing, like a panel without a menu name.
    if (QMenu *popup = menu(name))
        popup->popup(QCursor::pos());
}

QString frmMain::FileIcon(const QString &Filename, bool IfWindow) const
{
    return pellor::FileIcon(Filename, IfWindow);
}

int frmMain::activeViewMode() const
{
    const QMdiSubWindow *child = mdiArea->activeSubWindow();
    const QWidget *window = child ? child->widget() : nullptr;
    // A child without the property, or no child at all, counts as 0, so its toolbar clicks are
    // treated as outside the design view.
    return window ? window->property("ViewMode").toInt() : 0;
}

QWidget *frmMain::documentInSlot(int slot) const
{
    const QString tag = QString::number(slot);
    for (QMdiSubWindow *child : mdiArea->subWindowList()) {
        QWidget *window = child->widget();
        // Compared as text on purpose of slot 0: a window without a Tag yields an empty string,
        // which differs from "0", while a conversion to a number would turn it into 0 and match.
        if (window && window->property("Tag").toString() == tag)
            return window;
    }
    return nullptr;
}

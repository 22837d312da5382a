#include "platform/panels/PanelContainer.h"
#include "platform/Twips.h"

#include "platform/paths/AppPaths.h"
#include "platform/savefile/SaveFile.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QEvent>
#include <QTextStream>
#include <QTimer>

namespace pellor::platform {

namespace {
using pellor::platform::kTwipsPerPixel;
constexpr int kDefaultSidePanelPixels = 220;
// The largest panel size kept or applied, in twips; a larger stored size
// (only a hand-edited file has one) is ignored.
constexpr int kMaxPanelTwips = 32767;
// A drag of a splitter resizes a panel many times a second: the sizes are
// written once it has been still this long.
constexpr int kSaveDelayMs = 400;

Qt::DockWidgetArea areaForSide(int side)
{
    switch (side) {
    case PanelContainer::SideTop: return Qt::TopDockWidgetArea;
    case PanelContainer::SideLeft: return Qt::LeftDockWidgetArea;
    case PanelContainer::SideRight: return Qt::RightDockWidgetArea;
    default: return Qt::BottomDockWidgetArea;
    }
}

bool isHorizontalArea(Qt::DockWidgetArea area)
{
    return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
}

// "key=twips" lines; unknown or broken lines are ignored.
QHash<QString, int> readSizes()
{
    QHash<QString, int> sizes;
    QFile file(PanelContainer::sizesFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sizes;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        bool ok = false;
        const int value = line.mid(eq + 1).trimmed().toInt(&ok);
        if (ok && value > 0 && value <= kMaxPanelTwips)
            sizes.insert(line.left(eq).trimmed().toLower(), value);
    }
    return sizes;
}
} // namespace

// ---- PanelLayout / Panel ----

QVariant PanelLayout::Size() const
{
    return m_panel->m_owner->currentSize(m_panel);
}

void PanelLayout::setSize(const QVariant &twips)
{
    bool ok = false;
    const int value = twips.toInt(&ok);
    if (ok && value > 0 && value <= kMaxPanelTwips)
        m_panel->m_owner->applySize(m_panel, value);
}

Panel::Panel(PanelContainer *owner, QDockWidget *dock, QWidget *window, int side, const QString &key)
    : m_owner(owner), m_dock(dock), m_window(window), m_side(side), m_key(key), m_layout(this)
{
}

QDockWidget *Panel::dock() const
{
    return m_dock.data();
}

bool Panel::Visible() const
{
    // Visible while not hidden by the user or by HidePanel, whether or not
    // the frame itself is on screen yet.
    return m_dock && !m_dock->isHidden();
}

int Panel::State() const
{
    return m_dock && m_dock->isFloating() ? Floating : Docked;
}

void Panel::setState(int state)
{
    if (m_dock)
        m_dock->setFloating(state == Floating);
}

// ---- PanelContainer ----

PanelContainer::PanelContainer(QObject *parent) : QObject(parent)
{
    m_saveSoon.setSingleShot(true);
    m_saveSoon.setInterval(kSaveDelayMs);
    connect(&m_saveSoon, &QTimer::timeout, this, [this] { SaveSizes(); });
}

PanelContainer::~PanelContainer() = default;

QString PanelContainer::sizesFile()
{
    return AppPaths::configRoot() + QStringLiteral("/panels.dat");
}

void PanelContainer::AttachFrame(QMainWindow *frame)
{
    m_frame = frame;
    if (frame)
        frame->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
}

bool PanelContainer::DockForm(QWidget *window, int, int side, const QString &key, int)
{
    if (!m_frame || !window || key.isEmpty() || Panels(key))
        return false;
    auto *dock = new QDockWidget(window->windowTitle(), m_frame);
    dock->setObjectName(key);
    dock->setWidget(window);
    dock->setContextMenuPolicy(Qt::CustomContextMenu);
    dock->installEventFilter(this);
    m_frame->addDockWidget(areaForSide(side), dock);
    // Side panels start at a readable width until the user or the kept
    // sizes say otherwise.
    if (!isHorizontalArea(areaForSide(side)))
        m_frame->resizeDocks({dock}, {kDefaultSidePanelPixels}, Qt::Horizontal);
    m_panels.push_back(std::unique_ptr<Panel>(new Panel(this, dock, window, side, key)));
    Panel *panel = m_panels.back().get();

    // Shown and hidden by the dock's close button as well as by ShowPanel/HidePanel.
    connect(dock->toggleViewAction(), &QAction::toggled, this, [this, panel](bool on) {
        if (m_changing)
            return; // ShowPanel/HidePanel announce it themselves
        if (on)
            Q_EMIT PanelShown(panel);
        else
            Q_EMIT PanelHidden(panel);
    });
    connect(dock, &QWidget::customContextMenuRequested, this, [this, panel, dock](const QPoint &pos) {
        // A click in the panel's window is the window's own: the X server asks
        // for a menu on the press, before the window shows its own on the
        // release, and this one would take the mouse from it.
        if (dock->widget() && dock->widget()->geometry().contains(pos))
            return;
        Q_EMIT PanelMouseDown(panel, 2, pos.x() * kTwipsPerPixel, pos.y() * kTwipsPerPixel);
    });
    return true;
}

Panel *PanelContainer::Panels(int index) const
{
    if (index < 1 || index > count())
        return nullptr;
    return m_panels[size_t(index - 1)].get();
}

Panel *PanelContainer::Panels(const QString &key) const
{
    for (const auto &panel : m_panels)
        if (panel->m_key.compare(key, Qt::CaseInsensitive) == 0)
            return panel.get();
    return nullptr;
}

void PanelContainer::ArrangePanels()
{
    const auto sizes = readSizes();
    m_keptKeys.clear();
    for (const auto &panel : m_panels) {
        const auto it = sizes.constFind(panel->m_key.toLower());
        if (it == sizes.constEnd())
            continue;
        m_keptKeys.insert(it.key());
        applySize(panel.get(), *it);
    }
}

bool PanelContainer::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Resize && type != QEvent::Show && type != QEvent::Hide)
        return false;
    for (const auto &owned : m_panels) {
        Panel *panel = owned.get();
        if (panel->m_dock != watched)
            continue;
        if (type == QEvent::Show) {
            // The dock area forgets a hidden panel's size; give back the asked
            // one, or the one it had when it was last on screen.
            const int twips = panel->m_pendingSize > 0 ? panel->m_pendingSize : panel->m_shownSize;
            if (twips > 0 && !panel->m_dock->isFloating()) {
                panel->m_pendingSize = twips;
                QTimer::singleShot(0, this, [this, dock = panel->m_dock] {
                    for (const auto &again : m_panels)
                        if (again->m_dock == dock && dock && onScreen(again.get()) && again->m_pendingSize > 0)
                            applySize(again.get(), again->m_pendingSize);
                });
            }
        } else if (type == QEvent::Resize && onScreen(panel) && panel->m_pendingSize == 0) {
            panel->m_shownSize = currentSize(panel);
        }
        if (m_frame && m_frame->isVisible())
            m_saveSoon.start();
        break;
    }
    return false;
}

void PanelContainer::setPanelVisible(Panel *panel, bool visible)
{
    if (!panel || !panel->dock() || panel->Visible() == visible)
        return;
    // Change the dock first, then keep its view action in step quietly, then
    // announce: listeners read the panel's new state.
    m_changing = true;
    panel->dock()->setVisible(visible);
    QAction *view = panel->dock()->toggleViewAction();
    if (view->isChecked() != visible) {
        const QSignalBlocker quiet(view);
        view->setChecked(visible);
    }
    m_changing = false;
    if (visible)
        Q_EMIT PanelShown(panel);
    else
        Q_EMIT PanelHidden(panel);
}

void PanelContainer::ShowPanel(const QString &key) { setPanelVisible(Panels(key), true); }
void PanelContainer::ShowPanel(int index) { setPanelVisible(Panels(index), true); }
void PanelContainer::HidePanel(const QString &key) { setPanelVisible(Panels(key), false); }
void PanelContainer::HidePanel(int index) { setPanelVisible(Panels(index), false); }

int PanelContainer::PanelInsetLeft(const QString &) const { return 0; }
int PanelContainer::PanelInsetTop(const QString &) const { return 0; }
int PanelContainer::PanelInsetWidth(const QString &) const { return 0; }
int PanelContainer::PanelInsetHeight(const QString &) const { return 0; }

bool PanelContainer::onScreen(const Panel *panel) const
{
    return m_frame && m_frame->isVisible() && panel->m_dock && panel->m_dock->isVisible();
}

// The size the panel has, or will have when it is next on screen; 0 while
// that is not known (a panel never shown and never asked a size).
int PanelContainer::sizeToKeep(const Panel *panel) const
{
    if (panel->m_pendingSize > 0)
        return panel->m_pendingSize;
    return onScreen(panel) ? currentSize(panel) : panel->m_shownSize;
}

int PanelContainer::currentSize(const Panel *panel) const
{
    if (!panel->m_dock)
        return 0;
    // Off screen the dock has no real size: report the asked or last shown one.
    if (panel->m_pendingSize > 0)
        return panel->m_pendingSize;
    if (!onScreen(panel) && panel->m_shownSize > 0)
        return panel->m_shownSize;
    const Qt::DockWidgetArea area = m_frame ? m_frame->dockWidgetArea(panel->m_dock) : areaForSide(panel->m_side);
    const int pixels = isHorizontalArea(area) ? panel->m_dock->height() : panel->m_dock->width();
    return pixels * kTwipsPerPixel;
}

void PanelContainer::applySize(Panel *panel, int twips)
{
    if (!m_frame || !panel->m_dock)
        return;
    const Qt::DockWidgetArea area = m_frame->dockWidgetArea(panel->m_dock);
    const Qt::Orientation orientation = isHorizontalArea(area) ? Qt::Vertical : Qt::Horizontal;
    // Off screen, resizeDocks is only a hint (or ignored, for a hidden
    // panel): the size is asked again when the panel is shown.
    panel->m_pendingSize = onScreen(panel) ? 0 : twips;
    const int pixels = qMax(1, twips / kTwipsPerPixel);
    m_frame->resizeDocks({panel->m_dock.data()}, {pixels}, orientation);
    if (onScreen(panel))
        panel->m_shownSize = twips;
}

bool PanelContainer::SaveSizes() const
{
    QDir().mkpath(AppPaths::configRoot());
    QByteArray bytes;
    for (const auto &panel : m_panels)
        if (const int twips = sizeToKeep(panel.get()); twips > 0)
            bytes += panel->m_key.toUtf8() + '=' + QByteArray::number(twips) + '\n';
    return WriteWholeFile(sizesFile(), bytes);
}

} // namespace pellor::platform

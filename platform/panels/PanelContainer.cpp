#include "platform/panels/PanelContainer.h"
#include "platform/Twips.h"

#include "platform/paths/AppPaths.h"
#include "platform/savefile/SaveFile.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QTextStream>
#include <QTimer>

namespace pellor::platform {

namespace {
using pellor::platform::kTwipsPerPixel;
constexpr int kDefaultSidePanelPixels = 220;
// The largest panel size kept or applied, in twips; a larger stored size
// (only a hand-edited file has one) is ignored.
constexpr int kMaxPanelTwips = 32767;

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

PanelContainer::PanelContainer(QObject *parent) : QObject(parent) {}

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
    connect(dock, &QWidget::customContextMenuRequested, this, [this, panel](const QPoint &pos) {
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
    for (const auto &panel : m_panels) {
        const auto it = sizes.constFind(panel->m_key.toLower());
        if (it != sizes.constEnd())
            applySize(panel.get(), *it);
    }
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

int PanelContainer::currentSize(const Panel *panel) const
{
    if (!panel->m_dock)
        return 0;
    // Until the frame is on screen the dock has no real size: report the asked one.
    if (panel->m_pendingSize > 0 && !(m_frame && m_frame->isVisible()))
        return panel->m_pendingSize;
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
    panel->m_pendingSize = twips;
    const int pixels = qMax(1, twips / kTwipsPerPixel);
    m_frame->resizeDocks({panel->m_dock.data()}, {pixels}, orientation);
    if (!m_frame->isVisible()) {
        // resizeDocks before the first layout is only a hint; repeat it once
        // the frame has been laid out.
        QTimer::singleShot(0, this, [this, dock = panel->m_dock, pixels, orientation] {
            if (dock && m_frame)
                m_frame->resizeDocks({dock.data()}, {pixels}, orientation);
        });
    }
}

bool PanelContainer::SaveSizes() const
{
    QDir().mkpath(AppPaths::configRoot());
    QByteArray bytes;
    for (const auto &panel : m_panels)
        bytes += panel->m_key.toUtf8() + '=' + QByteArray::number(currentSize(panel.get())) + '\n';
    return WriteWholeFile(sizesFile(), bytes);
}

} // namespace pellor::platform

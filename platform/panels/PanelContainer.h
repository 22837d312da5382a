#pragma once
// Docked-panel container: the frame's tool panes as dock widgets keyed by
// name ("workpanel", "lookpanel", "outpanel").
//
// Offers: docking a window as a panel on a side, showing and hiding a panel by
// key or 1-based index (reflected at once, announced by PanelShown /
// PanelHidden), the list of panels with visibility, key, state and size, the
// client-area insets a docked pane lays itself out by, a right-click event,
// and panel sizes kept between runs in a file of its own, written whenever a
// panel is resized, shown or hidden (a hidden panel keeps its last shown size).
// Does not offer: drawing of its own (Qt's dock widgets draw), gradients, or
// any meaning for the classic style constants beyond being accepted.

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <memory>
#include <vector>

#include <QMainWindow>
#include <QWidget>

class QDockWidget;

namespace pellor::platform {

class PanelContainer;

// A panel's size in twips: height for panels docked at the top or bottom,
// width for those on the left or right.
class PanelLayout
{
public:
    QVariant Size() const;
    void setSize(const QVariant &twips);

private:
    friend class PanelContainer;
    friend class Panel;
    explicit PanelLayout(class Panel *panel) : m_panel(panel) {}
    class Panel *m_panel;
};

class Panel
{
public:
    enum State { Docked = 1, Floating = 2 };

    bool Visible() const;
    QString Key() const { return m_key; }
    int State() const;
    void setState(int state);
    PanelLayout &Layout() { return m_layout; }
    // Null once the frame has deleted the dock.
    QDockWidget *dock() const;
    QWidget *window() const { return m_window; }

private:
    friend class PanelContainer;
    friend class PanelLayout;
    Panel(PanelContainer *owner, QDockWidget *dock, QWidget *window, int side, const QString &key);
    PanelContainer *m_owner;
    QPointer<QDockWidget> m_dock;
    QPointer<QWidget> m_window;
    int m_side;
    QString m_key;
    PanelLayout m_layout;
    int m_pendingSize = 0; // asked size (twips) not yet applied on screen
    int m_shownSize = 0;   // last size (twips) the panel had on screen
};

class PanelContainer : public QObject
{
    Q_OBJECT
public:
    // Alignment codes of DockForm's side argument.
    enum Side { SideTop = 1, SideBottom = 2, SideLeft = 3, SideRight = 4 };

    explicit PanelContainer(QObject *parent = nullptr);
    ~PanelContainer() override;

    void AttachFrame(QMainWindow *frame);
    QMainWindow *frame() const { return m_frame; }

    // Docks `window` as the panel `key` on `side`; style and flags are accepted
    // for the callers' sake and have no further meaning here.
    bool DockForm(QWidget *window, int style, int side, const QString &key, int flags);

    int count() const { return int(m_panels.size()); }
    Panel *Panels(int index) const;              // 1-based
    Panel *Panels(const QString &key) const;     // without regard to case

    // Restores the sizes kept from the last run (or the docking defaults).
    void ArrangePanels();
    // Whether the last ArrangePanels found a kept size for the panel `key`.
    bool SizeWasKept(const QString &key) const { return m_keptKeys.contains(key.toLower()); }
    void ShowPanel(const QString &key);
    void ShowPanel(int index);
    void HidePanel(const QString &key);
    void HidePanel(int index);

    // The pane's client rectangle inside its own form, in twips. The dock's
    // title bar lies outside the form, so the whole form is the client area.
    int PanelInsetLeft(const QString &key) const;
    int PanelInsetTop(const QString &key) const;
    int PanelInsetWidth(const QString &key) const;
    int PanelInsetHeight(const QString &key) const;

    int PanelGap = 0;

    // Sizes of the panels, kept between runs. Written shortly after any panel
    // changes; the frame also calls this when it unloads. A panel whose size
    // is not known yet (never shown, never asked) is left out.
    bool SaveSizes() const;
    static QString sizesFile();

Q_SIGNALS:
    void PanelShown(pellor::platform::Panel *panel);
    void PanelHidden(pellor::platform::Panel *panel);
    // Mouse button (1 left, 2 right) pressed on a panel's title; x, y in twips.
    void PanelMouseDown(pellor::platform::Panel *panel, int button, int x, int y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPanelVisible(Panel *panel, bool visible);
    int sizeToKeep(const Panel *panel) const;
    bool onScreen(const Panel *panel) const;
    void applySize(Panel *panel, int twips);
    int currentSize(const Panel *panel) const;
    friend class PanelLayout;
    friend class Panel;

    QPointer<QMainWindow> m_frame;
    std::vector<std::unique_ptr<Panel>> m_panels;
    bool m_changing = false;
    QSet<QString> m_keptKeys;
    QTimer m_saveSoon;
};

} // namespace pellor::platform
Q_DECLARE_METATYPE(pellor::platform::Panel *)

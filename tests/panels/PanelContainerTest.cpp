#include "platform/panels/PanelContainer.h"

#include "platform/paths/AppPaths.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using pellor::platform::Panel;
using pellor::platform::PanelContainer;

namespace {
struct Frame
{
    QMainWindow window;
    PanelContainer container;

    Frame()
    {
        window.setCentralWidget(new QLabel(QStringLiteral("documents")));
        window.resize(1000, 700);
        container.AttachFrame(&window);
        container.DockForm(new QLabel(QStringLiteral("work")), 1, 4, QStringLiteral("workpanel"), 62);
        container.DockForm(new QLabel(QStringLiteral("look")), 1, 3, QStringLiteral("lookpanel"), 62);
        container.DockForm(new QLabel(QStringLiteral("out")), 1, 2, QStringLiteral("outpanel"), 62);
    }
    void show()
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
    }
};
} // namespace

TEST(PanelContainer, PanelsListedByIndexAndKey)
{
    Frame frame;
    ASSERT_EQ(frame.container.count(), 3);
    EXPECT_EQ(frame.container.Panels(1)->Key(), "workpanel");
    EXPECT_EQ(frame.container.Panels(3)->Key(), "outpanel");
    EXPECT_EQ(frame.container.Panels(QStringLiteral("LookPanel")), frame.container.Panels(2));
    EXPECT_EQ(frame.container.Panels(0), nullptr);
    EXPECT_EQ(frame.container.Panels(QStringLiteral("nopanel")), nullptr);
    // A key is docked once.
    EXPECT_FALSE(frame.container.DockForm(new QLabel, 1, 2, QStringLiteral("outpanel"), 62));
    EXPECT_EQ(frame.window.dockWidgetArea(frame.container.Panels(1)->dock()), Qt::RightDockWidgetArea);
    EXPECT_EQ(frame.window.dockWidgetArea(frame.container.Panels(2)->dock()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame.window.dockWidgetArea(frame.container.Panels(3)->dock()), Qt::BottomDockWidgetArea);
}

TEST(PanelContainer, HideAndShowAreReflectedAtOnceAndAnnounced)
{
    Frame frame;
    frame.show();
    QSignalSpy hidden(&frame.container, &PanelContainer::PanelHidden);
    QSignalSpy shown(&frame.container, &PanelContainer::PanelShown);
    // Listeners read the new state when they are told.
    bool visibleWhenTold = true;
    QObject::connect(&frame.container, &PanelContainer::PanelHidden, [&](Panel *panel) { visibleWhenTold = panel->Visible(); });

    frame.container.HidePanel(QStringLiteral("outpanel"));
    EXPECT_FALSE(frame.container.Panels(QStringLiteral("outpanel"))->Visible());
    ASSERT_EQ(hidden.count(), 1);
    EXPECT_EQ(hidden.at(0).at(0).value<Panel *>(), frame.container.Panels(3));
    EXPECT_FALSE(visibleWhenTold);
    EXPECT_FALSE(frame.container.Panels(3)->dock()->toggleViewAction()->isChecked());

    frame.container.HidePanel(3); // already hidden: nothing happens
    EXPECT_EQ(hidden.count(), 1);

    frame.container.ShowPanel(3);
    EXPECT_TRUE(frame.container.Panels(3)->Visible());
    EXPECT_EQ(shown.count(), 1);

    // The dock's own close button is a hide as well.
    frame.container.Panels(1)->dock()->close();
    EXPECT_FALSE(frame.container.Panels(1)->Visible());
    EXPECT_EQ(hidden.count(), 2);
}

TEST(PanelContainer, VisibilityIsKnownBeforeTheFrameIsShown)
{
    Frame frame;
    QSignalSpy hidden(&frame.container, &PanelContainer::PanelHidden);
    EXPECT_TRUE(frame.container.Panels(1)->Visible());
    frame.container.HidePanel(1);
    EXPECT_FALSE(frame.container.Panels(1)->Visible());
    EXPECT_EQ(hidden.count(), 1);
    frame.show();
    EXPECT_FALSE(frame.container.Panels(1)->dock()->isVisible());
    EXPECT_TRUE(frame.container.Panels(2)->dock()->isVisible());
}

TEST(PanelContainer, SizesComeBackAfterARestart)
{
    int savedOut = 0;
    int savedWork = 0;
    {
        Frame frame;
        frame.container.Panels(QStringLiteral("outpanel"))->Layout().setSize(2100);
        EXPECT_EQ(frame.container.Panels(QStringLiteral("outpanel"))->Layout().Size().toInt(), 2100);
        frame.show();
        frame.container.Panels(QStringLiteral("workpanel"))->Layout().setSize(3000);
        QTest::qWait(50);
        savedOut = frame.container.Panels(QStringLiteral("outpanel"))->Layout().Size().toInt();
        savedWork = frame.container.Panels(QStringLiteral("workpanel"))->Layout().Size().toInt();
        EXPECT_NEAR(savedOut, 2100, 30);
        EXPECT_NEAR(savedWork, 3000, 30);
        ASSERT_TRUE(frame.container.SaveSizes());
    }
    Frame again;
    again.container.ArrangePanels();
    again.show();
    EXPECT_EQ(again.container.Panels(QStringLiteral("outpanel"))->Layout().Size().toInt(), savedOut);
    EXPECT_EQ(again.container.Panels(QStringLiteral("workpanel"))->Layout().Size().toInt(), savedWork);
}

// No exit needed: a change on screen reaches the file by itself, and a panel
// hidden meanwhile is written at the size it had when it was last shown.
TEST(PanelContainer, SizesAreWrittenSoonAfterAPanelChanges)
{
    const auto keptSizes = [] {
        QFile file(PanelContainer::sizesFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    Frame frame;
    frame.show();
    Panel *work = frame.container.Panels(QStringLiteral("workpanel"));
    work->Layout().setSize(4500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return work->dock()->width() == 300; })) << work->dock()->width();
    frame.container.HidePanel(QStringLiteral("workpanel"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keptSizes().contains(QStringLiteral("workpanel=4500\n")); }));
    EXPECT_TRUE(keptSizes().contains(QStringLiteral("outpanel=")));
    EXPECT_EQ(work->Layout().Size().toInt(), 4500);
}

TEST(PanelContainer, BrokenSizesFileIsIgnored)
{
    QDir().mkpath(pellor::platform::AppPaths::configRoot());
    QFile file(PanelContainer::sizesFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("garbage\noutpanel=abc\n=5\nworkpanel=-20\nlookpanel=2147483647\n\xff\xfe");
    file.close();
    Frame frame;
    frame.container.ArrangePanels(); // must not crash nor apply nonsense
    EXPECT_LE(frame.container.Panels(QStringLiteral("lookpanel"))->Layout().Size().toInt(), 32767);
    frame.show();
    EXPECT_GT(frame.container.Panels(QStringLiteral("outpanel"))->Layout().Size().toInt(), 0);
}

TEST(PanelContainer, RightClickOnPanelIsReported)
{
    Frame frame;
    frame.show();
    QSignalSpy mouse(&frame.container, &PanelContainer::PanelMouseDown);
    QDockWidget *dock = frame.container.Panels(2)->dock();
    Q_EMIT dock->customContextMenuRequested(QPoint(4, 5));
    ASSERT_EQ(mouse.count(), 1);
    EXPECT_EQ(mouse.at(0).at(1).toInt(), 2);
    EXPECT_EQ(mouse.at(0).at(2).toInt(), 60);
    EXPECT_EQ(frame.container.Panels(2)->State(), Panel::Docked);
}

// Right clicks in the docked panes, with the press and the context-menu
// request the X server sends: each pane shows its own menu, and the frame's
// View menu comes only from a pane's title bar.
#include "Explorer Controls/FolderFileList.h"
#include "languages/frmLookup.h"
#include "panes/FileExplorer.h"
#include "panes/frmWork.h"
#include "platform/paths/AppPaths.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/UserActions.h"
#include "tests/support/realinput/RealInput.h"

#include <QApplication>
#include <QDockWidget>
#include <QAbstractItemView>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using namespace pellor::test;

namespace {

class PaneMenus : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        frame->resize(1400, 900);
        ASSERT_TRUE(realx::bringToFront(frame.get()));
    }
    // The menu that a right click at `pos` in `widget` pops up ("" for none).
    // A menu shown with exec() would hold the click until it closes: each
    // one is noted and closed as it shows.
    QString menuFromRightClick(QWidget *widget, QPoint pos = QPoint(-1, -1))
    {
        EXPECT_TRUE(QTest::qWaitFor([widget] { return widget->isVisible(); }, 3000))
            << widget->objectName().toStdString();
        QString shown;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&shown] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                if (shown.isEmpty())
                    shown = popup->objectName().isEmpty() ? QStringLiteral("<unnamed>") : popup->objectName();
                popup->close();
            }
        });
        watch.start(100);
        realx::rightClick(widget, pos);
        (void)QTest::qWaitFor([&shown] { return !shown.isEmpty(); }, 2000);
        return shown;
    }
    QDockWidget *dockOf(QWidget *pane)
    {
        for (QWidget *w = pane; w; w = w->parentWidget())
            if (auto *dock = qobject_cast<QDockWidget *>(w))
                return dock;
        return nullptr;
    }
};

} // namespace

TEST_F(PaneMenus, EachPaneShowsItsOwnMenu)
{
    frmLookup *lookup = frame->lookupToolbox;
    ASSERT_TRUE(lookup && dockOf(lookup));
    dockOf(lookup)->show();
    ASSERT_TRUE(writeBytes(pellor::platform::AppPaths::lookupFolder() + QStringLiteral("1.luk"), "/p name=Tags\r\n/p lang=all\r\n"));
    ASSERT_TRUE(chooseMenuItem(*frame, QStringLiteral("mnuRefreshlook")));
    ASSERT_TRUE(QTest::qWaitFor([lookup] { return lookup->tbFiles->count() > 0 && lookup->tbFiles->height() > 0; }, 3000));
    EXPECT_EQ(menuFromRightClick(lookup->tbFiles, lookup->tbFiles->tabRect(0).center()), QStringLiteral("mnuLookuptabs"));

    ASSERT_TRUE(frame->workDesk && dockOf(frame->workDesk));
    dockOf(frame->workDesk)->show();
    frame->workDesk->selectTab(frmWork::TabAllFiles);
    pellor::explorer::FolderFileList *files = frame->workDesk->explorer()->aFile;
    QWidget *viewport = files->findChild<QAbstractItemView *>()->viewport();
    const QString folder = TestEnvironment::instance()->makeDir(QStringLiteral("listed"));
    ASSERT_TRUE(writeBytes(folder + QStringLiteral("/a.txt"), "a"));
    files->FillPath(folder);
    // Empty space of the explorer's file list: the list's own view menu; a
    // row: the file's menu.
    ASSERT_TRUE(QTest::qWaitFor([files] { return !files->busy() && files->rowCount() > 0; }, 5000));
    auto *view = files->findChild<QAbstractItemView *>();
    const QRect firstRow = view->visualRect(view->model()->index(0, 0));
    ASSERT_LT(view->visualRect(view->model()->index(files->rowCount() - 1, 0)).bottom(), viewport->height() - 10);
    EXPECT_EQ(menuFromRightClick(viewport, QPoint(viewport->width() / 2, viewport->height() - 5)), QStringLiteral("mnuV"));
    const QString rowMenu = menuFromRightClick(viewport, firstRow.center());
    EXPECT_FALSE(rowMenu.isEmpty());
    EXPECT_NE(rowMenu, QStringLiteral("view"));
}

TEST_F(PaneMenus, APanesTitleBarShowsTheViewMenu)
{
    QDockWidget *dock = dockOf(frame->lookupToolbox);
    ASSERT_TRUE(dock);
    dock->show();
    ASSERT_TRUE(QTest::qWaitFor([dock] { return dock->isVisible(); }, 3000));
    // The title bar lies above the pane's own window.
    const int titleY = dock->widget()->geometry().top() / 2;
    ASSERT_GT(titleY, 0);
    EXPECT_EQ(menuFromRightClick(dock, QPoint(dock->width() / 2, titleY)), QStringLiteral("view"));
}

// The frame's life: load order, first start, settings across restarts,
// the temp folder, hand-over requests and the close question.

#include "core/frmSplash.h"
#include "core/modMain.h"
#include "core/modReg.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "mainwindow/frmMain.h"
#include "languages/frmLookup.h"
#include "panes/frmOutput.h"
#include "panes/frmWork.h"
#include "platform/panels/PanelContainer.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/registry/RegistryStore.h"
#include "mainwindow/MenuTree.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

using pellor::platform::AppPaths;
using pellor::platform::Panel;

namespace {

class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SettingsRootKey = QStringLiteral("Software\\Corvane\\Pellor");
        StartupDone = false;
        PendingOpenFiles.clear();
        pellor::platform::ScriptedPrompts::installNew();
    }

    std::unique_ptr<frmMain> load()
    {
        auto frame = std::make_unique<frmMain>();
        frame->Form_Load();
        return frame;
    }

    static void showAndSettle(frmMain &frame)
    {
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QTest::qWait(50);
    }

    static QString interfaceValue(const QString &section, const QString &name)
    {
        return GetInterfaceSetting(section, name, QStringLiteral("<missing>")).toString();
    }
};

// Counts the paint events of the widgets it watches.
struct PaintCounter : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

TEST_F(FrameTest, SplashShowsEveryLoadPhaseInOrder)
{
    frmSplash splash(AppPaths::appDataFolder());
    auto frame = load();
    const QStringList expected = {
        "Loading Toolbars..",
        "Initializing Editor Components..",
        "Loading Available Plugins..",
        "Reading Settings And Options..",
        "Loading Language Definitions..",
        "Initializing The Interface..",
    };
    EXPECT_EQ(splash.infoHistory(), expected);
    EXPECT_EQ(splash.lblInfo->text(), expected.last());
}

// The start keeps the event loop busy: the first phase is drawn at once,
// not when the loop next runs.
TEST_F(FrameTest, SplashDrawsTheFirstPhaseAtOnce)
{
    frmSplash splash(AppPaths::appDataFolder());
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    PaintCounter painted;
    splash.lblInfo->installEventFilter(&painted);
    splash.setInfo(QStringLiteral("Loading Toolbars.."));
    EXPECT_EQ(painted.count, 1);
    EXPECT_EQ(splash.lblInfo->text(), "Loading Toolbars..");
}

// Shown, the splash is drawn before the start goes on, and only once.
TEST_F(FrameTest, TheSplashIsDrawnOnceWhenShown)
{
    frmSplash splash(AppPaths::appDataFolder());
    PaintCounter painted;
    splash.installEventFilter(&painted);
    splash.showDrawn();
    EXPECT_EQ(painted.count, 1);
}

TEST_F(FrameTest, PanesAreDockedUnderTheirKeysOnTheirSides)
{
    auto frame = load();
    ASSERT_EQ(frame->ttMain->count(), 3);
    EXPECT_EQ(frame->ttMain->Panels(1)->Key(), "workpanel");
    EXPECT_EQ(frame->ttMain->Panels(2)->Key(), "lookpanel");
    EXPECT_EQ(frame->ttMain->Panels(3)->Key(), "outpanel");
    EXPECT_EQ(frame->dockWidgetArea(frame->ttMain->Panels(1)->dock()), Qt::RightDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(frame->ttMain->Panels(2)->dock()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(frame->ttMain->Panels(3)->dock()), Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame->ttMain->PanelGap, 10);
}

TEST_F(FrameTest, AFrameNeverLoadedFreesItsPanesAndShowsNoneOfThem)
{
    auto frame = std::make_unique<frmMain>();
    const QList<QPointer<QWidget>> panes = {frame->workDesk, frame->lookupToolbox, frame->assistantPane};
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    for (const QPointer<QWidget> &pane : panes) {
        ASSERT_TRUE(pane);
        EXPECT_FALSE(pane->isVisible()) << pane->metaObject()->className();
    }
    frame.reset();
    for (const QPointer<QWidget> &pane : panes)
        EXPECT_TRUE(pane.isNull());
}

TEST_F(FrameTest, FirstStartSizesTheAssistantPaneOnce)
{
    {
        auto frame = load();
        EXPECT_EQ(interfaceValue("Times", "First"), "0");
        showAndSettle(*frame);
        // The output box shows several lines, not one.
        QPlainTextEdit *box = frame->assistantPane->txtOp;
        const auto lines = [box] { return box->viewport()->height() / box->fontMetrics().lineSpacing(); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return lines() >= 6; })) << lines() << " lines";
        // The user makes it taller; the next start must keep that.
        frame->ttMain->Panels(QStringLiteral("outpanel"))->Layout().setSize(3000);
        QTest::qWait(50);
        frame->close();
    }
    auto again = load();
    showAndSettle(*again);
    EXPECT_NEAR(again->ttMain->Panels(QStringLiteral("outpanel"))->Layout().Size().toInt(), 3000, 30);
}

// Closed by its View menu item or by the dock's own close button, the work
// desk comes back at the width it had, not at the dock area's default, even
// after a run in which it stayed closed.
TEST_F(FrameTest, AClosedWorkDeskReopensAtItsWidthAfterARestart)
{
    const std::vector<std::pair<const char *, std::function<void(frmMain &)>>> ways = {
        {"View menu", [](frmMain &frame) { frame.menuItem(QStringLiteral("manager"))->trigger(); }},
        {"close button",
         [](frmMain &frame) {
             auto *dock = frame.ttMain->Panels(QStringLiteral("workpanel"))->dock();
             auto *close = dock->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_closebutton"));
             ASSERT_TRUE(close);
             QTest::mouseClick(close, Qt::LeftButton);
         }},
    };
    for (const auto &[way, closeDesk] : ways) {
        SCOPED_TRACE(way);
        int width = 0;
        {
            auto frame = load();
            showAndSettle(*frame);
            Panel *desk = frame->ttMain->Panels(QStringLiteral("workpanel"));
            desk->Layout().setSize(310 * 15);
            EXPECT_TRUE(QTest::qWaitFor([&] { return desk->dock()->width() == 310; })) << desk->dock()->width();
            width = desk->dock()->width();
            closeDesk(*frame);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !desk->Visible(); }));
            frame->close();
        }
        {
            // A whole run with the desk closed keeps its size too.
            auto between = load();
            showAndSettle(*between);
            between->close();
        }
        auto again = load();
        showAndSettle(*again);
        Panel *desk = again->ttMain->Panels(QStringLiteral("workpanel"));
        ASSERT_FALSE(desk->Visible());
        QAction *item = again->menuItem(QStringLiteral("manager"));
        EXPECT_FALSE(item->isChecked());
        item->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return desk->dock()->isVisible(); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return desk->dock()->width() == width; })) << desk->dock()->width();
        again->close();
    }
}

// An earlier version killed during its first start left the marker cleared
// and no pane layout: that start still counts as the first.
TEST_F(FrameTest, AClearedFirstStartMarkerWithoutAKeptLayoutStillSizesThePane)
{
    SaveInterfaceSetting(QStringLiteral("Times"), QStringLiteral("First"), 0);
    ASSERT_FALSE(QFile::exists(pellor::platform::PanelContainer::sizesFile()));
    auto frame = load();
    const int sized = frame->ttMain->Panels(QStringLiteral("outpanel"))->Layout().Size().toInt();
    EXPECT_GT(sized, frame->assistantPane->heightForOutputLines(8) * 15);
    QFile kept(pellor::platform::PanelContainer::sizesFile());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains("outpanel=" + QByteArray::number(sized) + "\n"));
}

TEST_F(FrameTest, PanelVisibilityAndPlacementComeBackAfterARestart)
{
    QSize placed;
    {
        auto frame = load();
        frame->setWindowState(Qt::WindowNoState);
        frame->setGeometry(40, 50, 700, 600); // within the headless screen (800 x 800)
        showAndSettle(*frame);
        placed = frame->geometry().size();
        frame->ttMain->HidePanel(QStringLiteral("lookpanel"));
        frame->close();
    }
    EXPECT_EQ(interfaceValue("QvBars", "lookpanel"), "False");
    EXPECT_EQ(interfaceValue("QvBars", "outpanel"), "True");
    EXPECT_EQ(GetRegString(pellor::platform::Hive::CurrentUser, SettingsRootKey + "\\Window\\", "windowstate", "x").toString(), "0");

    auto again = load();
    EXPECT_FALSE(again->ttMain->Panels(QStringLiteral("lookpanel"))->Visible());
    EXPECT_TRUE(again->ttMain->Panels(QStringLiteral("workpanel"))->Visible());
    EXPECT_FALSE(again->isMaximized());
    EXPECT_EQ(again->geometry().size(), placed);
}

// Each activation draws the cool bar again, and nothing else of the frame:
// the first one comes as the window appears, just after its first paint.
TEST_F(FrameTest, ActivationRedrawsTheBarsAndNotTheWholeFrame)
{
    auto frame = load();
    showAndSettle(*frame);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::qWait(50);
    PaintCounter bars, rest;
    frame->tBar->installEventFilter(&bars);
    for (QWidget *part : {static_cast<QWidget *>(frame->mdiArea->viewport()), static_cast<QWidget *>(frame->stBar),
                          frame->centralWidget()})
        part->installEventFilter(&rest);
    for (int activation = 0; activation < 3; ++activation) {
        QEvent change(QEvent::ActivationChange);
        QCoreApplication::sendEvent(frame.get(), &change);
        QTest::qWait(30);
    }
    EXPECT_GT(bars.count, 0);
    EXPECT_EQ(rest.count, 0);
}

TEST_F(FrameTest, NoStoredSettingsOpensMaximisedWithStatusBar)
{
    auto frame = load();
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(frame->stBar->isHidden());
    EXPECT_EQ(frame->picFiles->height(), 360 / 15);
    EXPECT_TRUE(frame->timAutosave.isActive());
    EXPECT_EQ(frame->timAutosave.interval(), 10000);
}

TEST_F(FrameTest, AutosaveSettingOffLeavesTheTimerStopped)
{
    SaveInterfaceSetting(QStringLiteral("Autosave"), QStringLiteral("Value"), false);
    auto frame = load();
    EXPECT_FALSE(frame->timAutosave.isActive());
}

TEST_F(FrameTest, FlushTempKeepsHiddenFilesAndTheAutosaveFolder)
{
    QDir().mkpath(AppPaths::autosaveFolder());
    const QString temp = AppPaths::tempFolder();
    for (const QString &name : {QStringLiteral("a.txt"), QStringLiteral("b.tmp"), QStringLiteral(".hidden")}) {
        QFile file(temp + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile kept(AppPaths::autosaveFolder() + QStringLiteral("/doc.auto"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();

    frmMain frame;
    frame.FlushTemp();
    EXPECT_FALSE(QFile::exists(temp + QStringLiteral("/a.txt")));
    EXPECT_FALSE(QFile::exists(temp + QStringLiteral("/b.tmp")));
    EXPECT_TRUE(QFile::exists(temp + QStringLiteral("/.hidden")));
    EXPECT_TRUE(QFile::exists(kept.fileName()));
}

TEST_F(FrameTest, OpenRequestsBeforeStartupEndAreQueuedInOrder)
{
    auto frame = load();
    frame->DdeExecute(QStringLiteral("op:\"/tmp/one file.txt\""));
    frame->DdeExecute(QStringLiteral("op:/tmp/two.txt"));
    frame->DdeExecute(QStringLiteral(" op:/tmp/ignored.txt"));
    EXPECT_EQ(PendingOpenFiles, QStringList({"/tmp/one file.txt", "/tmp/two.txt"}));

    StartupDone = true;
    const QString three = pellor::test::TestEnvironment::instance()->makeDir("handed") + "/three.txt";
    QFile file(three);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("three");
    file.close();
    frame->DdeExecute(QStringLiteral("op:") + three);
    EXPECT_EQ(PendingOpenFiles.size(), 2); // opened at once, not queued
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QList<frmDoc *> docs = AllDocuments();
        return docs.size() == 1 && docs[0]->Filename == three;
    }));
}

TEST_F(FrameTest, OpenRequestsDuringAModalWindowWaitForItToClose)
{
    auto frame = load();
    showAndSettle(*frame);
    StartupDone = true;
    QDialog modal(frame.get());
    QTimer::singleShot(0, &modal, [&] {
        frame->DdeExecute(QStringLiteral("op:/tmp/held.txt"));
        EXPECT_EQ(frame->heldOpenFiles(), QStringList({"/tmp/held.txt"}));
        modal.accept();
    });
    modal.exec();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->heldOpenFiles().isEmpty(); }));
}

TEST_F(FrameTest, OpenRequestsHeldDuringAModalWindowKeepOnlyTheNewest)
{
    auto frame = load();
    showAndSettle(*frame);
    StartupDone = true;
    const int sent = frmMain::MaxHeldOpenFiles + 5;
    const auto name = [](int i) { return QStringLiteral("/nonexistent/held-%1.txt").arg(i); };
    QDialog modal(frame.get());
    QTimer::singleShot(0, &modal, [&] {
        for (int i = 0; i < sent; ++i)
            frame->DdeExecute(QStringLiteral("op:") + name(i));
        const QStringList held = frame->heldOpenFiles();
        EXPECT_EQ(held.size(), frmMain::MaxHeldOpenFiles);
        EXPECT_EQ(held.value(0), name(5));
        EXPECT_EQ(held.value(held.size() - 1), name(sent - 1));
        modal.accept();
    });
    modal.exec();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->heldOpenFiles().isEmpty(); }));
    EXPECT_TRUE(frame->assistantPane->outputText().contains(QStringLiteral("the oldest 5 were dropped")))
        << frame->assistantPane->outputText().toStdString();
}

TEST_F(FrameTest, StatusRequestsWriteTheOutputBoxAtOnce)
{
    auto frame = load();
    frame->ttMain->HidePanel(QStringLiteral("outpanel"));
    frame->DdeExecute(QStringLiteral("st:compiling"));
    frame->DdeExecute(QStringLiteral("sn:plain line"));
    frame->DdeExecute(QStringLiteral("st:"));
    const QString text = frame->assistantPane->outputText();
    EXPECT_TRUE(text.contains(QStringLiteral("-> compiling"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("plain line")));
    EXPECT_FALSE(text.contains(QStringLiteral("-> plain line")));
    EXPECT_TRUE(frame->ttMain->Panels(QStringLiteral("outpanel"))->Visible());
}

TEST_F(FrameTest, ClosingSavesSettingsAndStopsTheTimer)
{
    auto frame = load();
    showAndSettle(*frame);
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(frame->windowTitle().startsWith(QStringLiteral("Closing - ")));
    EXPECT_FALSE(frame->timAutosave.isActive());
    EXPECT_EQ(interfaceValue("QvBars", "workpanel"), "True");
    EXPECT_EQ(GetRegString(pellor::platform::Hive::CurrentUser, SettingsRootKey + "\\Settings\\", "whitespace", "x").toString(), "False");
    EXPECT_TRUE(QFile::exists(pellor::platform::PanelContainer::sizesFile()));
}

TEST_F(FrameTest, DragWithoutFilesIsRefused)
{
    auto frame = load();
    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    QDragEnterEvent accepted(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.get(), &accepted);
    EXPECT_TRUE(accepted.isAccepted());
}

TEST_F(FrameTest, LanguageDefinitionsFillTheLanguageMenuAndTheNewButton)
{
    const QString shipped = pellor::test::sourceDir() + QStringLiteral("/data/language");
    QDir().mkpath(AppPaths::languageFolder());
    const QStringList files = QDir(shipped).entryList({QStringLiteral("*.qvl2")}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 2);
    for (const QString &file : files.mid(0, 2))
        ASSERT_TRUE(QFile::copy(shipped + QLatin1Char('/') + file, AppPaths::languageFolder() + file));

    auto frame = load();
    QMenu *language = pellor::mainwindow::findMenu(frame.get(), QStringLiteral("language"));
    ASSERT_NE(language, nullptr);
    QStringList loaded;
    for (QAction *action : language->actions())
        if (action->objectName() == QLatin1String("lang") && action->property("index").toInt() >= 2)
            loaded << action->data().toString();
    EXPECT_EQ(loaded, files.mid(0, 2));
    const QMenu *newMenu = frame->toolbarButton(QStringLiteral("new_document"))->defaultAction()->menu();
    EXPECT_GT(newMenu->actions().size(), 2); // "Text Document", "-", then one per extension
}

TEST_F(FrameTest, ExitClosesTheFrameLikeItsCloseBox)
{
    auto frame = load();
    showAndSettle(*frame);
    EXPECT_EQ(frame->ExecM(QStringLiteral("&EXIT")), QString());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(frame->windowTitle().startsWith(QStringLiteral("Closing - ")));
}

TEST_F(FrameTest, HugeStoredSizesGiveAFrameThatFitsTheScreen)
{
    const QString key = SettingsRootKey + QStringLiteral("\\Window\\");
    for (const char *name : {"width", "height", "tabs"})
        SaveRegString(pellor::platform::Hive::CurrentUser, key, QString::fromLatin1(name), QStringLiteral("2147483647"));
    SaveRegString(pellor::platform::Hive::CurrentUser, key, QStringLiteral("left"), QStringLiteral("-2147483648"));
    SaveRegString(pellor::platform::Hive::CurrentUser, key, QStringLiteral("windowstate"), QStringLiteral("0"));
    auto frame = load();
    const QRect available = frame->screen()->availableVirtualGeometry();
    EXPECT_TRUE(available.contains(frame->geometry())) << frame->geometry().width() << "x" << frame->geometry().height();
    EXPECT_EQ(frame->tabStripTwips(), 360);
    EXPECT_EQ(frame->picFiles->maximumHeight(), 360 / 15);
}

TEST_F(FrameTest, TabStripHeightIsKeptInTwipsAcrossARestart)
{
    {
        auto frame = load();
        frame->setTabStripTwips(400);
        frame->picFiles->hide(); // no document open
        frame->close();
    }
    EXPECT_EQ(GetRegString(pellor::platform::Hive::CurrentUser, SettingsRootKey + "\\Window\\", "tabs", "x").toString(), "400");
    auto again = load();
    EXPECT_EQ(again->tabStripTwips(), 400);
    EXPECT_TRUE(pellor::mainwindow::findMenuItem(again.get(), QStringLiteral("mnuWindowTabs"))->isChecked());
}

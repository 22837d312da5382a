// The frame's bars: bands across restarts, toolbar buttons reaching the
// dispatcher, drop-down entries, status panels and the window tab strip.

#include "core/modMain.h"
#include "core/modReg.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

extern bool SkipTabClick;

namespace {
std::unique_ptr<frmMain> loadFrame()
{
    auto frame = std::make_unique<frmMain>();
    frame->Form_Load();
    return frame;
}
} // namespace

TEST(FrameBars, BandVisibilityComesBackAfterARestart)
{
    {
        auto frame = loadFrame();
        // View > Toolbars: the browser toolbar off.
        QAction *item = pellor::mainwindow::findMenuItem(frame.get(), QStringLiteral("tb"), 1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), "Browser Toolbar");
        EXPECT_TRUE(item->isChecked());
        item->trigger();
        EXPECT_TRUE(frame->tNetbar->isHidden());
        EXPECT_FALSE(frame->tbMain->isVisible()); // the HTML band is hidden at every start
        frame->close();
    }
    EXPECT_EQ(GetInterfaceSetting("Toolbars", "Toolbar2", "x").toString(), "False");
    EXPECT_EQ(GetInterfaceSetting("Toolbars", "Toolbar1", "x").toString(), "True");
    EXPECT_EQ(GetInterfaceSetting("Toolbars", "Toolbar4", "x").toString(), "False");

    // The HTML band's stored visibility is never applied at start.
    SaveInterfaceSetting("Toolbars", "Toolbar4", true);
    auto again = loadFrame();
    EXPECT_TRUE(again->tNetbar->isHidden());
    EXPECT_FALSE(again->tBar->isHidden());
    EXPECT_TRUE(again->tbMain->isHidden());
    EXPECT_FALSE(pellor::mainwindow::findMenuItem(again.get(), QStringLiteral("tb"), 1)->isChecked());
}

TEST(FrameBars, ToolbarButtonsPassTheirKeysToTheDispatcher)
{
    auto frame = loadFrame();
    QStringList ran;
    frame->dispatcher.setBody(QStringLiteral("deletefile"), [&] { ran << "delete"; return QString(); });
    frame->dispatcher.setBody(QStringLiteral("findfile"), [&] { ran << "find"; return QString(); });
    frame->dispatcher.setBody(QStringLiteral("Show_Workdesk"), [&] { ran << "workdesk"; return QString(); });
    frame->tBar_ButtonClick(QStringLiteral("Delete"));
    frame->tBar_ButtonClick(QStringLiteral("  find "));
    // The real button goes the same way (one that needs no open document).
    ASSERT_NE(frame->toolbarButton(QStringLiteral("show_workdesk")), nullptr);
    frame->toolbarButton(QStringLiteral("show_workdesk"))->click();
    EXPECT_EQ(ran, QStringList({"delete", "find", "workdesk"}));
}

TEST(FrameBars, DropDownEntriesMakeDocumentsOrRunCommands)
{
    auto frame = loadFrame();
    QStringList made;
    frame->createNewDocument = [&](const QString &type, const QString &) { made << type; };
    QMenu *newMenu = frame->toolbarButton(QStringLiteral("new_document"))->defaultAction()->menu();
    ASSERT_NE(newMenu, nullptr);
    ASSERT_FALSE(newMenu->actions().isEmpty());
    newMenu->actions().first()->trigger(); // "Text Document"
    frame->tBar_ButtonMenuClick(QStringLiteral("br1"), QString()); // the separator's key runs nothing
    EXPECT_EQ(made.size(), 1);
    EXPECT_EQ(made.first().toUpper(), "TXT");

    frame->setNewButtonMenu({{"Text Document", "TXT"}, {"-", "-"}, {"c - C/C++ Source Document", "c"}});
    newMenu->actions().last()->trigger();
    EXPECT_EQ(made.last(), "c");
}

TEST(FrameBars, StatusPanelsStartWithTheirTexts)
{
    auto frame = loadFrame();
    const QStringList texts = {"Welcome to Pellor", "", "Language", "CAPS", "INS", "NUM"};
    for (int panel = 1; panel <= 6; ++panel) {
        ASSERT_NE(frame->statusPanel(panel), nullptr) << panel;
        EXPECT_EQ(frame->statusPanel(panel)->text(), texts[panel - 1]) << panel;
    }
    EXPECT_EQ(frame->statusPanel(7), nullptr);
}

TEST(FrameBars, TabClickHonoursTheOneShotFlags)
{
    auto frame = loadFrame();
    frame->tbFiles->addTab(QStringLiteral("a.txt"));
    frame->tbFiles->setTabData(0, QStringLiteral("key3"));
    SkipTabClick = true;
    frame->tbFiles_Click();
    EXPECT_FALSE(SkipTabClick);
    frame->WindowFlag = true;
    frame->tbFiles_Click();
    EXPECT_FALSE(frame->WindowFlag);
    frame->tbFiles_Click(); // an empty slot focuses nothing
}

TEST(FrameBars, AddressBandTakesHalfTheWidth)
{
    auto frame = loadFrame();
    frame->setWindowState(Qt::WindowNoState);
    frame->resize(1600, 800);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    const int band = frame->cmbAddress->width() + frame->addressBand->findChild<QLabel *>()->sizeHint().width();
    EXPECT_NEAR(band, frame->width() / 2, 4);
}

// Every toolbar button shows a picture, also greyed out while it is disabled,
// whether or not its band was on screen when the picture was asked for.
TEST(FrameBars, EveryToolbarButtonHasAPicture)
{
    auto frame = loadFrame();
    int seen = 0;
    for (QToolBar *band : {frame->tBar, frame->tNetbar}) {
        for (QAction *action : band->actions()) {
            if (action->isSeparator() || action->objectName().isEmpty())
                continue;
            ++seen;
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                const QImage picture = action->icon().pixmap(QSize(16, 16), mode).toImage();
                EXPECT_FALSE(picture.isNull()) << action->objectName().toStdString();
            }
        }
    }
    EXPECT_GE(seen, 20);
}

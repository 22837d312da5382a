// The file context menu of the panes, shown as a real popup and chosen from
// with keys as a user does.

#include "core/modShell.h"
#include "mainwindow/FileContextMenu.h"
#include "platform/editor/CodeEditor.h"
#include "tests/support/FrameFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

using namespace pellor;

namespace {

class FileMenuTest : public test::FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        list = new QListWidget(frame.get());
        list->addItems({QStringLiteral("one"), QStringLiteral("two")});
        list->setGeometry(0, 0, 200, 300);
        list->show();
        SetShellOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        SetShellOpener({});
        FrameFixture::TearDown();
    }

    // Presses `key` in the popup menu as soon as it shows; records what it showed.
    void whenMenuShows(Qt::Key key)
    {
        auto tries = std::make_shared<int>(0);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, key, poll, tries] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (menu && menu->isVisible()) {
                for (QAction *action : menu->actions())
                    if (!action->isSeparator())
                        shown << action->text();
                QTest::keyClick(menu, key);
            } else if (++*tries < 500) {
                QTimer::singleShot(10, *poll);
            }
        };
        QTimer::singleShot(0, *poll);
    }

    QListWidget *list = nullptr;
    QStringList shown;
    QList<QUrl> opened;
};

TEST_F(FileMenuTest, EmptyPathFocusesTheControlAndShowsNoMenu)
{
    list->clearFocus();
    frame->setFocus();
    EXPECT_FALSE(frame->FileContextMenu(list, QString(), 150, 300));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([this] { return list->hasFocus(); }));
}

TEST_F(FileMenuTest, OpenNowOpensTheFileInTheEditorWithoutRefresh)
{
    const QString path = file(QStringLiteral("a.txt"), "hello");
    whenMenuShows(Qt::Key_O);
    EXPECT_FALSE(frame->FileContextMenu(list, path, 150, 300));
    EXPECT_EQ(shown, QStringList({"&Open Now", "Open &With Default Application", "Open Containing &Folder",
                                  "&Copy Path", "&Rename...", "Move to &Trash"}));
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(ActiveDocument()->Filename, path);
    EXPECT_EQ(ActiveDocument()->rt->Text(), "hello");
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(FileMenuTest, DismissingTheMenuChangesNothing)
{
    const QString path = file(QStringLiteral("a.txt"), "hello");
    whenMenuShows(Qt::Key_Escape);
    EXPECT_FALSE(frame->FileContextMenu(list, path, 150, 300));
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(ActiveDocument(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(FileMenuTest, DesktopEntriesRunAndAskForARefresh)
{
    const QString path = file(QStringLiteral("a.txt"), "hello");

    whenMenuShows(Qt::Key_W);
    EXPECT_TRUE(frame->FileContextMenu(list, path, 150, 300));
    whenMenuShows(Qt::Key_F);
    EXPECT_TRUE(frame->FileContextMenu(list, path, 150, 300));
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(path), QUrl::fromLocalFile(dir)}));

    QGuiApplication::clipboard()->clear();
    whenMenuShows(Qt::Key_C);
    EXPECT_TRUE(frame->FileContextMenu(list, path, 150, 300));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path);
    EXPECT_EQ(ActiveDocument(), nullptr);
}

TEST_F(FileMenuTest, RenameRenamesOnDiskAndRefusesBadOrTakenNames)
{
    const QString path = file(QStringLiteral("a.txt"), "hello");
    file(QStringLiteral("taken.txt"), "other");
    struct Case
    {
        QString answer;
        bool renamed;
        bool refused; // told in a message
    } cases[] = {
        {QStringLiteral("sub/b.txt"), false, true},
        {QStringLiteral(".."), false, true},
        {QStringLiteral("taken.txt"), false, true},
        {QStringLiteral("b.txt"), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        const int messages = prompts->askedOf(QStringLiteral("messageBox")).size();
        prompts->answerText(c.answer);
        whenMenuShows(Qt::Key_R);
        EXPECT_TRUE(frame->FileContextMenu(list, path, 150, 300));
        EXPECT_EQ(QFileInfo::exists(path), !c.renamed);
        EXPECT_EQ(prompts->askedOf(QStringLiteral("messageBox")).size() - messages, c.refused ? 1 : 0);
    }
    EXPECT_EQ(test::readBytes(dir + QStringLiteral("/b.txt")), "hello");
    EXPECT_EQ(test::readBytes(dir + QStringLiteral("/taken.txt")), "other");
    EXPECT_EQ(prompts->askedOf(QStringLiteral("inputText")).first().initial, "a.txt");
}

TEST_F(FileMenuTest, MoveToTrashAsksFirstAndKeepsTheFileForRestoring)
{
    const QString path = file(QStringLiteral("a.txt"), "hello");
    prompts->answer(platform::vbNo);
    whenMenuShows(Qt::Key_T);
    EXPECT_TRUE(frame->FileContextMenu(list, path, 150, 300));
    EXPECT_TRUE(QFileInfo::exists(path));

    prompts->answer(platform::vbYes);
    whenMenuShows(Qt::Key_T);
    EXPECT_TRUE(frame->FileContextMenu(list, path, 150, 300));
    EXPECT_FALSE(QFileInfo::exists(path));
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
    EXPECT_EQ(test::readBytes(trash + "/files/a.txt"), "hello");
    EXPECT_TRUE(test::readBytes(trash + "/info/a.txt.trashinfo").contains("Path=" + path.toUtf8()));
}

TEST_F(FileMenuTest, ListTwinShowsTheMenuOnlyOverAnItem)
{
    const QString path = file(QStringLiteral("a.txt"), "hello");
    frame->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame->hasFocus(); }));
    EXPECT_FALSE(frame->ShellContextMenu(list, path, 150, 15 * 250)); // below the last item
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(frame->focusWidget(), frame.get());

    const QRect first = list->visualItemRect(list->item(0));
    whenMenuShows(Qt::Key_C);
    EXPECT_TRUE(frame->ShellContextMenu(list, path, 15 * first.center().x(), 15 * first.center().y()));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path);
    EXPECT_EQ(frame->focusWidget(), list); // the offscreen popup leaves no window active behind it
}

TEST(FileMenuPoint, TwipsBecomePixelsOfTheClientArea)
{
    QListWidget list;
    list.setGeometry(40, 50, 200, 200);
    struct Case
    {
        double x, y;
        QPoint client;
    } cases[] = {{150, 300, {10, 20}}, {44.5, 45.5, {2, 3}}, {14.4, 0, {0, 0}}};
    for (const Case &c : cases)
        EXPECT_EQ(mainwindow::FileContextMenu::screenPoint(&list, c.x, c.y),
                  list.viewport()->mapToGlobal(c.client))
            << c.x << "," << c.y;
}

} // namespace

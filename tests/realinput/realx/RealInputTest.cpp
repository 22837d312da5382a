// The real-X layer itself: keys and clicks sent through the X server reach
// the focused widget with their modifiers, a right click opens a context
// menu, and the window manager stacks and activates windows.
#include "tests/support/realinput/RealInput.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace pellor::test;

TEST(RealInput, RunsOnARealServerWithAWindowManager)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget window;
    window.resize(300, 200);
    ASSERT_TRUE(realx::bringToFront(&window));
    // The window manager frames the window: its frame is larger than its inside.
    EXPECT_GT(window.frameGeometry().height(), window.geometry().height());
}

TEST(RealInput, KeysReachTheFocusWithTheirModifiers)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *line = new QLineEdit(&window);
    layout->addWidget(line);
    int shortcuts = 0;
    auto *shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+K")), &window);
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcuts; });
    ASSERT_TRUE(realx::bringToFront(&window));
    line->setFocus();

    realx::typeText(QStringLiteral("Abc:1 ?"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->text() == QStringLiteral("Abc:1 ?"); }, 3000))
        << line->text().toStdString();
    realx::pressKeys(QStringLiteral("Home"));
    realx::pressKeys(QStringLiteral("Shift+End"));
    realx::pressKeys(QStringLiteral("Ctrl+Shift+K"));
    EXPECT_EQ(shortcuts, 1);
    EXPECT_EQ(line->selectedText(), line->text());
    realx::typeText(QStringLiteral("z"));
    EXPECT_EQ(line->text(), QStringLiteral("z"));
}

TEST(RealInput, ARightClickOpensTheContextMenuWhereTheUserClicked)
{
    QWidget window;
    window.resize(300, 200);
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    QPoint asked(-1, -1);
    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    QObject::connect(&window, &QWidget::customContextMenuRequested, [&](const QPoint &pos) {
        asked = pos;
        menu.popup(window.mapToGlobal(pos));
    });
    ASSERT_TRUE(realx::bringToFront(&window));
    realx::rightClick(&window, QPoint(40, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; }, 3000));
    EXPECT_EQ(asked, QPoint(40, 50));
    realx::pressKeys(QStringLiteral("Escape"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu.isVisible(); }, 3000));
}

#pragma once
// The binary editor's window, shown offscreen with scripted prompts, driven
// through its buttons, menus and keys sent to the focused widget.

#include "Code/Hexedit/frmBin.h"
#include "platform/prompt/Prompt.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace veltobin::test {

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// n bytes counting 0, 1, 2, ... (mod 256).
inline QByteArray counting(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(i & 0xFF);
    return b;
}

class BinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prompts = &pellor::platform::ScriptedPrompts::installNew();
        dir = pellor::test::TestEnvironment::instance()->makeDir(
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        win = std::make_unique<frmBin>();
        win->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    }

    void TearDown() override
    {
        win->Modified = false; // no close question left for the destructor
        win.reset();
    }

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir + QLatin1Char('/') + name;
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }

    // Opens a file the way the command line does.
    void start(const QString &path)
    {
        win->StartFile = path;
        win->cmdFileOpen_Click();
    }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), k, mods);
    }
    void type(const char *text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text)); }

    QAction *menuItem(const QString &menu, const QString &item)
    {
        for (QAction *top : win->menuBar()->actions()) {
            if (top->text() != menu)
                continue;
            for (QAction *a : top->menu()->actions()) {
                if (a->text() == item)
                    return a;
            }
        }
        ADD_FAILURE() << "no menu item " << item.toStdString();
        return nullptr;
    }
    void trigger(const QString &menu, const QString &item)
    {
        if (QAction *a = menuItem(menu, item))
            a->trigger();
    }

    QString lastMessage() const
    {
        const auto asked = prompts->askedOf(QStringLiteral("messageBox"));
        return asked.isEmpty() ? QString() : asked.last().text;
    }

    // The pixels of one cell of the hex or character pane, as drawn.
    QImage cell(QWidget *pane, int cellWidth, int row, int col)
    {
        return pane->grab().toImage().copy(col * cellWidth, row * win->HexRowHeight, cellWidth, win->HexRowHeight);
    }
    static bool holds(const QImage &image, const QColor &colour)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }
    // Some text is drawn there (the panes are white underneath).
    static bool inked(const QImage &image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() < 128)
                    return true;
        return false;
    }

    pellor::platform::ScriptedPrompts *prompts = nullptr;
    QString dir;
    std::unique_ptr<frmBin> win;
};

} // namespace veltobin::test

// The Language menu as it shows on screen: its separators keep their place
// even where two meet or one ends the menu.
#include "platform/paths/AppPaths.h"
#include "tests/support/FrameFixture.h"

#include <QMenu>
#include <QTest>

using namespace pellor;

namespace {

class LanguageMenuTest : public test::FrameFixture
{
protected:
    // Definitions placed before the frame loads, as a user's language folder holds them.
    void writeDefinition(const QByteArray &body)
    {
        definition = platform::AppPaths::languageFolder() + QStringLiteral("/Alpha.qvl2");
        ASSERT_TRUE(test::writeBytes(definition, body));
    }
    void TearDown() override
    {
        FrameFixture::TearDown();
        if (!definition.isEmpty())
            QFile::remove(definition);
    }

    // The heights of the menu's separators, as the menu is shown.
    QList<int> shownSeparatorHeights()
    {
        QMenu *menu = frame->menu(QStringLiteral("language"));
        if (!menu)
            return {};
        menu->popup(frame->mapToGlobal(QPoint(10, 10)));
        if (!QTest::qWaitForWindowExposed(menu))
            return {};
        QList<int> heights;
        for (QAction *action : menu->actions())
            if (action->isSeparator())
                heights << menu->actionGeometry(action).height();
        menu->close();
        return heights;
    }

    QString definition;
};

class LanguageMenuWithBreakTest : public LanguageMenuTest
{
protected:
    void SetUp() override
    {
        writeDefinition("Name=Alpha\r\nBreak=1\r\nExtensions=alp\r\n");
        LanguageMenuTest::SetUp();
    }
};

} // namespace

TEST_F(LanguageMenuTest, WithNoLanguagesTheFixedSeparatorShows)
{
    const QList<int> heights = shownSeparatorHeights();
    ASSERT_EQ(heights.size(), 1);
    EXPECT_GT(heights[0], 0);
}

TEST_F(LanguageMenuWithBreakTest, AFirstLanguageWithABreakShowsBothSeparators)
{
    const QList<int> heights = shownSeparatorHeights();
    ASSERT_EQ(heights.size(), 2);
    EXPECT_GT(heights[0], 0);
    EXPECT_GT(heights[1], 0);
}

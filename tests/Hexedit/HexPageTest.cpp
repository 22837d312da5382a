// The page arithmetic behind every movement command.
#include "Code/Hexedit/HexPage.h"

#include <gtest/gtest.h>

using namespace veltobin;

namespace {

PageState at(qint64 size, qint64 pageStart, int row, int col)
{
    PageState s{size, pageStart, 0, row, col};
    s.cutToFile();
    return s;
}

} // namespace

TEST(HexPage, DigitsOfAByte)
{
    EXPECT_EQ(binaryText(0x7F), "01111111");
    EXPECT_EQ(binaryText(0), "00000000");
    EXPECT_EQ(binaryText(0x41), "01000001");
    EXPECT_EQ(hexText(9), "09");
    EXPECT_EQ(hexText(0xFF), "FF");
    EXPECT_EQ(pageHolding(0), 1);
    EXPECT_EQ(pageHolding(512), 1);
    EXPECT_EQ(pageHolding(513), 513);
    EXPECT_EQ(pageHolding(qint64(3) << 30), (qint64(3) << 30) - 511);
}

TEST(HexPage, Movements)
{
    using Command = bool (PageState::*)();
    const struct Case
    {
        const char *name;
        PageState before;
        Command command;
        bool moved;
        qint64 pageStart, pageEnd, current;
    } cases[] = {
        {"down in the last row scrolls", at(1000, 1, 31, 0), &PageState::down, true, 17, 528, 513},
        {"down near the end of a long file", at(1000, 513, 30, 4), &PageState::down, true, 529, 1000, 1000},
        {"down near the end of a short file", at(300, 1, 18, 5), &PageState::down, true, 1, 300, 294},
        {"down on the last byte", at(300, 1, 18, 11), &PageState::down, false, 1, 300, 300},
        {"up in the first row scrolls", at(1000, 17, 0, 3), &PageState::up, true, 1, 512, 4},
        {"up on the first page's first row", at(1000, 1, 0, 3), &PageState::up, false, 1, 512, 4},
        {"right at the page's end scrolls", at(1000, 1, 31, 15), &PageState::right, true, 17, 528, 513},
        {"right wraps to the next row", at(1000, 1, 3, 15), &PageState::right, true, 1, 512, 65},
        {"right on the last byte", at(20, 1, 1, 3), &PageState::right, false, 1, 20, 20},
        {"left wraps to the row above", at(1000, 1, 3, 0), &PageState::left, true, 1, 512, 48},
        {"left at the page's start scrolls", at(1000, 17, 0, 0), &PageState::left, true, 1, 512, 16},
        {"left on byte 1", at(1000, 1, 0, 0), &PageState::left, false, 1, 512, 1},
        {"page down moves the box off the file", at(600, 1, 30, 0), &PageState::pageDown, true, 513, 600, 600},
        {"page down on the last page", at(600, 513, 0, 0), &PageState::pageDown, false, 513, 600, 513},
        {"page down in a one-page file", at(512, 1, 0, 0), &PageState::pageDown, false, 1, 512, 1},
        {"page up stops at the start", at(2000, 17, 2, 2), &PageState::pageUp, true, 1, 512, 35},
        {"last keeps the box's cell", at(2000, 1, 0, 5), &PageState::last, true, 1537, 2000, 1542},
        {"last again goes to the last byte", at(2000, 1537, 0, 5), &PageState::last, true, 1537, 2000, 2000},
        {"first", at(2000, 1537, 4, 5), &PageState::first, true, 1, 512, 1},
    };
    for (const Case &c : cases) {
        PageState s = c.before;
        EXPECT_EQ((s.*c.command)(), c.moved) << c.name;
        EXPECT_EQ(s.pageStart, c.pageStart) << c.name;
        EXPECT_EQ(s.pageEnd, c.pageEnd) << c.name;
        EXPECT_EQ(s.current(), c.current) << c.name;
    }
}

TEST(HexPage, RepairShowsTheLastPageOfAFileThatShrankUnderThePage)
{
    PageState s{1000, 993, 1008, 5, 0};
    s.repair();
    EXPECT_EQ(s.pageStart, 513);
    EXPECT_EQ(s.pageEnd, 1000);
    PageState huge{qint64(3) << 30, 1, 512, 0, 0};
    EXPECT_TRUE(huge.last());
    EXPECT_EQ(huge.pageEnd, qint64(3) << 30);
}

/*
 * Checks that characters which control or reorder text are replaced by visible escapes, while
 * ordinary text, accented and Japanese letters included, passes unchanged.
 */
#include "platform/text/VisibleText.h"

#include <gtest/gtest.h>

using pellor::HasControlCharacter;
using pellor::VisibleText;

TEST(VisibleText, MarksThatActAreWrittenOut)
{
    const struct { QString text, shown; bool control; } cases[] = {
        {"plain name.txt", "plain name.txt", false},
        {"", "", false},
        {QString::fromUtf8("caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.txt"), QString::fromUtf8("caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.txt"), false},
        {"a\rb\nc\td", "a\\u000Db\\u000Ac\\u0009d", true},
        {QString("nul") + QChar(0) + "x", "nul\\u0000x", true},
        {"del\x7f", "del\\u007F", true},
        {QString("c1") + QChar(0x85), "c1\\u0085", true},
        // Direction marks are no control characters, but they turn what follows.
        {QString("evil") + QChar(0x202E) + "txt.exe", "evil\\u202Etxt.exe", false},
        {QString(QChar(0x2066)) + "x" + QChar(0x2069) + QChar(0x200F) + QChar(0x061C), "\\u2066x\\u2069\\u200F\\u061C", false},
        {QString("line") + QChar(0x2028) + "two", "line\\u2028two", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VisibleText(c.text), c.shown) << c.shown.toStdString();
        EXPECT_EQ(HasControlCharacter(c.text), c.control) << c.shown.toStdString();
    }
}

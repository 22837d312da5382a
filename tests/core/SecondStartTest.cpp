#include "core/modMain.h"
#include "platform/prompt/Prompt.h"

#include <gtest/gtest.h>

using namespace pellor::platform;

TEST(SecondStart, WithoutCommandLineSaysAnotherInstanceRuns)
{
    auto &prompts = ScriptedPrompts::installNew();
    EXPECT_EQ(pellor::SecondStart(QString()), 0);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, "Another instance of Pellor is already running");
    EXPECT_EQ(prompts.asked[0].title, "Pellor");
    EXPECT_EQ(prompts.asked[0].style, vbInformation);
}

TEST(SecondStart, FailedHandOverExplainsWhy)
{
    auto &prompts = ScriptedPrompts::installNew();
    EXPECT_NE(pellor::SecondStart(QStringLiteral("/tmp/a.txt")), 0);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].text.startsWith("Unable to open file(s) this time. Possible reasons are - \r\n\r\n"));
    EXPECT_TRUE(prompts.asked[0].text.endsWith("\r\n-Pellor is either initializing or closing."));
}

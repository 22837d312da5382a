/*
 * Checks that a ScriptControl without a UI handler accepts an assignment.
 */
#include "platform/script/ScriptControl.h"
#include <gtest/gtest.h>
TEST(ScriptSmoke, Builds) { pellor::platform::ScriptControl sc; EXPECT_TRUE(sc.AddCode("x = 1")); }

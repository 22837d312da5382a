#include "tests/support/TestEnvironment.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(TestEnvironment, HomeIsPrivate)
{
    const auto *env = pellor::test::TestEnvironment::instance();
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), env->dataHome());
}

// Test entry: every test program runs headless with a private home.
#include "platform/prompt/Prompt.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing tests for ctest needs no window system nor a home.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    pellor::test::TestEnvironment env;
    // The web engine, loaded later as a component, shares its GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellor"));
    // No test may wait on a real dialog: questions get the scripted answers
    // (or their defaults) unless a test installs its own.
    pellor::platform::ScriptedPrompts::installNew();
    return RUN_ALL_TESTS();
}

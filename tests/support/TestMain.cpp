// Test entry: every test program runs headless, each case with a private home.
#include "platform/prompt/Prompt.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Gives every case fresh folders, so a case sees what it would see in a
// process of its own. (Settings stores are cached by file path, so the new
// folders also mean new stores.)
class FreshFolders : public ::testing::EmptyTestEventListener
{
public:
    explicit FreshFolders(pellor::test::TestEnvironment &env) : m_env(env) {}
    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_env.renew();
    }

private:
    pellor::test::TestEnvironment &m_env;
};

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing tests for ctest needs no window system nor a home.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    pellor::test::TestEnvironment env;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellor"));
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshFolders(env));
    // No test may wait on a real dialog: questions get the scripted answers
    // (or their defaults) unless a test installs its own.
    pellor::platform::ScriptedPrompts::installNew();
    return RUN_ALL_TESTS();
}

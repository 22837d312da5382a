// The "binary_editor" command starts the binary editor built beside Pellor.
#include "tests/commands/CommandsFixture.h"
#include "tests/support/Processes.h"

#include "platform/paths/AppPaths.h"

using pellor::test::CommandsTest;

TEST_F(CommandsTest, BinaryEditorCommandStartsTheBuiltBinaryEditor)
{
    const QString editor = pellor::test::binDir() + "/veltobin";
    pellor::platform::AppPaths::setProgramFolder(pellor::test::binDir());
    EXPECT_EQ(exec("binary_editor"), "");
    pellor::platform::AppPaths::setProgramFolder(QString());
    qint64 pid = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (pid = pellor::test::findProcess({editor})) != 0; }, 10000));
    pellor::test::endProcess(pid);
}

// Pellor hands binary files to the binary editor built beside it.
#include "tests/documents/DocumentFixture.h"
#include "tests/support/Processes.h"

using pellor::test::DocumentTest;

TEST_F(DocumentTest, TheBinaryFileQuestionStartsTheBuiltBinaryEditorOnTheFile)
{
    const QString exe = file("a tool.exe", QByteArray("MZ\x90\0", 4));
    const QString editor = pellor::test::binDir() + "/veltobin";
    ASSERT_TRUE(QFileInfo(editor).isExecutable());
    pellor::platform::AppPaths::setProgramFolder(pellor::test::binDir());
    prompts->answer(pellor::platform::vbYes);
    EXPECT_TRUE(OpenDocumentFile(exe));
    pellor::platform::AppPaths::setProgramFolder(QString());

    qint64 pid = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (pid = pellor::test::findProcess({editor, exe})) != 0; }, 10000));
    // The editor has the file open: it reads the bytes it shows from it.
    const bool opened = QTest::qWaitFor([&] { return pellor::test::processHoldsFile(pid, exe); }, 10000);
    pellor::test::endProcess(pid);
    EXPECT_TRUE(opened);
    EXPECT_EQ(prompts->askedOf("messageBox").size(), 1);
}

// A file that is there but cannot be read: File > Open tells the user so, and
// no window is left behind.

#include "tests/documents/DocumentFixture.h"
#include "tests/support/UserActions.h"

#include <QDir>
#include <unistd.h>

using pellor::test::DocumentTest;

TEST_F(DocumentTest, OpeningAFileThatCannotBeReadSaysSo)
{
    struct Case
    {
        const char *name;
        std::function<QString()> make; // the path; empty when the case cannot be made here
    };
    const Case cases[] = {
        {"a folder in the file's place", [&] {
             const QString path = dir + "/folder.txt";
             QDir().mkpath(path);
             return path;
         }},
        {"a file without read permission", [&]() -> QString {
             if (geteuid() == 0)
                 return {}; // root reads it anyway
             const QString path = file("locked.txt", "secret\n");
             QFile::setPermissions(path, QFileDevice::WriteOwner);
             return path;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.make();
        if (path.isEmpty())
            continue;
        prompts->asked.clear();
        prompts->answerFiles({path});
        ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuOpen"));
        const auto boxes = prompts->askedOf("messageBox");
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].title, "Unable To Open");
        EXPECT_EQ(boxes[0].text, "Unable to open the file " + path + ". The file may not exists.");
        EXPECT_EQ(boxes[0].style, pellor::platform::vbInformation);
        EXPECT_TRUE(AllDocuments().isEmpty());
        EXPECT_EQ(tabCount(), 0);
    }
}

// A file that is there but cannot be read, and anything that is not a file
// at all (a folder, a named pipe, a device): every way of opening one tells
// the user so, nothing is read, and no window is left behind.

#include "tests/documents/DocumentFixture.h"
#include "core/modMain.h"
#include "panes/frmOutput.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/UserActions.h"

#include <QDir>
#include <QTreeWidget>
#include <unistd.h>

using pellor::test::DocumentTest;

// Sends paths that must be refused through the program's ways of opening a file and checks the
// result from outside: one message box with an exact title and text, no document, no tab. Both
// tests loop over a table and share the fixture's frame and scripted prompts. A round clears the
// record of prompts, queues an answer where a dialog will ask, triggers the opening and reads the
// record back. The second test crosses three ways with three kinds of path, then asks the pipe
// whether it was ever opened for reading.
TEST_F(DocumentTest, OpeningAFileThatCannotBeReadSaysSo)
{
    struct Case
    {
        const char *name;
        std::function<QString()> make; // the path; empty when the case cannot be made here
    };
    const Case cases[] = {
        {"a file without read permission", [&]() -> QString {
             if (geteuid() == 0)
                 return {}; // root reads it anyway
             const QString path = file("locked.txt", "secret\n");
             // With write permission alone the file still exists and has content, so opening it
             // fails on the reading and not on a missing path.
             QFile::setPermissions(path, QFileDevice::WriteOwner);
             return path;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.make();
        if (path.isEmpty())
            continue;
        // The record lasts for the whole test, so it is emptied here to make the count of one
        // below belong to this case.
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

TEST_F(DocumentTest, WhatIsNotAFileIsRefusedByEveryWayInWithoutBeingRead)
{
    pellor::test::NamedPipe pipe(dir + "/pipe.txt");
    ASSERT_TRUE(pipe.made());
    // The folder's name ends in .txt as a text file's would, so the name alone does not give it
    // away.
    const QString folder = dir + "/folder.txt";
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Kind
    {
        QString path;
        const char *what;
    };
    const Kind kinds[] = {{pipe.path(), "a named pipe"}, {"/dev/null", "a device"}, {folder, "a folder"}};

    struct Way
    {
        const char *name;
        // Returns void because a failing ASSERT expands to a plain return, which leaves the lambda
        // and not the test.
        std::function<void(const QString &)> open;
    };
    const Way ways[] = {
        {"the Open dialog", [&](const QString &path) {
             prompts->answerFiles({path});
             ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuOpen"));
         }},
        {"a hand-over from another start", [&](const QString &path) {
             StartupDone = true;
             frame->DdeExecute("op:\"" + path + "\"");
             (void)QTest::qWaitFor([&] { return !prompts->askedOf("messageBox").isEmpty(); }, 2000);
         }},
        {"the Recent list", [&](const QString &path) {
             QTreeWidget *recent = frame->assistantPane->lstRec();
             frame->assistantPane->AddRecentFile(path);
             // The path just added is expected on top; with another row there the box would name a
             // different path and the text check would fail.
             QTreeWidgetItem *row = recent->topLevelItem(0);
             ASSERT_NE(row, nullptr);
             recent->setCurrentItem(row);
             // Item views take mouse events on their viewport, and visualItemRect answers in
             // viewport coordinates.
             QTest::mouseDClick(recent->viewport(), Qt::LeftButton, {}, recent->visualItemRect(row).center());
             (void)QTest::qWaitFor([&] { return !prompts->askedOf("messageBox").isEmpty(); }, 2000);
         }},
    };
    const bool started = StartupDone;
    for (const Way &way : ways) {
        for (const Kind &kind : kinds) {
            SCOPED_TRACE(std::string(way.name) + ", " + kind.what);
            prompts->asked.clear();
            way.open(kind.path);
            const auto boxes = prompts->askedOf("messageBox");
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].title, "Unable To Open");
            EXPECT_EQ(boxes[0].text, "Unable to open the file " + kind.path + ". It is " + kind.what + ", not a file.");
            EXPECT_TRUE(AllDocuments().isEmpty());
            EXPECT_EQ(tabCount(), 0);
        }
    }
    StartupDone = started;
    EXPECT_FALSE(pipe.wasOpenedForReading());
}

// Saving and autosaving on a really full disk (a small file system mounted by
// the test): the user is told, the file on disk and the last autosave copy
// stay as they were, and nothing claims the text is safe.

#include "documents/frmAskSave.h"
#include "tests/documents/DocumentFixture.h"
#include "tests/support/ModalWait.h"
#include "tests/support/SmallDisk.h"

#include <QApplication>
#include <QPushButton>

using pellor::test::DocumentTest;
using pellor::test::readBytes;
using pellor::test::SmallDisk;
using pellor::test::writeBytes;

using pellor::test::clickInto;
using pellor::test::press;

namespace {

class FullDiskTest : public DocumentTest
{
protected:
    // The file note.txt on the small disk, opened and clicked into.
    frmDoc *openNote(const QByteArray &bytes)
    {
        path = disk.path() + QStringLiteral("/note.txt");
        frmDoc *doc = writeBytes(path, bytes) ? open(path) : nullptr;
        if (doc)
            clickInto(doc);
        return doc;
    }
    SmallDisk disk{QStringLiteral("disk")};
    QString path;
};

} // namespace

TEST_F(FullDiskTest, SaveKeepsTheFileTheMarkAndTheExitQuestion)
{
    PELLOR_REQUIRE_SMALL_DISK(disk);
    frmDoc *doc = openNote("old text\n");
    ASSERT_NE(doc, nullptr);
    press(QStringLiteral("new "));
    ASSERT_EQ(doc->rt->Text(), "new old text\n");
    disk.fill();

    press(Qt::Key_S, Qt::ControlModifier);
    const auto boxes = prompts->askedOf("messageBox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "Unable to save the file. Path/File access error");
    EXPECT_EQ(readBytes(path), "old text\n");
    EXPECT_TRUE(doc->Changed);
    EXPECT_EQ(tabText(doc), "note.txt *");

    // Quitting still asks about the unsaved text.
    bool asked = false;
    pellor::test::whenModalShows<frmAskSave>([&asked](frmAskSave *prompt) {
        asked = true;
        prompt->cmdCancel->click();
    });
    frame->ExecM(QStringLiteral("&Exit"));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(frame->isVisible());
    ASSERT_EQ(AllDocuments().size(), 1);

    // With room again the same key saves.
    disk.free();
    // Back into the text (the headless platform does not hand activation
    // back to the frame when the prompt goes, as a window manager does).
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == frame.get(); }));
    clickInto(doc);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readBytes(path), "new old text\n");
    EXPECT_EQ(tabText(doc), "note.txt");
}

TEST_F(FullDiskTest, AFailedAutosaveKeepsTheLastCopyIsRetriedAndTellsOnce)
{
    PELLOR_REQUIRE_SMALL_DISK(disk);
    frame->timAutosave.stop();
    frmDoc *doc = openNote("old\n");
    ASSERT_NE(doc, nullptr);
    const auto autosave = [doc] {
        doc->AutoSave();
        doc->waitForAutosave();
        QCoreApplication::processEvents(); // the writer's report reaches the window
    };
    const auto warnings = [this] { return prompts->askedOf("messageBox").size(); };
    press(QStringLiteral("a"));
    autosave();
    ASSERT_EQ(readBytes(pellor::test::hiddenBeside(path, ".auto")), "aold\n");
    ASSERT_EQ(warnings(), 0);

    // The program's own folder cannot take the copy either.
    ASSERT_TRUE(writeBytes(pellor::platform::AppPaths::autosaveFolder() + "/files", "in the way"));
    disk.fill();
    press(QStringLiteral("b"));
    autosave();
    ASSERT_TRUE(QTest::qWaitFor([&] { return warnings() == 1; }));
    EXPECT_EQ(prompts->askedOf("messageBox")[0].title, "Autosave Feature");
    EXPECT_TRUE(prompts->askedOf("messageBox")[0].text.contains(path)) << prompts->askedOf("messageBox")[0].text.toStdString();
    EXPECT_EQ(readBytes(pellor::test::hiddenBeside(path, ".auto")), "aold\n");
    press(QStringLiteral("c"));
    autosave();
    EXPECT_EQ(readBytes(pellor::test::hiddenBeside(path, ".auto")), "aold\n");
    EXPECT_EQ(warnings(), 1);

    // Room again: the next autosave writes the text, with no new edit needed.
    QFile::remove(pellor::platform::AppPaths::autosaveFolder() + "/files");
    disk.free();
    autosave();
    EXPECT_EQ(readBytes(pellor::test::hiddenBeside(path, ".auto")), "abcold\n");
    EXPECT_EQ(warnings(), 1);
}

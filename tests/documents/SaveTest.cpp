// Save, save-as and the save prompt, driving real documents in the frame.

#include "documents/frmAskSave.h"
#include "tests/support/CutTexts.h"
#include "core/ProgramFilters.h"
#include "tests/documents/DocumentFixture.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace DocumentSlots;
using pellor::test::clickInto;
using pellor::test::DocumentTest;
using pellor::test::press;
using pellor::test::readBytes;
using pellor::test::typeInto;
using pellor::test::writeBytes;

namespace {
// Runs `act` on the save prompt as soon as it is shown modally.
void whenAskSaveShows(std::function<void(frmAskSave *)> act)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
        auto *prompt = qobject_cast<frmAskSave *>(QApplication::activeModalWidget());
        if (prompt && prompt->isVisible())
            act(prompt);
        else
            QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}
} // namespace

TEST_F(DocumentTest, SavingAnUntitledDocumentGoesThroughTheDialog)
{
    frmDoc *doc = CreateNewDocument("html");
    typeInto(doc, "<p>new</p>");
    const QString target = dir + "/new.html";
    prompts->answerSaveName(target);
    ASSERT_TRUE(SaveDocumentFile(doc->slot()));

    const auto asked = prompts->askedOf("saveFileName");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].file.title, "Save File - > New Document (html) 1");
    EXPECT_EQ(asked[0].file.fileName, "newfile");
    EXPECT_EQ(asked[0].file.filter, SaveFilter);
    EXPECT_EQ(asked[0].file.filterIndex, 2); // "html - HTML Source File", after "Text Document"
    EXPECT_FALSE(asked[0].file.overwritePrompt);

    EXPECT_EQ(readBytes(target), "<p>new</p>");
    EXPECT_EQ(doc->Caption(), target);
    EXPECT_EQ(doc->Filename, target);
    EXPECT_TRUE(doc->NewExt.isEmpty());
    EXPECT_FALSE(IsNewDocument(doc));
    EXPECT_FALSE(doc->Changed);
    EXPECT_EQ(tabText(doc), "new.html");
}

TEST_F(DocumentTest, CancelledSaveAsKeepsTheDocumentUntitledAndChanged)
{
    frmDoc *doc = CreateNewDocument("Txt");
    typeInto(doc, "text");
    doc->AutoSave();
    doc->waitForAutosave();
    const QString copy = doc->GetAutosaveFile();
    ASSERT_TRUE(QFileInfo::exists(copy));
    prompts->answerSaveName(QString());
    EXPECT_FALSE(SaveDocumentFileAs(doc->slot()));
    EXPECT_TRUE(IsNewDocument(doc));
    EXPECT_TRUE(doc->Changed);
    EXPECT_EQ(doc->NewExt, "Txt");
    EXPECT_EQ(tabText(doc), "> New Document (Txt) 1 *");
    EXPECT_TRUE(QFileInfo::exists(copy));

    // Saved for real, its autosave copy under temp/autosave goes.
    prompts->answerSaveName(dir + "/done.txt");
    EXPECT_TRUE(SaveDocumentFileAs(doc->slot()));
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(DocumentTest, OverwriteNoAsksAgainYesReplaces)
{
    const QString existing = file("existing.txt", "old");
    frmDoc *doc = CreateNewDocument("Txt");
    typeInto(doc, "new");
    prompts->answerSaveName(existing);
    prompts->answer(pellor::platform::vbNo);
    prompts->answerSaveName(existing);
    prompts->answer(pellor::platform::vbYes);
    EXPECT_TRUE(SaveDocumentFileAs(doc->slot()));
    EXPECT_EQ(prompts->askedOf("saveFileName").size(), 2);
    const auto questions = prompts->askedOf("messageBox");
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0].title, "Overwrite File?");
    EXPECT_EQ(questions[0].text, existing + " already exists. Would you like to replace it?");
    EXPECT_EQ(readBytes(existing), "new");
}

TEST_F(DocumentTest, AFailedSaveKeepsTheOldFileAndTheChangeMark)
{
    // /proc takes no new files, even for root: the write cannot go through.
    const QByteArray before = readBytes("/proc/version");
    frmDoc *doc = open("/proc/version");
    ASSERT_NE(doc, nullptr);
    typeInto(doc, "overwritten? ");
    EXPECT_FALSE(SaveDocumentFile(doc->slot()));
    const auto boxes = prompts->askedOf("messageBox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "Unable to save the file. Path/File access error");
    EXPECT_EQ(boxes[0].style & pellor::platform::vbCritical, pellor::platform::vbCritical);
    EXPECT_EQ(readBytes("/proc/version"), before);
    EXPECT_TRUE(doc->Changed);
    EXPECT_EQ(tabText(doc), "version *");

    // Save-as into such a folder: the same message, the name stays; an
    // untitled document keeps its type too.
    prompts->answerSaveName("/proc/new-file.txt");
    EXPECT_FALSE(SaveDocumentFileAs(doc->slot()));
    EXPECT_EQ(doc->Filename, "/proc/version");
    EXPECT_TRUE(doc->Changed);
    frmDoc *untitled = CreateNewDocument("html");
    typeInto(untitled, "x");
    prompts->answerSaveName("/proc/new-file.html");
    EXPECT_FALSE(SaveDocumentFileAs(untitled->slot()));
    EXPECT_EQ(untitled->NewExt, "html");
    EXPECT_TRUE(IsNewDocument(untitled));
    EXPECT_EQ(prompts->askedOf("messageBox").last().text, "Unable to save the file. Path/File access error");
}

TEST_F(DocumentTest, SaveWritesTheSameBytesBackAndClearsTheMark)
{
    const QByteArray bytes("caf\xe9\r\nmixed\nends\r", 17);
    const QString path = file("cp.txt", bytes);
    frmDoc *doc = open(path);
    doc->rt->SetCaretPos(2, 4);
    typeInto(doc, "!");
    EXPECT_EQ(frame->ExecM("&Save Document"), "");
    EXPECT_EQ(readBytes(path), QByteArray("caf\xe9\r\nmixed\nends!\r", 18));
    EXPECT_FALSE(doc->Changed);
    EXPECT_EQ(tabText(doc), "cp.txt");
}

TEST_F(DocumentTest, NewDocumentsEndLinesWithLfAndFilesKeepTheirOwn)
{
    // Typed into a new document with no stored options: a script that runs.
    QApplication::setActiveWindow(frame.get());
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == frame.get(); }));
    frmDoc *doc = CreateNewDocument("Txt");
    clickInto(doc);
    press("#!/bin/sh");
    press(Qt::Key_Return);
    press("echo hi");
    const QString script = dir + "/new.sh";
    prompts->answerSaveName(script);
    ASSERT_TRUE(SaveDocumentFile(doc->slot()));
    EXPECT_EQ(readBytes(script), "#!/bin/sh\necho hi");

    // An opened file's own line end is the one Enter adds.
    for (const QByteArray &end : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        const QString path = file("own.txt", "a" + end + "b");
        frmDoc *own = open(path);
        clickInto(own);
        press(Qt::Key_End, Qt::ControlModifier);
        press(Qt::Key_Return);
        press("c");
        EXPECT_EQ(frame->ExecM("&Save Document"), "");
        EXPECT_EQ(readBytes(path), "a" + end + "b" + end + "c");
        ASSERT_TRUE(own->Unload());
    }
}

TEST_F(DocumentTest, SaveAsOfAFileWithoutAnExtensionPreselectsTextDocument)
{
    open(file("Makefile", "all:\n"));
    prompts->answerSaveName(QString());
    frame->ExecM("Save Document &As");
    const auto asked = prompts->askedOf("saveFileName");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].file.filterIndex, 0); // "Text Document", the dialog's first entry
}

TEST_F(DocumentTest, SavePromptWithNothingChangedAnswersYesSilently)
{
    open(file("a.txt", "a"));
    CreateNewDocument("Txt");
    EXPECT_EQ(AskSave(), 6);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(frame->Close_All_Windows());
    EXPECT_TRUE(AllDocuments().isEmpty());
}

TEST_F(DocumentTest, SavePromptListsChangedDocumentsAndSavesTheSelected)
{
    const QString path = file("listed.txt", "x");
    frmDoc *titled = open(path);
    frmDoc *untitled = CreateNewDocument("Txt");
    frmDoc *unchanged = open(file("quiet.txt", "q"));
    typeInto(titled, "1");
    typeInto(untitled, "2");
    Q_UNUSED(unchanged);

    QStringList rows;
    whenAskSaveShows([&rows](frmAskSave *prompt) {
        for (int i = 0; i < prompt->lstView->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = prompt->lstView->topLevelItem(i);
            rows.append(item->text(0) + "|" + item->text(1) + "|" + (item->isSelected() ? "selected" : "-"));
        }
        // Only the file document stays selected.
        prompt->lstView->topLevelItem(1)->setSelected(false);
        prompt->cmdSwitch->click();
    });
    EXPECT_EQ(AskSave(), 6);
    EXPECT_EQ(rows, QStringList({"listed.txt|" + dir + "|selected", "> New Document (Txt) 2|Unsaved Document|selected"}));
    EXPECT_EQ(readBytes(path), "1x");
    EXPECT_FALSE(titled->Changed);
    EXPECT_TRUE(untitled->Changed); // deselected: still changed, not saved
    EXPECT_TRUE(prompts->askedOf("saveFileName").isEmpty());
}

// The prompt shows each file's name whole beside its folder.
TEST_F(DocumentTest, SavePromptShowsTheFileNamesWhole)
{
    typeInto(open(file("quarterly report for the board.txt", "x")), "1");
    typeInto(CreateNewDocument("Txt"), "2");
    QStringList cut{QStringLiteral("not shown")};
    whenAskSaveShows([&cut](frmAskSave *prompt) {
        QCoreApplication::processEvents();
        cut = pellor::test::cutTexts(prompt->lstView);
        prompt->cmdCancel->click();
    });
    AskSave();
    EXPECT_EQ(cut.join(" | ").toStdString(), "");
}

TEST_F(DocumentTest, SavePromptAnswersCancelWhenASelectedSaveFails)
{
    frmDoc *untitled = CreateNewDocument("Txt");
    typeInto(untitled, "keep me");
    prompts->answerSaveName(QString()); // its save dialog is cancelled
    whenAskSaveShows([](frmAskSave *prompt) { prompt->cmdSwitch->click(); });
    EXPECT_FALSE(frame->Close_All_Windows());
    EXPECT_EQ(AllDocuments().size(), 1);
    EXPECT_TRUE(untitled->Changed);
    EXPECT_EQ(untitled->rt->Text(), "keep me");
}

TEST_F(DocumentTest, SavePromptNoClosesAllAndCancelClosesNothing)
{
    frmDoc *doc = open(file("a.txt", "a"));
    typeInto(doc, "b");
    whenAskSaveShows([](frmAskSave *prompt) { prompt->cmdCancel->click(); });
    EXPECT_FALSE(frame->Close_All_Windows());
    EXPECT_EQ(AllDocuments().size(), 1);

    // Esc cancels too, also after a use that ended with No.
    whenAskSaveShows([](frmAskSave *prompt) { prompt->cmdNo->click(); });
    EXPECT_EQ(AskSave(), 7);
    whenAskSaveShows([](frmAskSave *prompt) { QTest::keyClick(prompt, Qt::Key_Escape); });
    EXPECT_EQ(AskSave(), 2);

    whenAskSaveShows([](frmAskSave *prompt) { prompt->cmdNo->click(); });
    EXPECT_TRUE(frame->Close_All_Windows());
    QCoreApplication::processEvents();
    EXPECT_TRUE(AllDocuments().isEmpty());
    EXPECT_EQ(readBytes(dir + "/a.txt"), "a");
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty()); // no window asked on its own
}

TEST_F(DocumentTest, SaveAsDropsOnlyTheDesignCopyThisProgramWrote)
{
    const QString ours = file("page.htm", "<p>a</p>");
    const QString users = file("mine.htm", "<p>b</p>");
    pellor::test::writeBytes(pellor::test::hiddenBeside(ours, ".tmp"), "design copy");
    pellor::documents::OwnFiles::record(pellor::test::hiddenBeside(ours, ".tmp"));
    pellor::test::writeBytes(pellor::test::hiddenBeside(users, ".tmp"), "the user's own file");
    for (const QString &path : {ours, users}) {
        frmDoc *doc = open(path);
        prompts->answerSaveName(QFileInfo(path).absolutePath() + "/new-" + QFileInfo(path).fileName());
        ASSERT_TRUE(SaveDocumentFileAs(doc->slot()));
        EXPECT_EQ(doc->rt->language(), "html");
    }
    EXPECT_FALSE(QFileInfo::exists(pellor::test::hiddenBeside(ours, ".tmp")));
    EXPECT_EQ(readBytes(pellor::test::hiddenBeside(users, ".tmp")), "the user's own file");
}

TEST_F(DocumentTest, ExitWithCancelAtTheSavePromptLeavesEverythingOpen)
{
    frmDoc *doc = open(file("a.txt", "a"));
    typeInto(doc, "b");
    whenAskSaveShows([](frmAskSave *prompt) { prompt->cmdCancel->click(); });
    EXPECT_EQ(frame->ExecM(QStringLiteral("&Exit")), QString());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->windowTitle().startsWith(QStringLiteral("Closing - ")));
    ASSERT_EQ(AllDocuments().size(), 1);
    EXPECT_TRUE(AllDocuments().first()->Changed);

    // No at the prompt lets the frame close.
    whenAskSaveShows([](frmAskSave *prompt) { prompt->cmdNo->click(); });
    frame->ExecM(QStringLiteral("exit"));
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(DocumentTest, SavingOverAFileAnotherProgramChangedAsksFirst)
{
    frmDoc *doc = open(file("shared.txt", "mine\n"));
    ASSERT_NE(doc, nullptr);
    clickInto(doc);
    press(QStringLiteral("1"));
    const QString path = dir + "/shared.txt";
    const auto questions = [this] { return prompts->askedOf("messageBox"); };

    // Saved with no one else touching the file: nothing is asked.
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(readBytes(path), "1mine\n");
    ASSERT_TRUE(questions().isEmpty());

    struct Case
    {
        const char *name;
        QByteArray theirs;
        bool sameSize; // and only the time tells
    };
    const Case cases[] = {{"other size", "theirs, longer\n", false}, {"same size, new time", "THEIR\n", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        press(QStringLiteral("2"));
        ASSERT_TRUE(writeBytes(path, c.theirs));
        if (c.sameSize) {
            QFile touched(path);
            ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
            ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        }
        const qsizetype asked = questions().size();
        prompts->answer(pellor::platform::vbNo);
        press(Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(questions().size(), asked + 1);
        EXPECT_EQ(questions().last().title, "File Changed");
        EXPECT_TRUE(questions().last().text.startsWith(path + " has been changed by another program"));
        EXPECT_EQ(readBytes(path), c.theirs);
        EXPECT_EQ(tabText(doc), "shared.txt *");

        prompts->answer(pellor::platform::vbYes);
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(questions().size(), asked + 2);
        EXPECT_EQ(readBytes(path), doc->rt->Text().toUtf8());
        EXPECT_EQ(tabText(doc), "shared.txt");
    }
}

TEST_F(DocumentTest, DeletingACharacterOfUtf16WithoutAMarkShiftsNoBytePair)
{
    const QString path = file("wide.txt", QByteArray("o\0n\0e\0\n\0t\0w\0o\0", 14));
    frmDoc *doc = open(path);
    EXPECT_EQ(doc->rt->Text(), "one\ntwo");
    clickInto(doc);
    press(Qt::Key_Delete);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readBytes(path), QByteArray("n\0e\0\n\0t\0w\0o\0", 12));
}

TEST_F(DocumentTest, MarkedUnicodeFilesAreEditedAsTextAndKeepTheirMark)
{
    struct Case
    {
        const char *name;
        QByteArray before; // "ab\r\n" as the file holds it
        QByteArray after;  // "xab\r\n" after Ctrl+Home, "x", Ctrl+S
    };
    const Case cases[] = {
        {"utf-8 with mark", "\xEF\xBB\xBF" "ab\r\n", "\xEF\xBB\xBF" "xab\r\n"},
        {"utf-16 le", QByteArray("\xFF\xFE" "a\0b\0\r\0\n\0", 10), QByteArray("\xFF\xFE" "x\0a\0b\0\r\0\n\0", 12)},
        {"utf-16 be", QByteArray("\xFE\xFF" "\0a\0b\0\r\0\n", 10), QByteArray("\xFE\xFF" "\0x\0a\0b\0\r\0\n", 12)},
        // Not UTF-16 after all (an odd length): read and written byte for byte.
        {"mark, odd length", QByteArray("\xFF\xFE" "abc", 5), QByteArray("x\xFF\xFE" "abc", 6)},
        // No mark: known by the NUL halves, and saved without a mark.
        {"utf-16 le, no mark", QByteArray("a\0b\0\r\0\n\0", 8), QByteArray("x\0a\0b\0\r\0\n\0", 10)},
        {"utf-16 be, no mark", QByteArray("\0a\0b\0\r\0\n", 8), QByteArray("\0x\0a\0b\0\r\0\n", 10)},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("marked%1.txt").arg(++n), c.before);
        frmDoc *doc = open(path);
        ASSERT_NE(doc, nullptr);
        clickInto(doc);
        press("x");
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(readBytes(path), c.after);
        EXPECT_FALSE(doc->Changed);
    }
}

// Document slots and commands, driving the real frame: 99 windows at most,
// slot reuse, numbering, templates, files already open, binary files, the
// window tabs and the close question.

#include "tests/documents/DocumentFixture.h"
#include "tests/support/UserActions.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QApplication>
#include <QStatusBar>
#include <QTimer>

using namespace DocumentSlots;
using pellor::test::DocumentTest;
using pellor::test::readBytes;
using pellor::test::typeInto;
using pellor::test::writeBytes;

namespace {
// Drives the real frame through its document functions, commands, keys and mouse clicks, then
// compares slots, tabs, captions, menus and files on disk. Questions are answered by scripted
// prompts: an answer is set before the action that asks, and the log of what was asked is read
// afterwards. Closing and typing partly finish through the event loop, so many checks first
// process events or wait for a condition. The helper here turns the logged message boxes into
// "title: text" lines, in the order asked, so that one comparison covers both.
QStringList messages(pellor::platform::ScriptedPrompts *prompts)
{
    QStringList texts;
    for (const auto &asked : prompts->askedOf("messageBox"))
        texts.append(asked.title + ": " + asked.text);
    return texts;
}
} // namespace

TEST_F(DocumentTest, NinetyNineWindowsThenCannotOpenAndSlotsAreReused)
{
    // Fills every slot there is; none of these requests may bring up a message, so the two logged
    // later belong to the refused requests.
    for (int i = 0; i < 99; ++i)
        CreateNewDocument("Txt");
    EXPECT_EQ(AllDocuments().size(), 99);
    EXPECT_EQ(SlotHighWater, 99);
    EXPECT_EQ(tabCount(), 99);
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty());

    // A new document and a file from disk take different ways in, and both must stop at the same
    // limit with the same message.
    CreateNewDocument("Txt");
    const QString path = file("one.txt", "x");
    EXPECT_TRUE(OpenDocumentFile(path)); // the refusal still counts as opened
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 2);
    for (const auto &asked : prompts->askedOf("messageBox")) {
        EXPECT_EQ(asked.title, "Cannot Open");
        EXPECT_EQ(asked.text, "You already have the maximum number of windows opened in Pellor. Kindly close some Windows, and try again.");
    }
    EXPECT_EQ(AllDocuments().size(), 99);
    EXPECT_EQ(SlotHighWater, 99);
    // Refused requests use up a number too: 99 documents, one refused new document and one refused
    // file make 101.
    EXPECT_EQ(NewDocumentCounter, 101);

    // Closing slot 5 makes slot 5 the next one handed out.
    ASSERT_TRUE(DocumentWindows[5]->Unload());
    // Events posted by the close are delivered before the slot is looked at.
    QCoreApplication::processEvents();
    // A free slot holds -1; one in use holds 0.
    EXPECT_EQ(SlotFree[5], -1);
    frmDoc *reopened = open(path);
    ASSERT_NE(reopened, nullptr);
    // The tag is the slot number as text, so it shows that the gap was filled instead of a new
    // slot being added at the end.
    EXPECT_EQ(reopened->Tag(), "5");
    EXPECT_EQ(DocumentWindows[5], reopened);
}

TEST_F(DocumentTest, UntitledDocumentsAreNumberedByEveryRequest)
{
    const QString a = file("a.txt", "a"), b = file("b.txt", "b");
    open(a);
    open(b);
    // Opened files count in the numbering as well: a.txt and b.txt took 1 and 2, so the first
    // untitled document is number 3.
    frmDoc *doc = CreateNewDocument("html");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Caption(), "> New Document (html) 3");
    EXPECT_EQ(doc->NewCount, 3);
    EXPECT_TRUE(IsNewDocument(doc));
    EXPECT_TRUE(IsDocumentForm(doc));
    EXPECT_EQ(tabText(doc), "> New Document (html) 3"); // no "\": the whole caption, no change mark
    EXPECT_EQ(doc->rt->language(), "html");
    EXPECT_FALSE(doc->Changed);

    // Typing marks the tab once, however often the change event comes.
    typeInto(doc, "a");
    typeInto(doc, "b");
    EXPECT_TRUE(doc->Changed);
    EXPECT_EQ(tabText(doc), "> New Document (html) 3 *");
    EXPECT_EQ(doc->Caption(), "> New Document (html) 3"); // the mark is on the tab only
}

TEST_F(DocumentTest, TemplatesForNewDocuments)
{
    const QString templates = pellor::platform::AppPaths::templateFilesFolder();
    struct Case { const char *name; QByteArray first, fallback; const char *text; };
    const Case cases[] = {
        {"first choice", "<html>first</html>", "fallback", "<html>first</html>"},
        {"blank first choice", "  \r\n ", "fallback", "fallback"},
        {"missing first choice", QByteArray(), "fallback", "fallback"},
        {"no template at all", QByteArray(), QByteArray(), ""},
    };
    for (const Case &c : cases) {
        // Both template files are removed first, since the row before may have left them and would
        // otherwise supply the text for this one.
        QFile::remove(templates + "/html.html.txt");
        QFile::remove(templates + "/html.txt");
        // A null array means that the file is not written at all, which differs from a file that
        // exists but holds only white space.
        if (!c.first.isNull())
            writeBytes(templates + "/html.html.txt", c.first);
        if (!c.fallback.isNull())
            writeBytes(templates + "/html.txt", c.fallback);
        frmDoc *doc = CreateNewDocument("html");
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->rt->Text(), c.text) << c.name;
        // Filling the window from a template is not an edit, so the new document can be closed
        // without a question.
        EXPECT_FALSE(doc->Changed) << c.name;
    }
    // Plain text looks for ".Txt.txt", then ".txt".
    writeBytes(templates + "/.txt", "plain body");
    // Only the second of the two names exists here, so the text arrives through the fallback.
    EXPECT_EQ(CreateNewDocument("Txt")->rt->Text(), "plain body");
}

TEST_F(DocumentTest, OpeningAFileTwiceFocusesTheOpenWindow)
{
    const QString path = file("page.html", "<p>x</p>\n");
    frmDoc *first = open(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Caption(), path);
    EXPECT_EQ(first->Filename, path);
    EXPECT_EQ(first->rt->language(), "html");
    EXPECT_EQ(tabText(first), "page.html");
    frmDoc *other = CreateNewDocument("Txt");
    // The other window has to be in front first; otherwise finding the first one active later
    // would prove nothing.
    ASSERT_EQ(ActiveDocument(), other);
    const int counter = NewDocumentCounter;

    EXPECT_TRUE(OpenDocumentFile(path));
    EXPECT_EQ(ActiveDocument(), first);
    EXPECT_EQ(AllDocuments().size(), 2);
    // Going back to an open window uses up no number, unlike a request refused at the window
    // limit.
    EXPECT_EQ(NewDocumentCounter, counter);
    // The tab is recognised by its data, "key" and the document's tag, not by its text, which two
    // files in different folders could share.
    EXPECT_EQ(frame->tbFiles->tabData(frame->tbFiles->currentIndex()).toString(), "key" + first->Tag());

    // Linux names are case-sensitive: PAGE.html is another file.
    const QString upper = file("PAGE.html", "<p>y</p>\n");
    frmDoc *second = open(upper);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(AllDocuments().size(), 3);
}

TEST_F(DocumentTest, OpenFailuresAndTheirAnswers)
{
    EXPECT_FALSE(OpenDocumentFile(dir + "/")); // no file part: nothing shown
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty());

    EXPECT_FALSE(OpenDocumentFile(dir + "/missing.txt"));
    // The message is compared whole, wording included, so a change to the program's text has to be
    // made here too.
    EXPECT_EQ(messages(prompts), QStringList({"Unable To Open: Unable to open the file " + dir + "/missing.txt. The file may not exists."}));

    // A folder is no document: nothing opens and no slot stays taken.
    QDir().mkpath(dir + "/folder");
    EXPECT_FALSE(OpenDocumentFile(dir + "/folder"));
    EXPECT_TRUE(AllDocuments().isEmpty());
    // Slot 1 is the first one handed out in an empty frame, so this is the slot a failed open
    // would have kept.
    EXPECT_EQ(SlotFree[1], -1);

    // A relative name becomes the file's full path (the caller's variable too).
    QDir::setCurrent(dir);
    file("rel.txt", "r");
    QString name = "rel.txt", ftpFile, ftpDir;
    EXPECT_TRUE(OpenDocumentFile(name, false, false, ftpFile, ftpDir, QString()));
    EXPECT_EQ(name, dir + "/rel.txt");
    EXPECT_EQ(ActiveDocument()->Filename, dir + "/rel.txt");
}

TEST_F(DocumentTest, BinaryFilesAskFirstAndGoToTheBinaryEditor)
{
    // The length is given because the bytes contain NULs, at which a plain string literal would
    // end. The upper-case extension must be recognised as well.
    const QString exe = file("tool.EXE", QByteArray("MZ\0\0", 4));
    prompts->answer(pellor::platform::vbNo);
    // Declining still returns true: the request was dealt with, although no document was opened.
    EXPECT_TRUE(OpenDocumentFile(exe));
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts->askedOf("messageBox")[0].text,
              "The file " + exe + " seems like a binary file. Are you sure that you need to open this file?");
    EXPECT_TRUE(AllDocuments().isEmpty());

    // Yes starts the binary editor with the file as one argument; a program
    // folder without it says so. The name would break a composed command line.
    const QString odd = file("a b\";touch pwned;\".zip", "PK");
    // The test's own folder becomes the program folder. It holds no editor yet, so answering Yes
    // first leads to the message about the missing one.
    pellor::platform::AppPaths::setProgramFolder(dir);
    prompts->answer(pellor::platform::vbYes);
    EXPECT_TRUE(OpenDocumentFile(odd));
    EXPECT_EQ(prompts->askedOf("messageBox").last().text, "Unable to load the binary editor");

    const QString marker = dir + "/args";
    // A small shell script plays the binary editor and writes its first argument to the marker
    // file. It adds no line end, so the marker must equal the file name byte for byte.
    writeBytes(dir + "/veltobin", "#!/bin/sh\nprintf '%s' \"$1\" > '" + marker.toUtf8() + "'\n");
    // Without the execute permission the script could not be started.
    QFile::setPermissions(dir + "/veltobin", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    prompts->answer(pellor::platform::vbYes);
    EXPECT_TRUE(OpenDocumentFile(odd));
    // The editor runs as a process of its own, so the test waits for the marker instead of reading
    // it at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return readBytes(marker) == odd.toUtf8(); }));
    EXPECT_FALSE(QFileInfo::exists(dir + "/pwned"));
    EXPECT_TRUE(AllDocuments().isEmpty());
    // The program folder is shared by the whole process, so it is put back for the tests that
    // follow.
    pellor::platform::AppPaths::setProgramFolder(QString());
}

// A text file larger than a document window holds well is never read: the
// user is offered the binary editor, which opens files of any size.
TEST_F(DocumentTest, ATextFileTooLargeToEditIsOfferedToTheBinaryEditor)
{
    const QString huge = dir + "/huge log.txt";
    {
        QFile sparse(huge); // no room taken on the disk
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused. Resizing extends the
        // file without writing any content, and the end of the block closes it before it is opened
        // as a document.
        ASSERT_TRUE(sparse.resize(pellor::platform::CodeEditor::LargestFileBytes + 1));
    }
    prompts->answer(pellor::platform::vbNo);
    EXPECT_TRUE(OpenDocumentFile(huge));
    const auto asked = prompts->askedOf("messageBox");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, "File Too Large");
    // The size is rounded up: 2048 MB and one byte is reported as 2049 MB, so the message never
    // shows a refused file as being equal to the limit.
    EXPECT_EQ(asked[0].text, "The file " + huge + " is 2049 MB, larger than the largest text file Pellor opens "
                             "(2048 MB). Would you like to open it in the binary editor?");
    EXPECT_TRUE(AllDocuments().isEmpty());

    const QString marker = dir + "/args";
    pellor::platform::AppPaths::setProgramFolder(dir);
    writeBytes(dir + "/veltobin", "#!/bin/sh\nprintf '%s' \"$1\" > '" + marker.toUtf8() + "'\n");
    QFile::setPermissions(dir + "/veltobin", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    prompts->answer(pellor::platform::vbYes);
    // The question is asked again for the same file; this time Yes hands it to the editor script,
    // still without a document window.
    EXPECT_TRUE(OpenDocumentFile(huge));
    EXPECT_TRUE(QTest::qWaitFor([&] { return readBytes(marker) == huge.toUtf8(); }));
    EXPECT_TRUE(AllDocuments().isEmpty());
    pellor::platform::AppPaths::setProgramFolder(QString());
}

TEST_F(DocumentTest, ClosingAskesOnlyForChangedDocuments)
{
    frmDoc *plain = open(file("plain.txt", "x"));
    // An unchanged document closes without a question, so the single message counted further down
    // belongs to the second document.
    ASSERT_TRUE(plain->Unload());
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty());

    // Cancel keeps window, tab, slot and autosave copy.
    const QString path = file("kept.txt", "x");
    frmDoc *doc = open(path);
    typeInto(doc, "changed ");
    doc->AutoSave();
    // The copy is written in the background; the test must wait before it looks for it.
    doc->waitForAutosave();
    // The copy has to exist now, or the later checks that Cancel keeps it and No removes it would
    // mean nothing.
    ASSERT_TRUE(QFileInfo::exists(pellor::test::hiddenBeside(path, ".auto")));
    prompts->answer(pellor::platform::vbCancel);
    // False means that the window stayed open.
    EXPECT_FALSE(doc->Unload());
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts->askedOf("messageBox")[0].title, "Save");
    EXPECT_EQ(prompts->askedOf("messageBox")[0].text,
              "You have made changes to " + path + ". Would you like to save your changes?");
    EXPECT_EQ(tabText(doc), "kept.txt *");
    EXPECT_EQ(SlotFree[size_t(doc->slot())], 0);
    EXPECT_TRUE(QFileInfo::exists(pellor::test::hiddenBeside(path, ".auto")));

    // No closes without saving and drops the autosave copy.
    const int slot = doc->slot();
    prompts->answer(pellor::platform::vbNo);
    EXPECT_TRUE(doc->Unload());
    QCoreApplication::processEvents();
    EXPECT_EQ(SlotFree[size_t(slot)], -1);
    // The typed text never reached the file, only the autosave copy.
    EXPECT_EQ(readBytes(path), "x");
    EXPECT_FALSE(QFileInfo::exists(pellor::test::hiddenBeside(path, ".auto")));
    EXPECT_EQ(tabCount(), 0);
    // With the last tab gone, the panel that holds the tabs is hidden as well.
    EXPECT_TRUE(frame->picFiles->isHidden());
}

TEST_F(DocumentTest, UndoBackToTheSavedTextLeavesTheDocumentUnchanged)
{
    using pellor::test::press;
    const QString path = file("undo.txt", "abc");
    frmDoc *doc = open(path);
    pellor::test::clickInto(doc);
    // Presses undo until the wanted text appears, ten times at most, so the test does not depend
    // on how many letters one step takes back. The text reached is returned, so a failed
    // comparison shows where it stopped.
    const auto undoUntil = [&](const QString &text) {
        for (int i = 0; i < 10 && doc->rt->Text() != text; ++i)
            press(Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
        return doc->rt->Text();
    };

    press("xy");
    QCoreApplication::processEvents();
    EXPECT_EQ(tabText(doc), "undo.txt *");
    ASSERT_EQ(undoUntil("abc"), "abc");
    EXPECT_FALSE(doc->Changed);
    EXPECT_EQ(tabText(doc), "undo.txt");
    press(Qt::Key_Y, Qt::ControlModifier); // redone: changed again
    QCoreApplication::processEvents();
    EXPECT_TRUE(doc->Changed);
    EXPECT_EQ(tabText(doc), "undo.txt *");

    // After a save, the saved text is the one undo must reach, in both directions.
    ASSERT_TRUE(SaveDocumentFile(doc->slot()));
    // The text is read from the editor, not written out here, since how much the single redo
    // brought back depends on the editor's steps.
    const QString saved = doc->rt->Text();
    press("z");
    QCoreApplication::processEvents();
    ASSERT_EQ(undoUntil(saved), saved);
    EXPECT_EQ(tabText(doc), "undo.txt");
    // Undoing past the save reaches the text the file was opened with, but the file on disk now
    // holds the saved text, so the document counts as changed.
    ASSERT_EQ(undoUntil("abc"), "abc"); // now before the saved text
    EXPECT_TRUE(doc->Changed);
    EXPECT_EQ(tabText(doc), "undo.txt *");
    // One redo is enough, because the same single step led from "abc" to the saved text before.
    press(Qt::Key_Y, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(doc->rt->Text(), saved);
    EXPECT_FALSE(doc->Changed);

    EXPECT_TRUE(doc->Unload());
    // The last redo landed on the saved text, so closing has nothing to ask.
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty());
    EXPECT_EQ(readBytes(path), saved.toUtf8());
}

TEST_F(DocumentTest, YesWithACancelledSaveKeepsTheUntitledWindowOpen)
{
    // Two more untitled windows give the third its number and show afterwards that none of them
    // was closed.
    CreateNewDocument("html");
    CreateNewDocument("html");
    frmDoc *doc = CreateNewDocument("html");
    typeInto(doc, "precious");
    prompts->answer(pellor::platform::vbYes);
    prompts->answerSaveName(QString()); // the save dialog is cancelled
    // Yes followed by a cancelled save dialog has to count as Cancel; closing here would lose the
    // text.
    EXPECT_FALSE(doc->Unload());
    EXPECT_EQ(prompts->askedOf("messageBox")[0].text,
              "You have made changes to > New Document (html) 3. Would you like to save your changes?");
    EXPECT_EQ(prompts->askedOf("saveFileName").size(), 1);
    EXPECT_EQ(AllDocuments().size(), 3);
    EXPECT_TRUE(doc->Changed);
    EXPECT_EQ(doc->rt->Text(), "precious");
}

TEST_F(DocumentTest, ClosingATabSelectsTheOneBeforeIt)
{
    frmDoc *a = open(file("a.txt", "a"));
    frmDoc *b = open(file("b.txt", "b"));
    frmDoc *c = open(file("c.txt", "c"));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(tabCount(), 3);
    // The last opened file is in front, so the middle one is selected first; only closing the
    // current tab shows which neighbour takes over.
    b->SetTab();
    ASSERT_TRUE(b->Unload());
    QCoreApplication::processEvents();
    EXPECT_EQ(tabCount(), 2);
    // Of the two neighbours, the one on the left is selected: a.txt, not c.txt.
    EXPECT_EQ(frame->tbFiles->tabData(frame->tbFiles->currentIndex()).toString(), "key" + a->Tag());
    EXPECT_FALSE(frame->picFiles->isHidden());
}

TEST_F(DocumentTest, ActivationWritesTheStatusBarAndMenus)
{
    QAction *save = frame->menuItem("save");
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled()); // no document yet

    frmDoc *doc = open(file("ten.cpp", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10"));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(save->isEnabled());
    // Finds a status bar label by its number, with a readable text in place of a missing one.
    auto panel = [this](int n) {
        auto *label = frame->stBar->findChild<QLabel *>(QStringLiteral("stBarPanel%1").arg(n));
        return label ? label->text() : QStringLiteral("<no panel>");
    };
    // The panel texts are compared only when the status bar has its labels.
    if (frame->stBar->findChild<QLabel *>("stBarPanel1")) {
        EXPECT_EQ(panel(1), "Editing ten.cpp");
        doc->rt->SetCaretPos(0, 0);
        // The signal is raised by hand so that the status bar is written before the next line
        // reads it.
        emit doc->rt->SelChange();
        // The editor counts from 0 and the status bar from 1, so position 0, 0 shows as row 1,
        // column 1. Ten numbers without a final line break make ten lines.
        EXPECT_EQ(panel(2), "Row: 1 Col: 1 Lines: 10");
        EXPECT_EQ(panel(3), "cpp");
    }
    // The comment items follow the selection in a document with a language.
    QAction *comment = frame->menuItem("mnuComment");
    ASSERT_NE(comment, nullptr);
    doc->rt->SetSel({0, 0, 1, 0});
    doc->SetSelChange();
    EXPECT_TRUE(comment->isEnabled());
    // Start and end are the same, which is an empty selection, so the comment item goes off.
    doc->rt->SetSel({0, 0, 0, 0});
    doc->SetSelChange();
    EXPECT_FALSE(comment->isEnabled());

    ASSERT_TRUE(doc->Unload());
    // The menus also have to notice when the last document goes, not only when another one comes
    // to the front.
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(DocumentTest, ExportFileNeedsTextOtherThanWhiteSpace)
{
    frmDoc *doc = CreateNewDocument("Txt");
    QAction *exportFile = frame->menuItem("mnuExportFile");
    ASSERT_NE(exportFile, nullptr);
    // White space as QString::trimmed() knows it, non-ASCII kinds included.
    const struct { QByteArray text; bool enabled; } cases[] = {
        {"", false}, {" \t\r\n\v\f", false}, {"\xc2\xa0\xe3\x80\x80\xe2\x80\xa8\xc2\x85", false},
        {"  x", true}, {"\xc2\xa0\xc3\xa9", true}, {"\n\xf0\x9f\x98\x80", true}, {QByteArray("\0", 1), true},
    };
    for (const auto &c : cases) {
        // One document serves all rows; each replaces the whole text, so no row depends on the one
        // before.
        doc->rt->SetText(QString::fromUtf8(c.text));
        // An edit at the start leaves the editor's gap behind it, so the text
        // is read on both of its sides.
        doc->rt->SetCaretPos(0, 0);
        // The inserted blank is white space itself, so it cannot change the expected answer of any
        // row. A lone NUL is not white space and keeps the item on.
        doc->rt->SetSelText(" ");
        emit doc->rt->SelChange();
        // The bytes are printed as hex because most rows would be invisible in a failure message.
        EXPECT_EQ(exportFile->isEnabled(), c.enabled) << c.text.toHex().constData();
    }
}

TEST_F(DocumentTest, AFileMadeToLookLikeAnUntitledOneStaysAFile)
{
    const QString folder = dir + "/> New Document";
    QDir().mkpath(folder);
    writeBytes(folder + "/notes.txt", "n");
    frmDoc *doc = open(folder + "/notes.txt");
    ASSERT_NE(doc, nullptr);
    // The words stand in the folder's name only; the last part, "notes.txt", has a dot and so
    // marks the document as a saved file.
    EXPECT_FALSE(IsNewDocument(doc));
}

TEST_F(DocumentTest, FrameCommandsReachTheDocuments)
{
    EXPECT_EQ(frame->ExecM("&New Document"), "");
    frmDoc *doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Caption(), "> New Document (Txt) 1");
    // The frame's hook must be set before the next line calls it.
    ASSERT_TRUE(frame->createNewDocument);
    frame->createNewDocument("html", QString()); // the New button's drop-down
    EXPECT_EQ(ActiveDocument()->Caption(), "> New Document (html) 2");

    const QString path = file("opened.txt", "o");
    prompts->answerFiles({path});
    EXPECT_EQ(frame->ExecM("open_document"), "");
    ASSERT_EQ(prompts->askedOf("openFileNames").size(), 1);
    EXPECT_EQ(prompts->askedOf("openFileNames")[0].file.title, "Open File");
    EXPECT_TRUE(prompts->askedOf("openFileNames")[0].file.filter.startsWith("All Files|*.*;*|"));
    EXPECT_EQ(ActiveDocument()->Filename, path);

    typeInto(ActiveDocument(), "x");
    EXPECT_EQ(frame->ExecM("save_document"), "");
    // The caret of a freshly opened file is at its start, so "x" typed into "o" is saved as "xo".
    EXPECT_EQ(readBytes(path), "xo");
    EXPECT_EQ(frame->ExecM("close_document"), "");
    QCoreApplication::processEvents();
    // Closing acted on the file in front, which leaves the two untitled documents.
    EXPECT_EQ(AllDocuments().size(), 2);

    // The frame's close goes through the save prompt: Cancel keeps it open.
    typeInto(doc, "unsaved");
    // The save prompt is a real modal window here and blocks its caller until it is answered. A
    // timer of zero length is therefore set beforehand; it fires inside the prompt's own event
    // loop and rejects the window. If no modal window is up by then, it does nothing.
    const auto cancelPromptSoon = [] {
        QTimer::singleShot(0, [] {
            if (QWidget *prompt = QApplication::activeModalWidget())
                QMetaObject::invokeMethod(prompt, "reject");
        });
    };
    cancelPromptSoon();
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(AllDocuments().size(), 2);
    // Each timer fires once, so the second prompt needs its own.
    cancelPromptSoon();
    EXPECT_EQ(frame->ExecM("close_all_windows"), "");
    EXPECT_EQ(AllDocuments().size(), 2);
    // After two cancelled closes the typed text is still there and still unsaved.
    EXPECT_TRUE(doc->Changed);
}

TEST_F(DocumentTest, ClickingAWindowTabBringsItsDocumentForward)
{
    frmDoc *first = open(file("first.txt", "1"));
    frmDoc *second = open(file("second.txt", "2"));
    ASSERT_EQ(ActiveDocument(), second);
    // Tab 0 belongs to the file opened first, while the second file is in front.
    const QRect tab = frame->tbFiles->tabRect(0);
    QTest::mouseClick(frame->tbFiles, Qt::LeftButton, {}, tab.center());
    // The click may take effect through later events, so the test waits for the change before it
    // reads slot and tab.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveDocument() == first; }));
    EXPECT_EQ(DocumentSlots::ActiveDocumentSlot, first->slot());
    EXPECT_EQ(frame->tbFiles->currentIndex(), 0);
}

TEST_F(DocumentTest, TheHiddenDefaultWindowEnablesNoDocumentMenu)
{
    frmDoc *defaults = DefaultDocumentWindow();
    ASSERT_NE(defaults, nullptr);
    // Asking again returns the same window, so there is just one holder of the defaults.
    EXPECT_EQ(defaults, DefaultDocumentWindow());
    // An empty tag means that the window has no slot, which keeps it out of the document list and
    // the menus.
    EXPECT_TRUE(defaults->Tag().isEmpty());
    EXPECT_FALSE(IsDocumentForm(defaults));
    EXPECT_FALSE(frame->menuItem("save")->isEnabled());
    EXPECT_TRUE(AllDocuments().isEmpty());
}

namespace {

// Undo, Redo, Cut, Copy and Delete on the menu and the toolbar follow the
// document in front: off in a fresh, unchanged one and with no selection,
// on once there is a step to take or a selection to act on.
TEST_F(DocumentTest, EditItemsFollowTheDocumentInFront)
{
    using pellor::test::pressKeys;
    using pellor::test::typeKeys;
    // Gives "1" or "0" for a menu item, or a sentence when the toolbar button disagrees with it.
    // The sentence equals neither digit, so a mismatch fails whatever was expected. A missing menu
    // item counts as off.
    auto state = [this](const char *menuName, const char *buttonKey) {
        const QAction *item = frame->menuItem(QString::fromLatin1(menuName));
        const QAction *button = pellor::documents::FrameToolbarButton(QString::fromLatin1(buttonKey));
        const bool on = item && item->isEnabled();
        return (button && button->isEnabled() != on) ? QStringLiteral("menu and button differ") : QString::number(on);
    };
    // Cut, copy and delete share one flag, since all three depend only on whether something is
    // selected.
    auto expectItems = [&](const char *where, bool undo, bool redo, bool selection) {
        EXPECT_EQ(state("undo", "undo"), QString::number(undo)) << where << ": undo";
        EXPECT_EQ(state("redo", "redo"), QString::number(redo)) << where << ": redo";
        EXPECT_EQ(state("Cut", "cut"), QString::number(selection)) << where << ": cut";
        EXPECT_EQ(state("Copy", "copy"), QString::number(selection)) << where << ": copy";
        EXPECT_EQ(state("Delete", "Delete"), QString::number(selection)) << where << ": delete";
    };
    const struct { const char *name; QByteArray text; } files[] = {
        {"plain.txt", "some text\n"}, {"page.html", "<p>x</p>\n"}, {"code.cpp", "int x;\n"}, {"", ""}, // untitled
    };
    QList<frmDoc *> docs;
    for (const auto &f : files) {
        // An empty name stands for an untitled document, so the same steps run with and without a
        // file.
        frmDoc *doc = *f.name ? open(file(QString::fromLatin1(f.name), f.text)) : CreateNewDocument("Txt");
        ASSERT_NE(doc, nullptr) << f.name;
        // Keys go to the widget that has the focus, so typing before the editor has it would end
        // up elsewhere.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == doc->rt; }, 2000)) << f.name;
        docs.append(doc);
        expectItems(f.name, false, false, false);
        typeKeys("ab");
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc->Changed; }, 2000)) << f.name;
        expectItems(f.name, true, false, false);
        pressKeys("Ctrl+Z");
        // The items are updated after the key press, so the test waits for one of them and then
        // compares them all. Undo must be off again after a single press, which means that "ab" is
        // one step.
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->menuItem("redo")->isEnabled(); }, 2000)) << f.name;
        expectItems(f.name, false, true, false);
        pressKeys("Ctrl+Y");
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->menuItem("undo")->isEnabled(); }, 2000)) << f.name;
        // After the redo the caret stands behind "ab", so selecting back to the start of the line
        // is sure to take in some text.
        pressKeys("Shift+Home");
        // The editor reports a selection as it repaints.
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->menuItem("Cut")->isEnabled(); }, 2000)) << f.name;
        expectItems(f.name, true, false, true);
    }
    // A fresh document in front, then the first one again by its tab: each
    // shows its own state, not the one before it.
    frmDoc *fresh = CreateNewDocument("Txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == fresh->rt; }, 2000));
    expectItems("fresh", false, false, false);
    QTest::mouseClick(frame->tbFiles, Qt::LeftButton, {}, frame->tbFiles->tabRect(0).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveDocument() == docs.first(); }));
    // The first document still has its undo step and its selection, although other windows were in
    // front in between.
    expectItems("first again", true, false, true);
}

} // namespace

// File and project commands through the frame's dispatcher, on real
// documents: exports to the library, inserting a file, closing the project
// folder, printing to a PDF file, the binary editor and the stress test.

#include "core/frmAbout.h"
#include "core/frmCred.h"
#include "core/modReg.h"
#include "documents/frmAskSave.h"
#include "panes/frmWork.h"
#include "platform/paths/AppPaths.h"
#include "tests/commands/CommandsFixture.h"
#include "tests/commands/PdfText.h"
#include "languages/ExtensionMap.h"
#include "platform/editor/LanguageRegistry.h"

#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>

using pellor::platform::EditorRange;
using pellor::test::CommandsTest;
using pellor::test::fileBytes;
using pellor::test::whenModalShows;

namespace {
// Exact wording of the export's failure box, compared in full by the test of refused names and by
// the test of an unwritable folder.
const QString kExportFailed = QStringLiteral("Unable to export the file. Try entering a valid name");
}

// ---- export to the library ----

class ExportTest : public CommandsTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the lines after it already use dir and frame.
        CommandsTest::SetUp();
        lib = dir + QStringLiteral("/lib/");
        QDir().mkpath(lib);
        // Stands in for the chooser dialog: it records the call, hands back the folder through
        // libPath and returns the name. The lambda reads lib and name at the time of the call, so
        // a test can change either between two commands. An empty name leaves libPath empty as
        // well, which plays a cancelled dialog.
        frame->GetLibPath = [this](QString &libPath, const QString &caption, const QString &desc,
                                   const QString &bottom, bool ifSel, bool forLibrary) {
            chooserCalls << QStringList{caption, desc, bottom, ifSel ? "sel" : "file", forLibrary ? "lib" : "other"};
            libPath = name.isEmpty() ? QString() : lib;
            return name;
        };
        frame->refreshLibraryTree = [this] { ++refreshes; };
    }
    QStringList libFiles() const { return QDir(lib).entryList(QDir::Files); }

    QString lib;
    QString name = QStringLiteral("x");
    // One entry per chooser call, holding five texts in order: caption, description, bottom text,
    // "sel" or "file", and "lib" or "other". Tests index into it by these positions.
    QList<QStringList> chooserCalls;
    int refreshes = 0;
};

TEST_F(ExportTest, SelectionExportWritesExactlyTheSelectedBytes)
{
    frmDoc *doc = openDoc("a.txt", "xx abc yy\r\n");
    ASSERT_TRUE(doc);
    // Columns count from 0 and the end is exclusive: in "xx abc yy" the range 3 to 6 covers a, b
    // and c and stops before the blank at 6.
    doc->rt->SetSel(EditorRange{0, 3, 0, 6});
    EXPECT_EQ(exec("Export Selection To &Library"), "");
    EXPECT_EQ(fileBytes(lib + "x.txt"), "abc");
    ASSERT_EQ(chooserCalls.size(), 1);
    EXPECT_EQ(chooserCalls[0],
              (QStringList{"Export To Library", "Select Folder To Export", "Description", "file", "lib"}));
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty());
}

// The inputs differ in what a trip through the editor could alter. The single byte E9 would come
// back as C3 A9 if the text were written as UTF-8, and the mixed file would lose its lone CR or LF
// if line ends were unified. Comparing raw bytes catches both.
TEST_F(ExportTest, FileExportKeepsTheDocumentsOwnBytes)
{
    struct Case
    {
        const char *label;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"Windows-1252 with CR LF", QByteArray("caf\xE9\r\nline two\r\n")},
        {"UTF-8 with LF, no final line end", QByteArray("caf\xC3\xA9\nb")},
        {"mixed line ends", QByteArray("a\rb\nc\r\n")},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Gives f1, f2 and f3, so each case has its own source and target and a file left by an
        // earlier case cannot satisfy a later check.
        name = QStringLiteral("f%1").arg(++n);
        ASSERT_TRUE(openDoc(name + ".src", c.bytes));
        EXPECT_EQ(exec("Export &File To Library"), "");
        EXPECT_EQ(fileBytes(lib + name + ".txt"), c.bytes);
        EXPECT_EQ(chooserCalls.last()[3], "file");
    }
}

// An empty selection and a missing document stop the command before the chooser, so the call list
// stays empty. A cancelled chooser is reached, once for each of the two names, but leads to no
// file, no message and no refresh of the tree.
TEST_F(ExportTest, NothingToExportOrACancelAsksAndWritesNothing)
{
    frmDoc *doc = openDoc("a.txt", "abc");
    ASSERT_TRUE(doc);
    doc->rt->SetSel(EditorRange{0, 1, 0, 1});
    exec("export_selection_to_library"); // empty selection: no chooser at all
    EXPECT_TRUE(chooserCalls.isEmpty());

    for (const QString &cancelled : {QString(), QStringLiteral("   ")}) {
        name = cancelled;
        exec("export_file_to_library");
    }
    EXPECT_EQ(chooserCalls.size(), 2);
    EXPECT_TRUE(libFiles().isEmpty());
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty());
    EXPECT_EQ(refreshes, 0);

    doc->Unload();
    QCoreApplication::processEvents();
    chooserCalls.clear();
    exec("export_file_to_library"); // no document
    EXPECT_TRUE(chooserCalls.isEmpty());
}

// A separator, a control character or a bare ".." makes a name unfit. With "../up" the joined path
// would be lib/../up.txt, which is up.txt in dir, so the test looks there as well as in the
// library.
TEST_F(ExportTest, ANameThatIsNotAPlainFileNameIsRefusedWithTheMessage)
{
    ASSERT_TRUE(openDoc("a.txt", "secret"));
    const QString names[] = {"../up", "sub/x", "a\x01b", ".."};
    for (const QString &bad : names) {
        SCOPED_TRACE(bad.toStdString());
        name = bad;
        // Emptied for each name, so that the expected count of one box does not include boxes from
        // the names before it.
        prompts->asked.clear();
        exec("export_file_to_library");
        const auto boxes = prompts->askedOf("messageBox");
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, kExportFailed);
        // The mask keeps only the icon bits of the style, so the check does not depend on which
        // buttons the box has.
        EXPECT_EQ(boxes[0].style & 0x70, pellor::platform::vbInformation);
    }
    EXPECT_TRUE(libFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir + "/up.txt"));
    EXPECT_EQ(refreshes, 0);
}

// The old content is longer than the new on purpose: writing "new" over it without truncating
// would leave "newer and longer". The blanks around the x must survive into the file name.
TEST_F(ExportTest, TheNameIsUsedUntrimmedAndAnOldFileIsReplaced)
{
    ASSERT_TRUE(openDoc("a.txt", "new"));
    pellor::test::writeFileBytes(lib + " x .txt", "older and longer");
    name = QStringLiteral(" x ");
    exec("export_file_to_library");
    EXPECT_EQ(fileBytes(lib + " x .txt"), "new");
}

TEST_F(ExportTest, AFolderThatCannotBeWrittenGivesTheMessage)
{
    ASSERT_TRUE(openDoc("a.txt", "abc"));
    // SetUp created only the first lib folder, so this path does not exist and the file cannot be
    // opened for writing. The chooser picks up the new value because it reads lib when called.
    lib = dir + QStringLiteral("/missing/folder/");
    exec("export_file_to_library");
    const auto boxes = prompts->askedOf("messageBox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, kExportFailed);
}

// ---- InsertFile ----

TEST_F(CommandsTest, InsertFileEndsEveryLineWithCrLf)
{
    struct Case
    {
        const char *label;
        QByteArray bytes;
        QString inserted;
    };
    // A last line without an end gains one, so "a\r\nb" goes in as "a\r\nb\r\n". An empty file has
    // no line to end and inserts nothing at all.
    const Case cases[] = {
        {"CR LF, last line without an end", "a\r\nb", "a\r\nb\r\n"},
        {"CR LF throughout", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"LF line ends", "a\nb\n", "a\r\nb\r\n"},
        {"empty file", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        frmDoc *doc = newDoc("[]");
        // Puts the caret between the brackets with nothing selected. The brackets then show
        // whether the text landed at the caret and left its surroundings alone.
        doc->rt->SetSel(EditorRange{0, 1, 0, 1});
        frame->InsertFile(file("in.txt", c.bytes));
        EXPECT_EQ(doc->rt->Text(), "[" + c.inserted + "]");
    }
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty());
}

TEST_F(CommandsTest, InsertFileOfAMissingFileTellsTheUserAndInsertsNothing)
{
    frmDoc *doc = newDoc("keep");
    const QString missing = dir + "/nope.txt";
    frame->InsertFile(missing);
    EXPECT_EQ(doc->rt->Text(), "keep");
    const auto boxes = prompts->askedOf("messageBox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "Unable to open the file " + missing + ". Kindly try again");

    // Marks the document as unchanged before it is unloaded, so that closing it has nothing to ask
    // about saving.
    doc->Changed = false;
    doc->Unload(); // no document: nothing to insert into, and no failure
    frame->InsertFile(file("in.txt", "x"));
    // Still the one box from the missing file, since the record was not cleared: the second call
    // added none.
    EXPECT_EQ(prompts->askedOf("messageBox").size(), 1);
}

// ---- open and the project folder ----

TEST_F(CommandsTest, OpenWithoutAProjectLoadsTheFilesFolderIntoTheWorkDesk)
{
    // The file sits one level below dir, so the folder the work desk takes on can be told apart
    // from the test's own folder.
    const QString path = file("sub/one.txt", "1");
    prompts->answerFiles({path});
    EXPECT_EQ(exec("&Open Document"), "");
    ASSERT_EQ(openDocuments(), 1);
    EXPECT_EQ(frame->workDesk->projectPath(), dir + "/sub");
    EXPECT_EQ(prompts->askedOf("openFileNames")[0].file.initialDir, pellor::platform::AppPaths::programFolder());
}

// The opened file lies in sub while the project is dir. If opening replaced the project, the path
// would end in /sub, so the unchanged dir shows that it was kept.
TEST_F(CommandsTest, OpenWithAProjectKeepsItAndStartsThere)
{
    frame->workDesk->setProjectPath(dir);
    prompts->answerFiles({file("sub/two.txt", "2")});
    exec("open_document");
    EXPECT_EQ(openDocuments(), 1);
    EXPECT_EQ(frame->workDesk->projectPath(), dir);
    EXPECT_EQ(prompts->askedOf("openFileNames")[0].file.initialDir, dir);
}

// ---- close project folder ----

class CloseProjectTest : public CommandsTest
{
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        frame->workDesk->setProjectPath(dir);
        // The folder is held in two places, the work desk and the stored setting. The tests check
        // them separately because the command can clear one and leave the other.
        SaveInterfaceSetting("Workdir", "Path", dir);
    }
    // An emptied value reads as the default, as a missing one does.
    QString storedFolder() const { return GetInterfaceSetting("Workdir", "Path", "").toString(); }
};

// Only the work desk's path is emptied here, while the setting still holds dir. The command goes
// by the work desk, so it stops before asking and leaves the setting as it was.
TEST_F(CloseProjectTest, WithoutAProjectNothingIsAskedNorStored)
{
    frame->workDesk->setProjectPath(QString());
    newDoc("a");
    exec("&Close Project Folder");
    EXPECT_TRUE(prompts->asked.isEmpty());
    EXPECT_EQ(storedFolder(), dir);
}

// The stored folder is forgotten even when closing the windows is then cancelled, while the tree
// is cleared only if the windows do close. After this the work desk still shows dir, but the
// setting reads as empty.
TEST_F(CloseProjectTest, YesThenCancelAtTheSavePromptKeepsWindowsAndTreeButForgetsTheFolder)
{
    newDoc("one");
    newDoc("two");
    prompts->answer(pellor::platform::vbYes);
    // Has to be set up before the command runs: the save prompt is modal, so exec does not return
    // until something closes it.
    whenModalShows<frmAskSave>([](frmAskSave *ask) { ask->cmdCancel->click(); });
    exec("close_project_folder");

    const auto boxes = prompts->askedOf("messageBox");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "Do you want to close all open windows?");
    EXPECT_EQ(boxes[0].style, pellor::platform::vbYesNo | pellor::platform::vbQuestion);
    EXPECT_EQ(openDocuments(), 2);
    EXPECT_EQ(frame->workDesk->projectPath(), dir);
    EXPECT_EQ(storedFolder(), "");
}

TEST_F(CloseProjectTest, YesAndNoAtTheSavePromptClosesEverything)
{
    newDoc("one");
    prompts->answer(pellor::platform::vbYes);
    whenModalShows<frmAskSave>([](frmAskSave *ask) { ask->cmdNo->click(); });
    exec("close_project_folder");
    QCoreApplication::processEvents();
    EXPECT_EQ(openDocuments(), 0);
    EXPECT_EQ(frame->workDesk->projectPath(), "");
    EXPECT_EQ(storedFolder(), "");
}

TEST_F(CloseProjectTest, NoClearsTheTreeAndKeepsTheDocuments)
{
    newDoc("one");
    prompts->answer(pellor::platform::vbNo);
    exec("close_project_folder");
    EXPECT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(openDocuments(), 1);
    EXPECT_EQ(frame->workDesk->projectPath(), "");
    EXPECT_EQ(storedFolder(), "");
}

// With picFiles hidden the command behaves as if the question had been answered with No: the
// documents stay open, and both the tree and the setting are cleared.
TEST_F(CloseProjectTest, WithTheWindowTabsHiddenItClearsWithoutAsking)
{
    newDoc("one");
    frame->picFiles->hide();
    exec("close_project_folder");
    EXPECT_TRUE(prompts->asked.isEmpty());
    EXPECT_EQ(openDocuments(), 1);
    EXPECT_EQ(frame->workDesk->projectPath(), "");
    EXPECT_EQ(storedFolder(), "");
}

// ---- printing ----

TEST_F(CommandsTest, PrintWritesTheDocumentsTextToAPdfFile)
{
    frmDoc *doc = openDoc("p.txt", "Quokka printing works\r\nsecond Wombat line\r\n");
    ASSERT_TRUE(doc);
    const QString pdf = dir + "/out.pdf";
    // printOutputFile returns a reference to a setting shared by all editors, so assigning to it
    // redirects the output to this file. It is cleared right after the command, before any ASSERT
    // can leave the test early and pass the path on to later tests.
    pellor::platform::CodeEditor::printOutputFile() = pdf;
    prompts->answerPrint(true);
    EXPECT_EQ(exec("&Print"), "");
    pellor::platform::CodeEditor::printOutputFile().clear();

    EXPECT_EQ(prompts->askedOf("printSetup").size(), 1); // "print" asks for the printer
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = pellor::test::pdfText(fileBytes(pdf));
    EXPECT_TRUE(text.contains("Quokka")) << text.toStdString();
    EXPECT_TRUE(text.contains("Wombat")) << text.toStdString();
}

TEST_F(CommandsTest, PrinterSetupIsKeptForTheNextPrint)
{
    ASSERT_TRUE(openDoc("p.txt", "Platypus\r\n"));
    const QString pdf = dir + "/out.pdf";
    pellor::platform::CodeEditor::printOutputFile() = pdf;
    // A declined print dialog must leave no file. This also ensures that the PDF found at the end
    // comes from the last print.
    prompts->answerPrint(false);
    exec("print");
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // The user turns the page in the set-up dialog; that prints nothing...
    prompts->answerPageSetup(true, [](QPrinter &printer) { printer.setPageOrientation(QPageLayout::Landscape); });
    exec("Printer Se&tup");
    EXPECT_EQ(prompts->askedOf("pageSetup").size(), 1);
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // ...and the next print comes out on a landscape page.
    prompts->answerPrint(true);
    exec("&Print");
    pellor::platform::CodeEditor::printOutputFile().clear();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QByteArray bytes = fileBytes(pdf);
    EXPECT_TRUE(pellor::test::pdfText(bytes).contains("Platypus"));
    // MediaBox gives the page size as its lower left and upper right corners. Starting from 0 0,
    // the last two numbers are width and height, and landscape means that the first of them is
    // larger.
    const auto box = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble());
}

TEST_F(CommandsTest, PrintUsesTheColoursShown)
{
    // A file whose comment is coloured on screen.
    pellor::platform::CodeLanguage language;
    // The language only needs a comment marker to get a coloured run. The extension map then ties
    // shd to its name, so both entries must exist before c.shd is opened.
    language.lists[pellor::platform::ListSingleLineComments] = QStringLiteral("//");
    pellor::platform::LanguageRegistry::instance().registerLanguage(QStringLiteral("Shaded"), language);
    pellor::languages::lstSub().add(QStringLiteral("shd"), QStringLiteral("Shaded"));
    ASSERT_TRUE(openDoc("c.shd", "// a note\r\nplain\r\n"));
    const QString pdf = dir + "/colour.pdf";
    pellor::platform::CodeEditor::printOutputFile() = pdf;
    prompts->answerPrint(true);
    exec("&Print");
    pellor::platform::CodeEditor::printOutputFile().clear();
    const QSet<QString> colours = pellor::test::pdfFillColours(fileBytes(pdf));
    // Black and white are left out because plain text and paper would give them anyway. Whatever
    // remains must come from the colouring of the comment line.
    QStringList coloured;
    for (const QString &c : colours)
        if (c != "0 0 0" && c != "1 1 1")
            coloured << c;
    EXPECT_FALSE(coloured.isEmpty()) << QStringList(colours.values()).join(" | ").toStdString();
}

TEST_F(CommandsTest, PrintWithoutADocumentDoesNothing)
{
    const QString pdf = dir + "/out.pdf";
    pellor::platform::CodeEditor::printOutputFile() = pdf;
    EXPECT_EQ(exec("print"), "");
    EXPECT_EQ(exec("printer_setup"), "");
    pellor::platform::CodeEditor::printOutputFile().clear();
    EXPECT_TRUE(prompts->asked.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// ---- binary editor ----

TEST_F(CommandsTest, BinaryEditorStartsWithoutAFileEvenWithADocumentOpen)
{
    // A shell script takes the place of the real program. It prints the number of its arguments
    // and then each argument, all followed by a bar: "0|" for none, where one argument x would
    // give "1|x|". It writes to a .tmp file and renames it, so the waiting test cannot read a
    // half-written marker.
    const QString program = dir + "/bin";
    const QString marker = dir + "/started.txt";
    pellor::test::writeFileBytes(program + "/veltobin",
                                 "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + marker.toUtf8() + ".tmp'\nmv '"
                                     + marker.toUtf8() + ".tmp' '" + marker.toUtf8() + "'\n");
    // The script needs the execute permission, or it could not be started as a program.
    QFile::setPermissions(program + "/veltobin", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    pellor::platform::AppPaths::setProgramFolder(program);
    ASSERT_TRUE(openDoc("doc.bin.txt", "x"));

    EXPECT_EQ(exec("binary_editor"), "");
    // The program runs as a separate process, so the marker may appear only some time after exec
    // has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }));
    EXPECT_EQ(fileBytes(marker), "0|");
    pellor::platform::AppPaths::setProgramFolder(QString());
}

// The failure travels in the text that exec returns and names the program, and no message box is
// shown. The program folder is reset before the checks because it is shared by the whole process.
TEST_F(CommandsTest, BinaryEditorMissingIsTheCommandsFailure)
{
    pellor::platform::AppPaths::setProgramFolder(dir + "/empty");
    const QString result = exec("binary_editor");
    pellor::platform::AppPaths::setProgramFolder(QString());
    EXPECT_FALSE(result.isEmpty());
    EXPECT_TRUE(result.contains("veltobin")) << result.toStdString();
    EXPECT_TRUE(prompts->asked.isEmpty());
}

TEST_F(CommandsTest, AboutAndCreditsOpenTheirBoxesOwnedByTheFrame)
{
    QString caption;
    QWidget *owner = nullptr;
    // The box is modal, so its caption and owner are read while it is open, and the click on OK
    // lets exec return.
    whenModalShows<frmAbout>([&](frmAbout *box) {
        caption = box->windowTitle();
        owner = box->parentWidget();
        box->cmdOK->click();
    });
    EXPECT_EQ(exec("about_pellor"), "");
    EXPECT_EQ(caption, "About Pellor");
    EXPECT_EQ(owner, frame.get());

    // Stays false if the box never appears, so the check covers both that it opened and that the
    // frame owns it.
    bool credits = false;
    whenModalShows<frmCred>([&](frmCred *dialog) {
        credits = dialog->parentWidget() == frame.get();
        dialog->reject();
    });
    ASSERT_TRUE(frame->menuItem(QStringLiteral("mnuCredits")));
    frame->menuItem(QStringLiteral("mnuCredits"))->trigger();
    EXPECT_TRUE(credits);
    EXPECT_TRUE(prompts->asked.isEmpty());
}

// ---- stress test ----

TEST_F(CommandsTest, StressTestOpensAndClosesTheAskedNumberOfDocuments)
{
    prompts->answerText(QStringLiteral("3"));
    EXPECT_EQ(frame->StressTest(), "");
    EXPECT_EQ(openDocuments(), 0);
    const auto boxes = prompts->askedOf("messageBox");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].text.startsWith("Windows opened =3")) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.endsWith("Now going to close all windows.."));
    EXPECT_TRUE(boxes[1].text.startsWith("Windows closed =3"));
    EXPECT_TRUE(boxes[1].text.endsWith(" Done.."));

    // No value plays a cancelled input box. The count stays at the two boxes of the first run, so
    // a cancel opens nothing and reports nothing.
    prompts->answerText(std::nullopt);
    frame->StressTest();
    EXPECT_EQ(prompts->askedOf("messageBox").size(), 2);
}

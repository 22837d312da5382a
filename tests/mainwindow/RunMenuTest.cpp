// The Language menu and the Run menu, driven through their items as a user
// chooses them.

#include "automation/Console.h"
#include "languages/frmLangEdit.h"
#include "languages/frmLangManager.h"
#include "core/modShell.h"
#include "panes/frmOutput.h"
#include "Explorer Controls/FolderFileTree.h"
#include "panes/frmWork.h"
#include "platform/editor/CodeEditor.h"
#include "platform/paths/AppPaths.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/ModalWait.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <QUrl>

using namespace pellor;

namespace {

// Runs the frame's Language and Run menus against three small language definitions that SetUp
// writes to the language folder. Tests trigger the real menu actions, found by caption through
// langItem and runItem, and then read what the user would see: captions, check marks, status
// panels and the recorded message boxes. Command lines handed to the console are collected in a
// list the tests compare. The definitions are written before the base SetUp, and the frame is
// touched only after it.
class RunMenu : public test::FrameFixture
{
protected:
    void SetUp() override
    {
        const QString languages = platform::AppPaths::languageFolder();
        // The definition carries the cases the parser must tell apart: "&newl;" splits one line
        // into several commands, the line after a command's first one is not run, a key behind
        // "//" is no command, and "COMMAND = Run" counts despite its case and spaces. The tests
        // expect only Build and Run from it.
        test::writeBytes(languages + QStringLiteral("Buildlang.qvl2"),
                         "Name=Buildlang\r\nFile Extensions=bld\r\n"
                         "Command=Build\nmake&newl; &newl;make install\nignored\r\n"
                         "// Command=Hidden\nnot this\r\n"
                         "COMMAND = Run\necho run\r\n"
                         "Other=zzz\r\n");
        // Bare has an extension but no commands, which leads to the "No Commands" message. Noext
        // below has neither, which leaves the brackets in a new document's caption empty.
        test::writeBytes(languages + QStringLiteral("Bare.qvl2"), "Name=Bare\r\nFile Extensions=bar\r\n");
        test::writeBytes(languages + QStringLiteral("Noext.qvl2"), "Name=Noext\r\n");
        FrameFixture::SetUp();
        // Needs the pane, so it comes after the base SetUp. Each command line lands in the console
        // list, where a test can compare it.
        frame->assistantPane->consoleRunner = [this](const QString &line) { console << line; };
    }

    // Matches the object name as well as the caption, so an entry of the menu that is not a
    // language is passed over. Gives null for an unknown caption, and the callers trigger the
    // result without checking it.
    QAction *langItem(const QString &caption) const
    {
        for (QAction *item : frame->menu(QStringLiteral("language"))->actions())
            if (item->objectName() == QLatin1String("lang") && item->text() == caption)
                return item;
        return nullptr;
    }
    // Gathers every checked entry, so comparing with a list of one name also proves that the
    // earlier mark was removed.
    QStringList checkedLanguages() const
    {
        QStringList checked;
        for (QAction *item : frame->menu(QStringLiteral("language"))->actions())
            if (item->isChecked())
                checked << item->text();
        return checked;
    }
    // The Run menu as it reads when opened: captions, "-" for separators.
    QStringList runMenu() const
    {
        QMenu *run = frame->menu(QStringLiteral("mnuRun"));
        // Emitting the signal runs whatever fills the menu on opening, without putting a popup on
        // the screen.
        emit run->aboutToShow();
        QStringList captions;
        for (QAction *item : run->actions())
            if (item->isVisible())
                captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return captions;
    }
    // Calls runMenu for its side effect alone, so that the search sees the entries for the
    // language checked now. Fetch the item anew after a language change rather than keeping the
    // pointer.
    QAction *runItem(const QString &caption) const
    {
        runMenu();
        for (QAction *item : frame->menu(QStringLiteral("mnuRun"))->actions())
            if (item->text() == caption)
                return item;
        return nullptr;
    }
    // Any field other than "title" yields the message text. The boxes add up over a test, so a
    // later check expects the earlier ones too.
    QStringList boxes(const QString &field = QStringLiteral("title")) const
    {
        QStringList out;
        for (const auto &asked : prompts->askedOf(QStringLiteral("messageBox")))
            out << (field == QLatin1String("title") ? asked.title : asked.text);
        return out;
    }
    QString panel(int n) const { return frame->statusPanel(n)->text(); }
    frmDoc *newDocument()
    {
        frame->ExecM(QStringLiteral("new_document"));
        QCoreApplication::processEvents();
        return ActiveDocument();
    }

    QStringList console;
};

// These entries follow the language's commands, or "&Set Compiler Options" when there are none.
// "-" is how runMenu writes a separator.
const QStringList kFixedEntries{QStringLiteral("-"), QStringLiteral("&Compile Using Batch File"),
                                QStringLiteral("&Run With Associated Program"), QStringLiteral("-"),
                                QStringLiteral("Show File in &Browser")};

} // namespace

TEST_F(RunMenu, LanguageMenuSetsTheDocumentsLanguage)
{
    frmDoc *doc = newDocument();
    ASSERT_TRUE(doc && IsNewDocument(doc));
    // The caption ends in the document's own count, so the expected text is built from it rather
    // than fixed.
    const QString number = QString::number(doc->NewCount);
    // Finds the tab by its stored key, not by its text, since the text is what is being tested. An
    // empty result means no tab carries the key.
    const auto tabText = [this, doc] {
        for (int i = 0; i < frame->tbFiles->count(); ++i)
            if (frame->tbFiles->tabData(i).toString() == QStringLiteral("key") + doc->Tag())
                return frame->tbFiles->tabText(i);
        return QString();
    };

    langItem(QStringLiteral("Normal Text"))->trigger();
    EXPECT_EQ(doc->Caption(), QStringLiteral("> New Document (Txt) ") + number);
    EXPECT_EQ(tabText(), doc->Caption());
    EXPECT_EQ(checkedLanguages(), QStringList{QStringLiteral("Normal Text")});
    EXPECT_EQ(panel(3), QString());

    langItem(QStringLiteral("Noext"))->trigger();
    EXPECT_EQ(doc->Caption(), QStringLiteral("> New Document () ") + number);

    langItem(QStringLiteral("Buildlang"))->trigger();
    EXPECT_EQ(doc->rt->language(), QStringLiteral("Buildlang"));
    EXPECT_EQ(doc->Caption(), QStringLiteral("> New Document (bld) ") + number);
    EXPECT_EQ(checkedLanguages(), QStringList{QStringLiteral("Buildlang")});
    EXPECT_EQ(panel(3), QStringLiteral("Buildlang"));
    EXPECT_EQ(panel(1), QStringLiteral("Editing > New Document (bld) ") + number);

    // The indentation item switches the document between its two modes at once.
    QAction *indent = frame->menuItem(QStringLiteral("mnuViewIndentation"));
    // The starting state is read, not assumed: from checked the modes go 2 then 1, from unchecked
    // 1 then 2.
    const bool was = indent->isChecked();
    indent->trigger();
    EXPECT_EQ(doc->rt->AutoIndentMode(), was ? 2 : 1);
    indent->trigger();
    EXPECT_EQ(doc->rt->AutoIndentMode(), was ? 1 : 2);

    // SetLang by name: marks and status only.
    frame->SetLang(QStringLiteral("NORMAL TEXT"));
    // The name was given in capitals and still found "Normal Text", so the match ignores case.
    EXPECT_EQ(doc->rt->language(), QString());
    EXPECT_EQ(checkedLanguages(), QStringList{QStringLiteral("Normal Text")});
    // Still "(bld)" from the Buildlang choice: SetLang, unlike choosing the menu item, leaves a
    // new document's caption alone.
    EXPECT_EQ(doc->Caption(), QStringLiteral("> New Document (bld) ") + number);

    // A saved document keeps its caption.
    frmDoc *saved = openDoc(QStringLiteral("notes.txt"), "x");
    ASSERT_TRUE(saved);
    const QString caption = saved->Caption();
    langItem(QStringLiteral("Bare"))->trigger();
    EXPECT_EQ(saved->Caption(), caption);
    EXPECT_EQ(panel(1), QStringLiteral("Editing notes.txt"));
}

TEST_F(RunMenu, RunCommandsOfTheCheckedLanguage)
{
    frmDoc *doc = openDoc(QStringLiteral("prog.bld"), "all:");
    ASSERT_TRUE(doc);
    langItem(QStringLiteral("Buildlang"))->trigger();
    // The commands come first, in the order of the definition; the one behind "//" is absent.
    EXPECT_EQ(runMenu(), QStringList({QStringLiteral("Build"), QStringLiteral("Run")}) + kFixedEntries);

    runItem(QStringLiteral("Build"))->trigger();
    // "make&newl; &newl;make install" splits into "make", a blank and "make install". The blank is
    // dropped, and so is the following line "ignored".
    EXPECT_EQ(console, QStringList({QStringLiteral("make"), QStringLiteral("make install")}));
    // The recorder only appends, so the list is emptied before the next command.
    console.clear();
    runItem(QStringLiteral("Run"))->trigger();
    EXPECT_EQ(console, QStringList{QStringLiteral("echo run")});
    console.clear();
    frame->ExecM(QStringLiteral("compile/build/preview")); // the toolbar's Run: the first command
    EXPECT_EQ(console, QStringList({QStringLiteral("make"), QStringLiteral("make install")}));

    // The menu follows the language checked now.
    langItem(QStringLiteral("Normal Text"))->trigger();
    // The file is still prog.bld, yet Buildlang's commands are gone: the check mark decides, not
    // the extension.
    EXPECT_EQ(runMenu(), QStringList{QStringLiteral("&Set Compiler Options")} + kFixedEntries);
    EXPECT_TRUE(prompts->askedOf(QStringLiteral("messageBox")).isEmpty());
}

TEST_F(RunMenu, WithoutCommandsTheManagerExplains)
{
    // A language without commands: after the message its definition opens
    // in the editor, over the manager that stays open beside the frame.
    ASSERT_TRUE(openDoc(QStringLiteral("page.bar"), "x"));
    // With Normal Text checked the menu offers "&Set Compiler Options". The language named in the
    // message then comes from the file's extension, "bar", and not from the check mark.
    langItem(QStringLiteral("Normal Text"))->trigger();
    QString edited;
    // Set up before the trigger, because a modal dialog holds the trigger call until it is closed.
    test::whenModalShows<frmLangDef>([&edited](frmLangDef *d) {
        edited = d->txtName->text();
        d->reject();
    });
    runItem(QStringLiteral("&Set Compiler Options"))->trigger();
    EXPECT_EQ(edited, QStringLiteral("Bare"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("No Commands")});
    EXPECT_TRUE(boxes(QStringLiteral("text"))[0].contains(QStringLiteral("the language 'Bare'")));
    ASSERT_TRUE(frmLang::loaded());
    EXPECT_TRUE(frmLang::loaded()->isVisible());
    // Closes the manager left open, so the second half starts without one.
    frmLang::loaded()->reject();

    // An extension of no language: the manager, modal.
    ASSERT_TRUE(openDoc(QStringLiteral("page.xyz"), "x"));
    langItem(QStringLiteral("Normal Text"))->trigger();
    bool managed = false;
    test::whenModalShows<frmLang>([&managed](frmLang *manager) {
        managed = true;
        manager->reject();
    });
    runItem(QStringLiteral("&Set Compiler Options"))->trigger();
    EXPECT_TRUE(managed);
    // The first title is from the Bare case above; only the second belongs to this one.
    EXPECT_EQ(boxes(), QStringList({QStringLiteral("No Commands"), QStringLiteral("Unknown Language Association")}));
    EXPECT_TRUE(boxes(QStringLiteral("text"))[1].contains(QStringLiteral("extension 'xyz'")));
    EXPECT_TRUE(console.isEmpty());
}

TEST_F(RunMenu, UntitledDocumentsAreNotRun)
{
    newDocument();
    langItem(QStringLiteral("Buildlang"))->trigger();
    runItem(QStringLiteral("Build"))->trigger();
    frame->ExecM(QStringLiteral("run_with_associated_program"));
    // Both refusals share a title, so the texts are compared as well to show which action gave
    // which.
    EXPECT_EQ(boxes(), QStringList({QStringLiteral("Not Saved"), QStringLiteral("Not Saved")}));
    EXPECT_EQ(boxes(QStringLiteral("text")),
              QStringList({QStringLiteral("Kindly save the document before trying to compile or build it."),
                           QStringLiteral("Kindly save the document before trying to preview it.")}));
    EXPECT_TRUE(console.isEmpty());
}

TEST_F(RunMenu, RunWithAssociatedProgramOpensTheSavedFile)
{
    QList<QUrl> opened;
    bool canOpen = true;
    SetShellOpener([&](const QUrl &url) {
        opened << url;
        return canOpen;
    });
    frmDoc *doc = openDoc(QStringLiteral("view.pdfx"), "x");
    ASSERT_TRUE(doc);
    frame->menuItem(QStringLiteral("mnuPrRun"))->trigger();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(doc->Filename)});
    // The opener now reports failure, which must bring up a message instead of passing in silence.
    canOpen = false;
    frame->menuItem(QStringLiteral("mnuPrRun"))->trigger();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("No Program Associated")});
    // The opener refers to this test's local variables, so it is removed before they go away.
    SetShellOpener({});
}

TEST_F(RunMenu, CompileUsingBatchFileRunsTheProjectsFile)
{
    frame->StartDdeServer();
    platform::AppPaths::setProgramFolder(test::binDir());
    ASSERT_TRUE(openDoc(QStringLiteral("main.c"), "int main;")); // the item needs a document
    QAction *item = frame->menuItem(QStringLiteral("mnuExecuteBatch"));

    // The two triggers reach the same help box by different ways: first no project is set, then
    // the project has no compile.bat.
    item->trigger(); // no project
    frame->workDesk->setProjectPath(dir);
    item->trigger(); // no compile.bat
    ASSERT_EQ(boxes(), QStringList(2, QStringLiteral("Compile Using Batch Files..")));
    EXPECT_TRUE(boxes(QStringLiteral("text"))[0].startsWith(
        QStringLiteral("This menu command will help you to compile your project using a custom batch file\r\n")));

    // The script prints the name of the folder it runs in, and its exit status of 3 can be told
    // from an ordinary success.
    const QString batch = file(QStringLiteral("compile.bat"), "@echo built in $(basename \"$PWD\")\r\nexit 3\r\n");
    // Moves the test's own current folder elsewhere, so the project's name in the output proves
    // the script was started in the project folder.
    QDir::setCurrent(QDir::rootPath());
    item->trigger();
    const QString project = QFileInfo(dir).fileName();
    // The output arrives while events are processed, so the test waits up to ten seconds for the
    // closing line before reading it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->assistantPane->outputText().contains(QStringLiteral("[Finished At ")); }, 10000));
    const QStringList lines = frame->assistantPane->outputText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Start line, the script's one line, exit status and finish line; blank parts were skipped in
    // the split.
    ASSERT_EQ(lines.size(), 4) << frame->assistantPane->outputText().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("-> ---------------------------[Starting At ")));
    EXPECT_EQ(lines[1], QStringLiteral("built in ") + project);
    EXPECT_EQ(lines[2], QStringLiteral("-> Compilation Done.. (exit status 3)"));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("]---------------------------")));
    EXPECT_EQ(test::readBytes(batch), QByteArray("@echo built in $(basename \"$PWD\")\r\nexit 3\r\n"))
        << "the user's file is never written";
    // Still the two boxes from before: the run itself asked nothing.
    EXPECT_EQ(boxes().size(), 2);
    platform::AppPaths::setProgramFolder(QString());
}

TEST_F(RunMenu, CompileUsingBatchFileRunsTheFileOfTheFolderSelectedInTheProjectTree)
{
    frame->StartDdeServer();
    platform::AppPaths::setProgramFolder(test::binDir());
    ASSERT_TRUE(openDoc(QStringLiteral("main.c"), "int main;"));
    // The two batch files print different words, so the output tells which one ran.
    file(QStringLiteral("compile.bat"), "echo the root\r\n");
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("part")));
    file(QStringLiteral("part/compile.bat"), "echo the part\r\n");
    frame->workDesk->setProjectPath(dir);
    auto *tree = frame->workDesk->fftMain->findChild<QTreeView *>();
    ASSERT_TRUE(tree);
    QModelIndex part;
    // The folder may not be in the tree's model yet, so each pass searches again from the first
    // row through all levels and takes a fresh index.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QModelIndexList hits = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole,
                                                          QStringLiteral("part"), 1,
                                                          Qt::MatchExactly | Qt::MatchRecursive);
        part = hits.isEmpty() ? QModelIndex() : hits[0];
        return part.isValid();
    }, 5000));
    // The click below uses viewport coordinates, so the row must be scrolled into view before its
    // rectangle is taken.
    tree->scrollTo(part);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(part).center());
    // Confirms that the click landed on "part"; otherwise the checks below would be about another
    // folder.
    ASSERT_EQ(tree->currentIndex(), part);

    QAction *item = frame->menuItem(QStringLiteral("mnuExecuteBatch"));
    item->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->assistantPane->outputText().contains(QStringLiteral("[Finished At ")); }, 10000));
    EXPECT_TRUE(frame->assistantPane->outputText().contains(QStringLiteral("the part")));
    EXPECT_FALSE(frame->assistantPane->outputText().contains(QStringLiteral("the root")));
    EXPECT_TRUE(boxes().isEmpty());

    // Nothing selected in the tree: the help, not the root's file.
    tree->setCurrentIndex(QModelIndex());
    item->trigger();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Compile Using Batch Files..")});
    platform::AppPaths::setProgramFolder(QString());
}

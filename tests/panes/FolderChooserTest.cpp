// The folder choosers: the name-and-folder chooser in project and library
// mode (through the frame's library exports too) and "Load Project
// Directory", whose folder the next start loads again.

#include "Explorer Controls/FolderFileTree.h"
#include "core/modReg.h"
#include "panes/frmDir.h"
#include "panes/frmWelcome.h"
#include "panes/frmLoad.h"
#include "panes/frmWork.h"
#include "platform/editor/CodeEditor.h"
#include "platform/paths/AppPaths.h"
#include "tests/panes/TreeWalk.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/ModalWait.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace pellor::test;
using pellor::platform::AppPaths;

namespace {

class FolderChooserTest : public FrameFixture
{
protected:
    // Chooses a folder in a chooser's tree with the mouse.
    static void chooseFolder(pellor::explorer::FolderFileTree &tree, const QString &folder)
    {
        ASSERT_TRUE(reveal(tree, folder));
        clickNode(tree, folder);
        ASSERT_EQ(tree.Path(), folder);
    }
    static void typeName(frmDir *chooser, const QString &name)
    {
        chooser->txtMain->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->txtMain->selectedText() == chooser->txtMain->text(); }));
        typeKeys(name);
    }
    QString workdir() const
    {
        return GetInterfaceSetting(QStringLiteral("Workdir"), QStringLiteral("Path"), QStringLiteral("<none>")).toString();
    }
};

} // namespace

TEST_F(FolderChooserTest, ProjectModeHandsBackTheNameAndTheChosenFolder)
{
    const QString target = dir + "/projects/";
    QDir().mkpath(target);

    // OK with the proposed name.
    whenModalShows<frmDir>([&](frmDir *chooser) {
        EXPECT_EQ(chooser->windowTitle(), "New Project Folder");
        EXPECT_EQ(chooser->lblName->text(), "Name :");
        EXPECT_EQ(chooser->lblCaption->text(), "Save Project In..");
        EXPECT_EQ(chooser->txtMain->text(), "NewProject");
        chooseFolder(*chooser->fftMain, target);
        QTest::mouseClick(chooser->OKButton, Qt::LeftButton);
    });
    QString folder;
    EXPECT_EQ(frame->GetLibPath(folder, "New Project Folder", "Name :", "Save Project In..", false, false), "NewProject");
    EXPECT_EQ(folder, target);

    // A blank name is refused and the chooser stays; the name is handed back as typed.
    whenModalShows<frmDir>([&](frmDir *chooser) {
        chooseFolder(*chooser->fftMain, target);
        typeName(chooser, QStringLiteral("   "));
        QTest::keyClick(chooser->txtMain, Qt::Key_Return);
        EXPECT_TRUE(chooser->isVisible());
        ASSERT_EQ(prompts->asked.size(), 1);
        EXPECT_EQ(prompts->asked[0].text, "Kindly enter a valid name to save changes. Else, press Cancel.");
        EXPECT_EQ(prompts->asked[0].style, pellor::platform::vbInformation);
        EXPECT_EQ(QApplication::focusWidget(), chooser->txtMain);
        typeName(chooser, QStringLiteral(" Site "));
        QTest::keyClick(chooser->txtMain, Qt::Key_Return);
    });
    folder.clear();
    EXPECT_EQ(frame->GetLibPath(folder, "New Project Folder", "Name :", "Save Project In..", false, false), " Site ");
    EXPECT_EQ(folder, target);

    // Cancel on a new chooser: nothing handed back.
    whenModalShows<frmDir>([&](frmDir *chooser) { QTest::keyClick(chooser->fftMain->TV(), Qt::Key_Escape); });
    folder = "untouched";
    EXPECT_EQ(frame->GetLibPath(folder, "New Project Folder", "Name :", "Save Project In..", false, false), "");
    EXPECT_EQ(folder, "");
}

TEST_F(FolderChooserTest, LibraryExportStartsOnTheWorkDesksFolderAndKeepsItsLastChoice)
{
    const QString library = AppPaths::libraryFolder();
    writeBytes(library + "Web/Forms/form.txt", "<form>");
    writeBytes(library + "Web/Other/x.txt", "x");
    pellor::explorer::FolderFileTree &libraryTree = *frame->workDesk->library().fftLib;
    libraryTree.Refresh();
    ASSERT_TRUE(reveal(libraryTree, library + "Web/Forms/form.txt"));
    clickNode(libraryTree, library + "Web/Forms/form.txt");

    frmDoc *doc = openDoc("page.html", "<p>keep this</p>\n");
    ASSERT_TRUE(doc);
    doc->rt->SetSel({0, 3, 0, 12});
    // The editor reports the selection as it repaints, which enables the item.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->menuItem(QStringLiteral("mnuESel"))->isEnabled(); }));

    // The selection export: every folder open, the snippet's folder chosen.
    whenModalShows<frmDir>([&](frmDir *chooser) {
        EXPECT_EQ(chooser->windowTitle(), "Export File To Library"); // the selection's export too
        EXPECT_EQ(chooser->lblName->text(), "Description :");
        EXPECT_EQ(chooser->lblCaption->text(), "Export To Folder");
        EXPECT_EQ(chooser->txtMain->text(), "My Script");
        ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->libraryReady(); }));
        EXPECT_EQ(chooser->fftMain->nodeText(chooser->fftMain->rootKey()), "Library");
        EXPECT_TRUE(chooser->fftMain->isExpanded(library + "Web/"));
        EXPECT_TRUE(chooser->fftMain->isExpanded(library + "Web/Forms/") ||
                    chooser->fftMain->childKeys(library + "Web/Forms/").isEmpty());
        EXPECT_TRUE(chooser->fftMain->hasNode(library + "Web/Other/"));
        EXPECT_EQ(chooser->fftMain->selectedKey(), library + "Web/Forms/");
        typeName(chooser, QStringLiteral("para"));
        QTest::mouseClick(chooser->OKButton, Qt::LeftButton);
    });
    ASSERT_TRUE(chooseMenuItem(*frame, "mnuESel"));
    EXPECT_EQ(readBytes(library + "Web/Forms/para.txt"), "keep this");
    ASSERT_TRUE(reveal(libraryTree, library + "Web/Forms/para.txt")); // the library tree shows it

    // The shared chooser cancelled next time hands back no name but its last folder.
    whenModalShows<frmDir>([&](frmDir *chooser) { QTest::mouseClick(chooser->CancelButton, Qt::LeftButton); });
    QString folder;
    EXPECT_EQ(frame->GetLibPath(folder, QString(), QString(), QString(), false, true), "");
    EXPECT_EQ(folder, library + "Web/Forms/");
}

TEST_F(FolderChooserTest, LoadProjectDirectoryLoadsTheFolderAndTheNextStartShowsItAgain)
{
    file("site/index.html", "<html>");
    const QString project = dir + "/site/";
    const QString before = QDir::currentPath();

    // Cancel changes nothing; Esc does not close the dialog.
    whenModalShows<frmLoad>([&](frmLoad *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Load Project Directory");
        QTest::keyClick(dialog->fftMain->TV(), Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    });
    ASSERT_TRUE(chooseMenuItem(*frame, "Web")); // File > Open Project Folder
    EXPECT_EQ(frame->workDesk->projectPath(), "");
    EXPECT_EQ(workdir(), "<none>");

    // "&Load" waits for a folder: My Computer is chosen at first.
    whenModalShows<frmLoad>([&](frmLoad *dialog) {
        EXPECT_EQ(dialog->fftMain->Path(), "ROOT");
        EXPECT_FALSE(dialog->cmdLoad->isEnabled());
        chooseFolder(*dialog->fftMain, project);
        EXPECT_TRUE(dialog->cmdLoad->isEnabled());
        QTest::mouseClick(dialog->cmdLoad, Qt::LeftButton);
    });
    ASSERT_TRUE(chooseMenuItem(*frame, "Web"));
    EXPECT_EQ(frame->workDesk->projectPath(), project);
    EXPECT_EQ(workdir(), project);
    EXPECT_EQ(QDir::currentPath() + "/", project);
    ASSERT_TRUE(settle(*frame->workDesk->fftMain));
    EXPECT_EQ(frame->workDesk->fftMain->childKeys(project), QStringList({project + "index.html"}));
    QDir::setCurrent(before);

    // The next start loads the project again.
    frame->close();
    ClosingAllWindows = true;
    frame.reset();
    ClosingAllWindows = false;
    frame = std::make_unique<frmMain>();
    frame->Form_Load();
    EXPECT_EQ(frame->workDesk->projectPath(), project);
    EXPECT_EQ(frame->workDesk->fftMain->rootKey(), project);
    ASSERT_TRUE(settle(*frame->workDesk->fftMain));
    EXPECT_EQ(frame->workDesk->fftMain->childKeys(project), QStringList({project + "index.html"}));
    EXPECT_EQ(QDir::currentPath() + "/", project);
}

TEST_F(FolderChooserTest, TheWelcomePagesFolderButtonAsksThroughTheChooser)
{
    const QString target = dir + "/work/";
    QDir().mkpath(target);
    QString folder, name;
    whenModalShows<frmWelcome>([&](frmWelcome *page) {
        whenModalShows<frmDir>([&](frmDir *chooser) {
            EXPECT_EQ(chooser->parentWidget(), page); // above the page
            chooseFolder(*chooser->fftMain, target);
            typeName(chooser, QStringLiteral("Site2"));
            QTest::mouseClick(chooser->OKButton, Qt::LeftButton);
        });
        QTest::mouseClick(page->cmdFolder, Qt::LeftButton);
        folder = page->txtFolder->text();
        name = page->txtName->text();
        page->reject();
    });
    ASSERT_TRUE(chooseMenuItem(*frame, "mnuNewProject"));
    EXPECT_EQ(folder, target);
    EXPECT_EQ(name, "Site2");
}

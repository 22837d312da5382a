// The work desk in the frame: its layout figures, the library inserting a
// file into the document, the project tree's filter and context clicks, the
// toolbars, the script tab with its save question, and the reload after the
// language definitions were loaded again.

#include "Explorer Controls/FolderFileTree.h"
#include "core/ProgramFilters.h"
#include "languages/modLang.h"
#include "panes/FileExplorer.h"
#include "panes/frmWork.h"
#include "platform/editor/CodeEditor.h"
#include "platform/panels/PanelContainer.h"
#include "platform/paths/AppPaths.h"
#include "tests/panes/TreeWalk.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/UserActions.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

using namespace pellor::test;
using pellor::platform::AppPaths;
using pellor::panes::layoutWorkDesk;
namespace prompt = pellor::platform;

namespace {

class WorkDeskTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        ResetProgramFilters(); // as the start procedure does, before the frame loads
        FrameFixture::SetUp();
    }
    frmWork *desk() const { return frame->workDesk; }
    void showTab(int tab)
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return desk()->isVisible(); }));
        QTest::mouseClick(desk()->tbMain, Qt::LeftButton, {}, desk()->tbMain->tabRect(tab - 1).center());
        ASSERT_EQ(desk()->selectedTab(), tab);
    }
    void clickButton(QToolBar *bar, const QString &key)
    {
        QAction *action = bar->findChild<QAction *>(key);
        ASSERT_TRUE(action) << key.toStdString();
        QWidget *button = bar->widgetForAction(action);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Types a script into the Script tab's editor as the user does.
    void typeScript(const QString &text)
    {
        showTab(frmWork::TabScript);
        QTest::mouseClick(desk()->script().cmScript->viewport(), Qt::LeftButton, {}, QPoint(40, 5));
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == desk()->script().cmScript; }));
        typeKeys(text);
    }
};

} // namespace

TEST(WorkDeskLayout, FiguresForAPanelWithInsets)
{
    pellor::panes::WorkDeskLayoutInput in;
    in.innerWidth = 3000;
    in.innerHeight = 6000;
    in.L = 0;
    in.T = 300;
    in.W = 60;
    in.H = 360;
    in.toolbarHeight = 390;
    in.filterRowHeight = 375;
    in.comboLeft = 600;
    in.scriptButtonsHeight = 420;
    const auto o = layoutWorkDesk(in);
    using R = pellor::panes::TwipsRect;
    EXPECT_EQ(o.tabStrip, (R{0, 300, 2940, 5640}));
    EXPECT_EQ(o.explorer, (R{50, 350, 2840, 5240}));
    EXPECT_EQ(o.filterRow, (R{50, 300 + 390 + 60, 2840, 375}));
    EXPECT_EQ(o.projectTree, (R{50, 1125, 2840, 6000 - 450 - 1125}));
    EXPECT_EQ(o.libraryTree, (R{50, 300 + 390 + 50, 2840, 5240 - 390}));
    EXPECT_EQ(o.script, (R{50, 350, 2840, 5240 - 390 + 380}));
    EXPECT_EQ(o.scriptEditor.height + 20 + o.scriptButtons.height, o.script.height - 30);
}

TEST_F(WorkDeskTest, DoubleClickOnALibraryFileInsertsItIntoTheActiveDocument)
{
    // A snippet without a final line break gets one.
    writeBytes(AppPaths::libraryFolder() + QStringLiteral("Html/table.txt"), "<table>\r\n</table>");
    frmDoc *doc = openDoc("page.html", "<body>\n");
    ASSERT_TRUE(doc);
    doc->rt->SetCaretPos(1, 0);

    showTab(frmWork::TabLibrary);
    EXPECT_EQ(desk()->library().fftLib->ToolTipText(), "Double Click To Insert");
    clickButton(desk()->library().tbLib, QStringLiteral("refresh")); // the file came after the tree was read
    const QString snippet = AppPaths::libraryFolder() + QStringLiteral("Html/table.txt");
    ASSERT_TRUE(reveal(*desk()->library().fftLib, snippet));
    EXPECT_EQ(desk()->library().fftLib->nodeText(snippet), "table"); // shown without its extension
    doubleClickNode(*desk()->library().fftLib, snippet);

    ASSERT_TRUE(QTest::qWaitFor([&] { return doc->rt->Text() != "<body>\n"; }));
    EXPECT_EQ(doc->rt->Text(), "<body>\n<table>\r\n</table>\r\n");
    EXPECT_TRUE(doc->Changed);

    // A snippet gone since the tree was read is told, and nothing goes in.
    const QString locked = AppPaths::libraryFolder() + QStringLiteral("Html/gone.txt");
    writeBytes(locked, "gone");
    clickButton(desk()->library().tbLib, QStringLiteral("refresh"));
    ASSERT_TRUE(reveal(*desk()->library().fftLib, locked));
    QFile::remove(locked);
    doubleClickNode(*desk()->library().fftLib, locked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts->asked.isEmpty(); }));
    EXPECT_EQ(prompts->asked.last().text, "Unable to open the file " + locked + ". Kindly try again");
    EXPECT_EQ(doc->rt->Text(), "<body>\n<table>\r\n</table>\r\n");
}

TEST_F(WorkDeskTest, HiddenTabsAreBuiltWhenFirstSelected)
{
    // A start builds the Project tab only.
    ASSERT_TRUE(QTest::qWaitFor([this] { return desk()->isVisible(); }));
    EXPECT_TRUE(desk()->fftMain->isVisible());
    for (const char *name : {"fflMain", "fftLib", "tbLib", "picScript", "cmScript", "cmdRun"})
        EXPECT_EQ(desk()->findChild<QObject *>(QString::fromLatin1(name)), nullptr) << name;
    // The filter row is as tall as its combo asks, whatever the combo holds.
    EXPECT_GE(desk()->picProj->height(), desk()->cmbMain->sizeHint().height());
    EXPECT_EQ(desk()->cmbMain->height(), desk()->picProj->height());

    // Each widget built on a click takes the place a layout of the pane gives it.
    auto keepsItsPlace = [this](const char *name) {
        auto *w = desk()->findChild<QWidget *>(QString::fromLatin1(name));
        if (!w)
            return false;
        const QRect built = w->geometry();
        desk()->Form_Resize();
        EXPECT_EQ(w->geometry(), built) << name;
        return !built.isEmpty();
    };

    // The script tab opens with the keyboard in its editor, set as the settings say.
    showTab(frmWork::TabScript);
    auto *editor = desk()->findChild<pellor::platform::CodeEditor *>(QStringLiteral("cmScript"));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(keepsItsPlace("cmScript"));
    EXPECT_TRUE(keepsItsPlace("picScriptBt"));
    EXPECT_DOUBLE_EQ(editor->FontSize(), 8);
    EXPECT_FALSE(desk()->scriptChanged());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == editor; }));
    typeKeys(QStringLiteral("MsgBox 1"));
    EXPECT_EQ(editor->Text(), "MsgBox 1");
    EXPECT_TRUE(desk()->scriptChanged());
    EXPECT_EQ(desk()->findChild<QObject *>(QStringLiteral("fftLib")), nullptr);

    // The library tab shows the library folder's files.
    const QString snippet = AppPaths::libraryFolder() + QStringLiteral("Html/table.txt");
    writeBytes(snippet, "<table>");
    showTab(frmWork::TabLibrary);
    EXPECT_FALSE(editor->isVisible());
    auto *tree = desk()->findChild<pellor::explorer::FolderFileTree *>(QStringLiteral("fftLib"));
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_EQ(tree->nodeText(tree->rootKey()), "Library");
    EXPECT_TRUE(reveal(*tree, snippet));
    EXPECT_TRUE(keepsItsPlace("fftLib"));
    EXPECT_TRUE(keepsItsPlace("tbLib"));

    showTab(frmWork::TabAllFiles);
    auto *files = desk()->findChild<FileExplorer *>(QStringLiteral("fflMain"));
    ASSERT_TRUE(files);
    EXPECT_TRUE(files->isVisible());
    EXPECT_FALSE(tree->isVisible());
    EXPECT_TRUE(keepsItsPlace("fflMain"));

    // Back on the script tab, the text and its unsaved state are as left.
    showTab(frmWork::TabScript);
    EXPECT_EQ(desk()->script().cmScript, editor);
    EXPECT_EQ(editor->Text(), "MsgBox 1");
    EXPECT_TRUE(desk()->scriptChanged());
}

TEST_F(WorkDeskTest, ProjectFilterRefreshesTheTreeAndSurvivesAClosedProject)
{
    file("proj/index.html", "x");
    file("proj/style.css", "x");
    file("proj/notes.txt", "x");
    const QString project = dir + "/proj/";
    desk()->setProjectPath(project);
    showTab(frmWork::TabProject);
    auto children = [&] {
        EXPECT_TRUE(settle(*desk()->fftMain));
        return desk()->fftMain->childKeys(project);
    };
    EXPECT_EQ(children(), QStringList({project + "index.html", project + "notes.txt", project + "style.css"}));

    // "Html Files" is the third entry.
    desk()->cmbMain->setFocus();
    QTest::keyClick(desk()->cmbMain, Qt::Key_Down);
    QTest::keyClick(desk()->cmbMain, Qt::Key_Down);
    ASSERT_EQ(desk()->cmbMain->currentText(), "Html Files");
    EXPECT_EQ(desk()->fftMain->pattern(), "*.html;*.htm;*.shtml;*.htt");
    EXPECT_EQ(children(), QStringList({project + "index.html"}));

    // With the project closed a filter choice keeps the tree empty, and the
    // next project opens with that filter.
    frame->ExecM(QStringLiteral("close_project_folder"));
    ASSERT_EQ(desk()->fftMain->nodeCount(), 0);
    QTest::keyClick(desk()->cmbMain, Qt::Key_Up);
    ASSERT_EQ(desk()->cmbMain->currentText(), "Text Files");
    EXPECT_EQ(desk()->fftMain->nodeCount(), 0);
    desk()->setProjectPath(project);
    EXPECT_EQ(children(), QStringList({project + "notes.txt"}));
}

TEST_F(WorkDeskTest, TreeClicksAndToolbarButtons)
{
    file("proj/a.txt", "a");
    const QString project = dir + "/proj/";
    desk()->setProjectPath(project);
    showTab(frmWork::TabProject);
    pellor::explorer::FolderFileTree &tree = *desk()->fftMain;
    ASSERT_TRUE(reveal(tree, project + "a.txt"));

    // A left click selects; a right click on the root neither selects it nor opens a menu.
    clickNode(tree, project + "a.txt");
    EXPECT_EQ(tree.selectedKey(), project + "a.txt");
    clickNode(tree, project, Qt::RightButton);
    EXPECT_EQ(tree.selectedKey(), project + "a.txt");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // A right click on a file selects it and shows its context menu; a
    // desktop action run from there has the tree read again.
    clickNode(tree, project, Qt::LeftButton);
    QStringList menus;
    desk()->fileContextMenu = [&](QWidget *view, const QString &path, double, double, int) {
        EXPECT_EQ(view, tree.TV());
        menus << path;
        writeBytes(project + "copy.txt", "a");
        return true;
    };
    clickNode(tree, project + "a.txt", Qt::RightButton);
    EXPECT_EQ(menus, QStringList({project + "a.txt"}));
    ASSERT_TRUE(settle(tree));
    EXPECT_TRUE(tree.hasNode(project + "copy.txt"));
    EXPECT_EQ(tree.selectedKey(), project + "a.txt");

    // A double click on a file opens it.
    doubleClickNode(tree, project + "a.txt");
    ASSERT_TRUE(QTest::qWaitFor([] { return ActiveDocument() != nullptr; }));
    EXPECT_EQ(ActiveDocument()->Filename, project + "a.txt");

    // "new" makes a folder in the tree of its own tab, in the chosen folder.
    prompts->answerText(QStringLiteral("made"));
    clickButton(desk()->tbProj, QStringLiteral("new"));
    EXPECT_TRUE(QFileInfo(project + "made").isDir());
    EXPECT_TRUE(reveal(tree, project + "made/"));

    showTab(frmWork::TabLibrary);
    desk()->library().fftLib->selectKey(desk()->library().fftLib->rootKey());
    prompts->answerText(QStringLiteral("Snippets"));
    clickButton(desk()->library().tbLib, QStringLiteral("new"));
    EXPECT_TRUE(QFileInfo(AppPaths::libraryFolder() + "Snippets").isDir());
    EXPECT_FALSE(QFileInfo(project + "Snippets").exists());

    // Other keys go to the frame's commands: closing the project empties the tree.
    showTab(frmWork::TabProject);
    clickButton(desk()->tbProj, QStringLiteral("close_project_folder"));
    EXPECT_EQ(tree.nodeCount(), 0);
    EXPECT_EQ(desk()->projectPath(), "");
}

TEST_F(WorkDeskTest, ScriptSaveQuestion)
{
    using namespace prompt;
    const QString saved = dir + "/saved.vbs";
    struct Case
    {
        const char *what;
        int answer;
        QString saveName; // "" cancels the save dialog
        bool cleared;     // New went on
        QByteArray onDisk;
    };
    const QList<Case> cases = {
        {"Cancel stops New", vbCancel, {}, false, {}},
        {"No drops the text", vbNo, {}, true, {}},
        {"Yes with the save dialog cancelled stops", vbYes, {}, false, {}},
        {"Yes with a failed save stops", vbYes, dir + "/missing/x.vbs", false, {}},
        {"Yes saves first", vbYes, saved, true, "draft"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(saved);
        desk()->script().cmScript->SetText(QString());
        typeScript(QStringLiteral("draft"));
        ASSERT_TRUE(desk()->scriptChanged());
        prompts->asked.clear();
        prompts->answer(c.answer);
        if (c.answer == vbYes)
            prompts->answerSaveName(c.saveName);

        QTest::mouseClick(desk()->script().cmdNew, Qt::LeftButton);

        const auto boxes = prompts->askedOf(QStringLiteral("messageBox"));
        ASSERT_GE(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, "Do you want to save changes to the current script?");
        EXPECT_EQ(boxes[0].title, "Save");
        EXPECT_EQ(boxes[0].style, vbYesNoCancel | vbQuestion);
        if (c.saveName.startsWith(dir + "/missing")) {
            ASSERT_EQ(boxes.size(), 2);
            EXPECT_TRUE(boxes[1].text.startsWith("Unable to save the file. ")) << boxes[1].text.toStdString();
            EXPECT_EQ(boxes[1].style, vbCritical);
        }
        EXPECT_EQ(desk()->script().cmScript->Text().isEmpty(), c.cleared);
        EXPECT_EQ(desk()->scriptChanged(), !c.cleared);
        EXPECT_EQ(desk()->scriptFile(), QString());
        EXPECT_EQ(readBytes(saved), c.onDisk.isEmpty() ? QByteArray("<unreadable>") : c.onDisk);
    }

    // Nothing unsaved: New and Save ask nothing and write nothing.
    prompts->asked.clear();
    QTest::mouseClick(desk()->script().cmdNew, Qt::LeftButton);
    QTest::mouseClick(desk()->script().cmdSave, Qt::LeftButton);
    EXPECT_TRUE(prompts->asked.isEmpty());
}

TEST_F(WorkDeskTest, ScriptLoadSaveAndRun)
{
    const QString script = file("hello.vbs", "Sub Main()\r\n  MsgBox \"ran\"\r\nEnd Sub\r\n");
    showTab(frmWork::TabScript);
    prompts->answerFiles({script});
    QTest::mouseClick(desk()->script().cmdLoad, Qt::LeftButton);
    EXPECT_EQ(desk()->script().cmScript->Text(), "Sub Main()\r\n  MsgBox \"ran\"\r\nEnd Sub\r\n");
    EXPECT_EQ(desk()->scriptFile(), script);
    EXPECT_FALSE(desk()->scriptChanged());
    const auto opened = prompts->askedOf(QStringLiteral("openFileNames"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].file.filter, "Script Files|*.vbs|All Files|*.*");
    EXPECT_EQ(QDir(opened[0].file.initialDir).absolutePath(), QDir(AppPaths::scriptsFolder()).absolutePath());

    // Run goes through the script engine, saved or not.
    QTest::mouseClick(desk()->script().cmScript->viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == desk()->script().cmScript; }));
    desk()->script().cmScript->SetCaretPos(1, 14); // after "ran"
    typeKeys(QStringLiteral(" & \"!\""));
    prompts->asked.clear();
    QTest::mouseClick(desk()->script().cmdRun, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts->askedOf(QStringLiteral("messageBox")).isEmpty(); }));
    EXPECT_EQ(prompts->askedOf(QStringLiteral("messageBox"))[0].text, "ran!");

    // Save writes to the loaded file without asking for a name.
    prompts->asked.clear();
    QTest::mouseClick(desk()->script().cmdSave, Qt::LeftButton);
    EXPECT_TRUE(prompts->asked.isEmpty());
    EXPECT_EQ(readBytes(script), "Sub Main()\r\n  MsgBox \"ran\" & \"!\"\r\nEnd Sub\r\n");
    EXPECT_FALSE(desk()->scriptChanged());

    // A name whose file does not exist keeps the text and becomes the script's file.
    prompts->answerFiles({dir + "/new.vbs"});
    QTest::mouseClick(desk()->script().cmdLoad, Qt::LeftButton);
    EXPECT_EQ(desk()->scriptFile(), dir + "/new.vbs");
    EXPECT_TRUE(desk()->script().cmScript->Text().contains("\"!\""));
}

TEST_F(WorkDeskTest, LanguageReloadRefreshesLibraryAndFilterButKeepsTheScript)
{
    typeScript(QStringLiteral("unsaved"));
    showTab(frmWork::TabLibrary); // the tree is read before the snippet comes
    ASSERT_TRUE(settle(*desk()->library().fftLib));
    showTab(frmWork::TabProject);
    desk()->cmbMain->setFocus();
    QTest::keyClick(desk()->cmbMain, Qt::Key_Down);
    ASSERT_EQ(desk()->cmbMain->currentText(), "Text Files");
    const int before = desk()->cmbMain->count();

    // A new language and a new snippet, then the definitions load again.
    writeBytes(AppPaths::languageFolder() + QStringLiteral("zed.qvl2"), "Name=Zed\r\nFile Extensions=zed\r\n");
    const QString snippet = AppPaths::libraryFolder() + QStringLiteral("later.txt");
    writeBytes(snippet, "x");
    pellor::languages::LoadLanguages();

    EXPECT_EQ(desk()->cmbMain->count(), before + 1);
    EXPECT_EQ(desk()->cmbMain->itemText(before), "Zed Source Files");
    EXPECT_EQ(desk()->cmbMain->currentText(), "Text Files");
    EXPECT_TRUE(reveal(*desk()->library().fftLib, snippet));
    EXPECT_EQ(desk()->script().cmScript->Text(), "unsaved");
    EXPECT_TRUE(desk()->scriptChanged());

    // The new entry filters by its own pattern.
    file("proj/a.zed", "x");
    file("proj/b.txt", "x");
    desk()->setProjectPath(dir + "/proj/");
    desk()->cmbMain->setFocus();
    QTest::keyClick(desk()->cmbMain, Qt::Key_End);
    ASSERT_EQ(desk()->cmbMain->currentText(), "Zed Source Files");
    ASSERT_TRUE(settle(*desk()->fftMain));
    EXPECT_EQ(desk()->fftMain->childKeys(dir + "/proj/"), QStringList({dir + "/proj/a.zed"}));
}

TEST_F(WorkDeskTest, SaveAsShowsTheNewFileInTheProjectTreeAndLeavesTheKeyboardInTheDocument)
{
    frmDoc *doc = openDoc("proj/a.txt", "a\n");
    ASSERT_TRUE(doc);
    const QString project = dir + "/proj/";
    desk()->setProjectPath(project);
    ASSERT_TRUE(settle(*desk()->fftMain));
    doc->rt->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == doc->rt; }));

    prompts->answerSaveName(project + "b.txt");
    frame->ExecM(QStringLiteral("save_document_as"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk()->fftMain->hasNode(project + "b.txt"); }));
    ASSERT_TRUE(settle(*desk()->fftMain));
    EXPECT_EQ(QApplication::focusWidget(), doc->rt);
    typeKeys(QStringLiteral("typed "));
    EXPECT_EQ(doc->rt->Text(), "typed a\n");
}

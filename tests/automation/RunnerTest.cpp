// The script runner: its entry checks and their boxes, script errors with
// their lines, the time-out, a fresh interpreter per run, and the objects a
// script is given.

#include "automation/IConnect.h"
#include "automation/ScriptObjects.h"
#include "automation/frmScript.h"
#include "panes/frmOutput.h"
#include "platform/editor/CodeEditor.h"
#include "platform/script/ScriptControl.h"
#include "tests/automation/AutomationFixture.h"

#include <QApplication>
#include <QClipboard>

using pellor::platform::vbCritical;
using pellor::platform::vbInformation;
using pellor::test::AutomationTest;

namespace {

const QString kRefused = QStringLiteral("Script Error : Sub Main() not found in the script 'T'");

class RunnerTest : public AutomationTest
{
protected:
    // Runs the script in a new window, as every caller does.
    void run(const QString &script, const QString &cap = QStringLiteral("T")) { frmScript::Run(cap, script); }
};

TEST_F(RunnerTest, EntryChecksAreSubstringTests)
{
    struct Case
    {
        const char *name;
        const char *script;
        QStringList boxes;
    };
    const QList<Case> cases = {
        {"empty text", "", {"No code found for the script 'T'"}},
        {"declared in capitals", "SUB MAIN()\r\n  MsgBox \"ran\"\r\nEND SUB\r\n", {"ran"}},
        {"two blanks", "Sub  Main()\r\n  MsgBox \"ran\"\r\nEnd Sub\r\n", {kRefused}},
        {"function main", "Function Main()\r\n  MsgBox \"ran\"\r\nEnd Function\r\n", {kRefused}},
        {"function MainHelper beside Sub Main",
         "Sub Main()\r\n  MsgBox \"ran\"\r\nEnd Sub\r\nFunction MainHelper()\r\nEnd Function\r\n", {kRefused}},
        {"top-level code only", "MsgBox \"top\"\r\n", {kRefused}},
        {"in a comment is enough", "' sub main\r\nMsgBox \"top\"\r\n",
         {"top", "Script Or Console Command Error. Sub or Function not defined: 'main'\r\nError In Line:0"}},
    };
    for (const Case &c : cases) {
        prompts->asked.clear();
        run(QString::fromUtf8(c.script));
        EXPECT_EQ(boxTexts(), c.boxes) << c.name;
    }
}

TEST_F(RunnerTest, RefusalsAreErrorBoxesWithTheProgramsTitle)
{
    run(QString());
    run(QStringLiteral("Sub  Main\r\nEnd Sub"));
    const auto boxes = prompts->askedOf(QStringLiteral("messageBox"));
    ASSERT_EQ(boxes.size(), 2);
    for (const auto &box : boxes) {
        EXPECT_EQ(box.style, vbCritical);
        EXPECT_EQ(box.title, QStringLiteral("Pellor"));
    }
}

TEST_F(RunnerTest, TheCallersNameIsTrimmedAndBecomesTheCaption)
{
    frmScript window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Scripting Engine"));
    QString cap = QStringLiteral("  My Script  ");
    const QVariant result = window.DoScript(
        cap, QStringLiteral("Sub Main\r\n  For Each f In QV_FORMS\r\n    If f.objectName = \"frmScript\" Then "
                            "MsgBox f.windowTitle & \"|\" & f.visible\r\n  Next\r\nEnd Sub\r\n"));
    EXPECT_EQ(cap, QStringLiteral("My Script"));
    EXPECT_FALSE(result.isValid());
    EXPECT_EQ(boxTexts(), QStringList({"My Script|False"}));
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isLoaded());
}

TEST_F(RunnerTest, SyntaxErrorOnTheThirdLineRunsNothing)
{
    run(QStringLiteral("MsgBox \"top\"\r\nSub Main\r\n  If x Then y = (\r\nEnd Sub\r\n"));
    const auto boxes = prompts->askedOf(QStringLiteral("messageBox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Script Or Console Command Error. ")));
    EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral("\r\nError In Line:3"))) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].title, QStringLiteral("Lookup Script Error"));
    EXPECT_EQ(boxes[0].style, vbCritical);
}

TEST_F(RunnerTest, RuntimeErrorStopsTheRunAndUnloadsTheWindow)
{
    frmScript window;
    window.DoScript(QStringLiteral("T"),
                    QStringLiteral("Sub Main\r\n  MsgBox \"a\"\r\n  x = 1 / 0\r\n  MsgBox \"b\"\r\nEnd Sub\r\n"));
    EXPECT_EQ(boxTexts(), QStringList({"a", "Script Or Console Command Error. Division by zero\r\nError In Line:3"}));
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(window.host(), nullptr);
    EXPECT_TRUE(window.findChildren<IConnect *>().isEmpty());
}

TEST_F(RunnerTest, EndlessLoopTimesOutNamingTheScript)
{
    frmScript window;
    EXPECT_EQ(window.scMain->Timeout, 10000); // the script control's own setting
    window.scMain->Timeout = 300;             // the same path, sooner
    window.DoScript(QStringLiteral("Endless"), QStringLiteral("Sub Main\r\n  Do\r\n    n = n + 1\r\n  Loop\r\nEnd Sub\r\n"));
    const auto boxes = prompts->askedOf(QStringLiteral("messageBox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Script Endless timed out. The script will be cancelled now"));
    EXPECT_EQ(boxes[0].style, vbInformation);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Pellor"));
    EXPECT_FALSE(window.isLoaded());
}

TEST_F(RunnerTest, NothingOfARunSurvivesIntoTheNext)
{
    run(QStringLiteral("Dim g\r\nClass Keep\r\nEnd Class\r\nSub Main\r\n  g = 5\r\n  Set QV_KEPT = New Keep\r\n  MsgBox g\r\nEnd Sub\r\n"));
    run(QStringLiteral("Sub Main\r\n  MsgBox \"[\" & g & \"]\" & IsEmpty(g) & IsEmpty(QV_KEPT)\r\nEnd Sub\r\n"));
    EXPECT_EQ(boxTexts(), QStringList({"5", "[]TrueTrue"}));
}

TEST_F(RunnerTest, MenuCommandsWithAndWithoutTheHostsName)
{
    int website = 0;
    frame->dispatcher.setBody(QStringLiteral("Goto_Product_Website"), [&website] {
        ++website;
        return QString();
    });
    frame->dispatcher.setBody(QStringLiteral("General_Help"), [] { return QStringLiteral("It failed"); });
    run(QStringLiteral("Sub Main\r\n"
                       "  r1 = ExecMenuCommand(\"Goto Product Website\")\r\n"
                       "  r2 = QV_SCRIPT.ExecMenuCommand(\"goto_product_website\")\r\n"
                       "  r3 = execmenucommand(\"General Help\")\r\n"
                       "  r4 = ExecMenuCommand(\"No Such Command\")\r\n"
                       "  MsgBox IsEmpty(r1) & IsEmpty(r2) & \"|\" & r3 & \"|\" & IsEmpty(r4)\r\n"
                       "End Sub\r\n"));
    EXPECT_EQ(website, 2);
    EXPECT_EQ(boxTexts(), QStringList({"TrueTrue|It failed|True"}));
}

TEST_F(RunnerTest, TheScriptsEditorIsNotTheActiveDocument)
{
    frmDoc *doc = openDocument(QStringLiteral("page.txt"), "original text");
    ASSERT_NE(doc, nullptr);
    run(QStringLiteral("Sub Main\r\n"
                       "  QV_EDITOR.Text = \"written\"\r\n"
                       "  Text = Text & \" twice\"\r\n"
                       "  MsgBox QV_EDITOR.Text\r\n"
                       "End Sub\r\n"));
    EXPECT_EQ(boxTexts(), QStringList({"written twice"}));
    EXPECT_EQ(doc->rt->Text(), QStringLiteral("original text"));
    EXPECT_FALSE(doc->Changed);
}

TEST_F(RunnerTest, HostPrintsToTheOutputBoxAndInsertsIntoTheDocument)
{
    frmDoc *doc = openDocument(QStringLiteral("page.txt"), "ab");
    ASSERT_NE(doc, nullptr);
    doc->rt->SetCaretPos(0, 1);
    run(QStringLiteral("Sub Main\r\n  ExecDebugPrint \"hello\"\r\n  QV_SCRIPT.ExecInsertCode \"<b>\"\r\nEnd Sub\r\n"));
    EXPECT_TRUE(frame->assistantPane->outputText().contains(QStringLiteral("-> hello")))
        << frame->assistantPane->outputText().toStdString();
    EXPECT_EQ(doc->rt->Text(), QStringLiteral("a<b>b"));
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(RunnerTest, PrintedLinesFollowEachOtherWithoutEmptyLines)
{
    frame->assistantPane->appendOutput(QStringLiteral("earlier\r\n"));
    run(QStringLiteral("Sub Main\r\n  For i = 1 To 3\r\n    ExecDebugPrint \"line \" & i\r\n  Next\r\nEnd Sub\r\n"));
    // One break sets the run apart from what came before; its lines follow each other.
    EXPECT_EQ(frame->assistantPane->outputText(),
              QStringLiteral("earlier\r\n\r\n-> line 1\r\n-> line 2\r\n-> line 3\r\n"));
}

TEST_F(RunnerTest, InsertWithoutADocumentDoesNothing)
{
    run(QStringLiteral("Sub Main\r\n  r = ExecInsertCode(\"x\")\r\n  MsgBox IsEmpty(r)\r\nEnd Sub\r\n"));
    EXPECT_EQ(boxTexts(), QStringList({"True"}));
}

TEST_F(RunnerTest, MessageAndInputBoxesGoThroughThePrompts)
{
    prompts->answerText(QStringLiteral("Ann"));
    prompts->answer(pellor::platform::vbNo);
    run(QStringLiteral("Sub Main\r\n  n = InputBox(\"Name?\")\r\n  a = MsgBox(\"Hello \" & n, vbYesNo)\r\n"
                       "  MsgBox a = vbNo\r\nEnd Sub\r\n"));
    EXPECT_EQ(prompts->askedOf(QStringLiteral("inputText")).size(), 1);
    EXPECT_EQ(boxTexts(), QStringList({"Hello Ann", "True"}));
}

TEST_F(RunnerTest, ApplicationClipboardAndWindows)
{
    QApplication::clipboard()->setText(QStringLiteral("from outside"));
    run(QStringLiteral("Sub Main\r\n"
                       "  MsgBox QV_APP.Title & \" \" & QV_APP.Major & \".\" & QV_APP.Minor\r\n"
                       "  MsgBox QV_CLIPBOARD.GetText() & \"|\" & QV_CLIPBOARD.GetFormat(1)\r\n"
                       "  QV_CLIPBOARD.SetText \"from script\"\r\n"
                       "  names = \"\"\r\n"
                       "  For Each f In QV_FORMS\r\n    names = names & f.objectName & \" \"\r\n  Next\r\n"
                       "  MsgBox QV_FORMS(0).objectName & \"|\" & (QV_FORMS.Count > 2) & \"|\" & names\r\n"
                       "  MsgBox QV_FORMS(\"frmMain\").ExecM(\"No Such Command\") = \"\"\r\n"
                       "End Sub\r\n"));
    const QStringList boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[0], QStringLiteral("Pellor 2.0"));
    EXPECT_EQ(boxes[1], QStringLiteral("from outside|True"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("from script"));
    EXPECT_TRUE(boxes[2].startsWith(QStringLiteral("frmMain|True|frmMain "))) << boxes[2].toStdString();
    EXPECT_TRUE(boxes[2].contains(QStringLiteral(" frmOutput "))) << boxes[2].toStdString();
    EXPECT_TRUE(boxes[2].contains(QStringLiteral(" frmScript "))) << boxes[2].toStdString();
    EXPECT_EQ(boxes[3], QStringLiteral("True"));
}

TEST_F(RunnerTest, ScriptsReachTheAssistantListsBeforeTheyAreShown)
{
    // The pane makes its lists when first needed; a script naming one makes it.
    ASSERT_EQ(frame->assistantPane->findChild<QWidget *>(QStringLiteral("lstRec")), nullptr);
    run(QStringLiteral("Sub Main\r\n  Set pane = QV_FORMS(\"frmOutput\")\r\n"
                       "  MsgBox pane.lstRec.columnCount & \"|\" & pane.LSTTODO.columnCount\r\nEnd Sub\r\n"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("3|6")});
}

TEST_F(RunnerTest, CommonDialogsThroughThePrompts)
{
    prompts->answerFiles({QStringLiteral("/work/in/a.txt")});
    prompts->answerColor(QColor(255, 0, 0));
    prompts->answerSaveName(QString()); // cancelled: the name stays
    run(QStringLiteral("Sub Main\r\n"
                       "  QV_DIALOG.Filter = \"Text|*.txt\"\r\n"
                       "  QV_DIALOG.ShowOpen\r\n"
                       "  ShowColor\r\n"
                       "  ShowSave\r\n"
                       "  MsgBox FileName & \"|\" & QV_DIALOG.FileTitle & \"|\" & Color\r\n"
                       "End Sub\r\n"));
    EXPECT_EQ(boxTexts(), QStringList({"/work/in/a.txt|a.txt|255"}));
    const auto opened = prompts->askedOf(QStringLiteral("openFileNames"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].file.filter, QStringLiteral("Text|*.txt"));
    EXPECT_FALSE(opened[0].file.multiSelect);
}

TEST_F(RunnerTest, SeveralFilesComeAsTheFolderAndTheirNames)
{
    prompts->answerFiles({QStringLiteral("/work/in/a.txt"), QStringLiteral("/work/in/b.txt")});
    run(QStringLiteral("Sub Main\r\n"
                       "  Flags = &H200\r\n"
                       "  ShowOpen\r\n"
                       "  MsgBox Join(Split(FileName, Chr(0)), \"|\")\r\n"
                       "End Sub\r\n"));
    EXPECT_EQ(boxTexts(), QStringList({"/work/in|a.txt|b.txt"}));
    const auto opened = prompts->askedOf(QStringLiteral("openFileNames"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].file.multiSelect);
}

} // namespace

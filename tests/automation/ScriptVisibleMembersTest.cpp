// Members scripts reach: the editor's Text with CR LF line breaks, its
// language refusing unknown names, and the frame's script-menu loaders.

#include "automation/frmScript.h"
#include "mainwindow/MenuTree.h"
#include "platform/editor/CodeEditor.h"
#include "platform/editor/LanguageRegistry.h"
#include "platform/paths/AppPaths.h"
#include "tests/automation/AutomationFixture.h"

#include <QAction>

using pellor::test::AutomationTest;
using pellor::test::writeFile;

namespace {

class ScriptVisibleMembers : public AutomationTest
{
protected:
    void run(const QString &body) { frmScript::Run(QStringLiteral("T"), QStringLiteral("Sub Main\r\n") + body + QStringLiteral("End Sub\r\n")); }
};

} // namespace

TEST_F(ScriptVisibleMembers, TextSplitsOnCrLfAndKeepsTheFilesOwnLineEnds)
{
    const struct { const char *name; QByteArray bytes; QByteArray afterEdit; } cases[] = {
        {"lf.txt", "one\ntwo\nthree", "one\nTWO\nthree"},
        {"crlf.txt", "one\r\ntwo\r\nthree", "one\r\nTWO\r\nthree"},
        {"cr.txt", "one\rtwo\rthree", "one\rTWO\rthree"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmDoc *doc = openDocument(QString::fromLatin1(c.name), c.bytes);
        ASSERT_NE(doc, nullptr);
        prompts->asked.clear();
        run(QStringLiteral("  Set e = QV_FORMS(\"frmDoc\").rt\r\n"
                           "  parts = Split(e.Text, vbCrLf)\r\n"
                           "  MsgBox UBound(parts) & \"|\" & parts(1)\r\n"
                           "  e.Text = parts(0) & vbCrLf & UCase(parts(1)) & vbCrLf & parts(2)\r\n"));
        EXPECT_EQ(boxTexts(), QStringList({"2|two"}));
        EXPECT_EQ(doc->rt->Text().toUtf8(), c.afterEdit);
        doc->Changed = false; // the next case's document is the only one
        ASSERT_TRUE(doc->Unload());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ScriptVisibleMembers, PuttingTheSameTextBackLeavesMixedLineEndsAlone)
{
    frmDoc *doc = openDocument(QStringLiteral("mixed.txt"), "a\r\nb\nc\rd");
    ASSERT_NE(doc, nullptr);
    run(QStringLiteral("  Set e = QV_FORMS(\"frmDoc\").rt\r\n  e.Text = e.Text\r\n  MsgBox Len(e.Text)\r\n"));
    EXPECT_EQ(boxTexts(), QStringList({"10"}));
    EXPECT_EQ(doc->rt->Text().toUtf8(), QByteArray("a\r\nb\nc\rd"));
}

TEST_F(ScriptVisibleMembers, AnUnknownLanguageIsAnErrorAndChangesNothing)
{
    pellor::platform::CodeLanguage known;
    pellor::platform::LanguageRegistry::instance().registerLanguage(QStringLiteral("Known"), known);
    run(QStringLiteral("  QV_EDITOR.language = \"KNOWN\"\r\n"
                       "  On Error Resume Next\r\n"
                       "  QV_EDITOR.language = \"No Such Language\"\r\n"
                       "  MsgBox Err.Number & \"|\" & QV_EDITOR.language\r\n"));
    EXPECT_EQ(boxTexts(), QStringList({"5|KNOWN"}));

    // Without a handler the run stops at the line with the runner's error box.
    prompts->asked.clear();
    run(QStringLiteral("  QV_EDITOR.language = \"No Such Language\"\r\n  MsgBox \"went on\"\r\n"));
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].endsWith(QStringLiteral("Error In Line:2"))) << boxTexts()[0].toStdString();
}

TEST_F(ScriptVisibleMembers, TheFramesScriptLoadersAreMembersOfItsForm)
{
    writeFile(pellor::platform::AppPaths::scriptsFolder() + QStringLiteral("/Later.vbs"), "Sub Main\r\nEnd Sub\r\n");
    writeFile(pellor::platform::AppPaths::scriptsFolder() + QStringLiteral("/Later.evbs"), "Sub Main\r\nEnd Sub\r\n");
    run(QStringLiteral("  QV_FORMS(\"frmMain\").LoadScripts\r\n  QV_FORMS(\"frmMain\").LoadMenuScripts\r\n"));
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'\n').toStdString();
    EXPECT_EQ(frame->menuItem(QStringLiteral("mnuScriptsSub"), 0)->text(), QStringLiteral("&1 Later Script"));
    EXPECT_EQ(frame->menuItem(QStringLiteral("mnuEditScript"), 0)->text(), QStringLiteral("Later"));
}

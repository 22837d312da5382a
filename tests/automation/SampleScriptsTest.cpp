// The sample scripts shipped in data/scripts run as their comments say.

#include "automation/frmScript.h"
#include "core/modFile.h"
#include "panes/frmOutput.h"
#include "platform/editor/CodeEditor.h"
#include "tests/automation/AutomationFixture.h"

using pellor::test::AutomationTest;

namespace {

QString sample(const QString &name)
{
    return pellor::ReadTextFile(pellor::test::sourceDir() + QStringLiteral("/data/scripts/") + name);
}

class SampleScriptsTest : public AutomationTest
{
};

TEST_F(SampleScriptsTest, DocumentStatisticsWritesCountsOfEveryDocument)
{
    const QString script = sample(QStringLiteral("Document Statistics.vbs"));
    ASSERT_FALSE(script.isEmpty());
    frmScript::Run(QStringLiteral("Document Statistics Script"), script);
    EXPECT_EQ(boxTexts(), QStringList({"There is no open document."}));

    ASSERT_NE(openDocument(QStringLiteral("words.txt"), "one two\n\tthree\n"), nullptr);
    frmScript::Run(QStringLiteral("Document Statistics Script"), script);
    EXPECT_EQ(boxTexts().size(), 1);
    // Scripts read the text with CR LF line breaks: two characters each.
    EXPECT_TRUE(frame->assistantPane->outputText().contains(QStringLiteral(": 3 lines, 3 words, 17 characters")))
        << frame->assistantPane->outputText().toStdString();
}

TEST_F(SampleScriptsTest, InsertDateStampPutsTheDateAtTheCursor)
{
    frmDoc *doc = openDocument(QStringLiteral("note.txt"), "[]");
    ASSERT_NE(doc, nullptr);
    doc->rt->SetCaretPos(0, 1);
    frmScript::Run(QStringLiteral("Insert Date Stamp"), sample(QStringLiteral("Insert Date Stamp.evbs")));
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'\n').toStdString();
    const QString text = doc->rt->Text();
    EXPECT_TRUE(text.startsWith(u'[') && text.endsWith(u']') && text.size() > 10) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::number(QDate::currentDate().year()))) << text.toStdString();
}

} // namespace

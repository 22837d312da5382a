// The host object as plug-ins reach it: every call goes by name through
// PellorHost::callMember, in whatever letter case the caller writes.

#include "tests/automation/AutomationFixture.h"
#include "automation/IConnect.h"
#include "panes/frmOutput.h"
#include "platform/editor/CodeEditor.h"
#include "platform/paths/AppPaths.h"

#include <QTest>

namespace pellor {
namespace {

QObject *asObject(const QVariant &v)
{
    return v.metaType().flags() & QMetaType::PointerToQObject ? v.value<QObject *>() : reinterpret_cast<QObject *>(-1);
}

class HostObjectTest : public test::AutomationTest
{
protected:
    QVariant call(const char *name, QVariantList args = {}) { return host.callMember(QString::fromLatin1(name), args); }
    QString output() const { return frame->assistantPane->outputText(); }

    IConnect host;
};

TEST_F(HostObjectTest, WithoutADocumentNothingIsReadOrChanged)
{
    ASSERT_EQ(ActiveDocument(), nullptr);
    EXPECT_EQ(call("ExecIfDocument"), QVariant(false));
    EXPECT_EQ(call("execifcodeview"), QVariant(false));
    EXPECT_EQ(call("EXECIFDESIGNVIEW"), QVariant(false));
    // "" and Empty stay apart.
    const QVariant text = call("ExecGetText");
    EXPECT_TRUE(text.isValid());
    EXPECT_EQ(text, QVariant(QStringLiteral("")));
    EXPECT_EQ(call("ExecSetText", {QStringLiteral("lost")}), QVariant(QStringLiteral("")));
    EXPECT_FALSE(call("ExecGetActiveFile").isValid());
    EXPECT_EQ(asObject(call("ExecGetEditor")), nullptr);
    EXPECT_EQ(asObject(call("ExecGetDesigner")), nullptr);
    EXPECT_FALSE(call("ExecEditorCommand", {1}).isValid());
    EXPECT_FALSE(call("ExecMenuCommand", {QStringLiteral("no such command")}).isValid());
}

TEST_F(HostObjectTest, ReadsAndReplacesTheActiveDocument)
{
    frmDoc *doc = openDocument(QStringLiteral("page.txt"), "old text\r\n");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(call("execIfDocument"), QVariant(true));
    EXPECT_EQ(call("ExecIfCodeview"), QVariant(true));
    EXPECT_EQ(call("ExecIfDesignview"), QVariant(false));
    EXPECT_EQ(call("ExecGetActiveFile").toString(), doc->Filename);
    EXPECT_EQ(call("EXECSETTEXT", {QStringLiteral("new\r\ntext")}), QVariant(QStringLiteral("")));
    EXPECT_EQ(call("execgettext"), QVariant(QStringLiteral("new\r\ntext")));
    EXPECT_EQ(doc->rt->property("Text").toString(), QStringLiteral("new\r\ntext"));
    EXPECT_EQ(asObject(call("ExecGetEditor")), doc->rt);
    // A plain-text document has no design view to hand out.
    EXPECT_EQ(asObject(call("ExecGetDesigner")), nullptr);
    EXPECT_FALSE(call("ExecSetModeDesign").isValid());
    EXPECT_EQ(doc->ViewMode, 0);
}

TEST_F(HostObjectTest, ConsoleScriptsRunLineByLineAndAMissingOneIsTold)
{
    platform::AppPaths::setProgramFolder(test::binDir());
    QDir().mkpath(platform::AppPaths::consoleFolder());
    test::writeFile(platform::AppPaths::consoleFolder() + QStringLiteral("/two.con"),
                    ":execdebugprint \"first line\"\r\n:execdebugprint \"second line\"");
    EXPECT_EQ(call("ExecConsoleScript", {QStringLiteral("two.con")}), QVariant(false));
    ASSERT_TRUE(QTest::qWaitFor([this] { return output().contains(QStringLiteral("second line")); }, 5000)) << output().toStdString();
    EXPECT_LT(output().indexOf(QStringLiteral("first line")), output().indexOf(QStringLiteral("second line")));

    EXPECT_EQ(call("ExecConsoleScript", {QStringLiteral("missing.con")}), QVariant(false));
    EXPECT_TRUE(output().contains(QStringLiteral("-> Error : File not found- File :missing.con"))) << output().toStdString();
    platform::AppPaths::setProgramFolder(QString());
}

TEST_F(HostObjectTest, ShellStartsProgramsWithoutAShell)
{
    EXPECT_FALSE(call("ExecShell", {QStringLiteral("   ")}).isValid());
    EXPECT_FALSE(output().contains(QStringLiteral("Unknown Command")));

    EXPECT_EQ(call("ExecShell", {QStringLiteral("no-such-program-here arg")}), QVariant(-1));
    EXPECT_TRUE(output().contains(QStringLiteral("Unknown Command Or Filename: no-such-program-here arg"))) << output().toStdString();

    // A shell would run the second command; without one, ";" is only a character.
    const QString a = dir + QStringLiteral("/a"), b = dir + QStringLiteral("/b");
    const QVariant pid = call("ExecShell", {QStringLiteral("/usr/bin/touch %1;touch %2").arg(a, b)});
    EXPECT_GT(pid.toLongLong(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(b); }, 5000));
    EXPECT_TRUE(QFileInfo::exists(a + QStringLiteral(";touch")));
    EXPECT_FALSE(QFileInfo::exists(a));
}

TEST_F(HostObjectTest, FilesFoldersAndQuit)
{
    const QString path = dir + QStringLiteral("/out.txt");
    EXPECT_EQ(call("ExecWriteFile", {path, QStringLiteral("one\r\ntwo")}), QVariant(true));
    EXPECT_EQ(call("ExecReadFile", {path}), QVariant(QStringLiteral("one\r\ntwo\r\n")));
    EXPECT_EQ(call("ExecReadFile", {dir + QStringLiteral("/none.txt")}), QVariant(QStringLiteral("")));
    EXPECT_EQ(call("ExecWriteFile", {dir + QStringLiteral("/no/such/folder.txt"), QStringLiteral("x")}), QVariant(false));

    prompts->answerFolder(QStringLiteral("/chosen"));
    EXPECT_EQ(call("ExecShowFolder", {QStringLiteral("Pick one")}), QVariant(QStringLiteral("/chosen")));
    EXPECT_EQ(prompts->askedOf(QStringLiteral("folder")).last().title, QStringLiteral("Pick one"));
    EXPECT_EQ(call("execshowfolder"), QVariant(QStringLiteral(""))); // cancelled

    QVariantList both{QVariant::fromValue<QObject *>(&host), QVariant::fromValue<QObject *>(frame.get())};
    EXPECT_FALSE(host.callMember(QStringLiteral("ExecQuit"), both).isValid());
    EXPECT_EQ(asObject(both[0]), nullptr);
    EXPECT_EQ(asObject(both[1]), nullptr);
}

} // namespace
} // namespace pellor

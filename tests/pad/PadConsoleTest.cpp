// The console panel: output rules, DDE output, the splitter, the console
// switch, and commands run through zdhook.
#include "pad/PadConsole.h"
#include "pad/PadSettings.h"
#include "platform/console/ConsoleRunner.h"
#include "platform/dde/Dde.h"
#include "platform/paths/AppPaths.h"
#include "tests/pad/PadFixture.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include <atomic>
#include <thread>

using namespace pellor;

using PadConsole = pellor::test::PadFixture;

namespace {

// Sends one execute string from another thread, as a hook program would.
bool sendFromOutside(const QString &service, const QString &request)
{
    std::atomic<int> result{-1};
    std::thread client([&] { result = platform::DdeClient::execute(service, platform::ConsoleTopic, request) ? 1 : 0; });
    QTest::qWaitFor([&] { return result != -1; }, 10000);
    client.join();
    return result == 1;
}

} // namespace

TEST(PadConsoleRules, OutputRequests)
{
    const struct { const char *request; bool output; const char *text; bool prompt; } cases[] = {
        {"st:Done", true, "Done", true},   {"sn:  x", true, "  x", false}, {"sn:x  ", true, "x", false},
        {" st:x", false, "", false},       {"ST:x", false, "", false},     {"sx:x", false, "", false},
        {"st:", true, "", true},
    };
    for (const auto &c : cases) {
        const auto parsed = pad::ParseOutputRequest(QLatin1String(c.request));
        ASSERT_EQ(parsed.has_value(), c.output) << c.request;
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->text, QLatin1String(c.text)) << c.request;
        EXPECT_EQ(parsed->prompt, c.prompt) << c.request;
    }
}

TEST(PadConsoleRules, SplitterStaysClearOfTheEdges)
{
    const struct { int top, height, expected; } cases[] = {
        {4110, 9000, 4110}, {300, 9000, 800}, {8500, 9000, 8200}, {8200, 9000, 8200},
        {500, 1200, 800},   {900, 1200, 400}, // a client area under 1600 twips
    };
    for (const auto &c : cases)
        EXPECT_EQ(pad::ClampSplitterTop(c.top, c.height), c.expected) << c.top << " in " << c.height;
}

TEST(PadConsoleRules, CommandsAndHistory)
{
    EXPECT_EQ(pad::ConsoleCommand(QStringLiteral("  @dir ")), QStringLiteral("dir"));
    EXPECT_EQ(pad::UpdateHistory({QStringLiteral("ls"), QStringLiteral("dir "), QStringLiteral("pwd")}, QStringLiteral("dir")),
              (QStringList{QStringLiteral("dir"), QStringLiteral("ls"), QStringLiteral("pwd")}));
}

TEST_F(PadConsole, DdeOutputReachesTheOutputBox)
{
    ASSERT_EQ(pad->ServiceName(), pad::PadTitle);
    for (const char *request : {"st:Done", " st:x", "ST:x", "sn:  x", "st:a\nb"})
        ASSERT_TRUE(sendFromOutside(pad->ServiceName(), QLatin1String(request))) << request;
    EXPECT_EQ(pad->txtOP->toPlainText(), QStringLiteral("->Done\n  x\n->a\nb\n"));

    // A second pad cannot have the title: it serves under its own name.
    pad::frmEditor second;
    EXPECT_TRUE(second.ServiceName().startsWith(pad::PadTitle + QLatin1Char(' ')));
    ASSERT_TRUE(sendFromOutside(second.ServiceName(), QStringLiteral("sn:two")));
    EXPECT_EQ(second.txtOP->toPlainText(), QStringLiteral("two\n"));
}

TEST_F(PadConsole, TheSplitterIsDraggedAndKeptClearOfTheEdges)
{
    const int clientHeight = pad->centralWidget()->height() * 15;
    QTest::mousePress(pad->picSpl, Qt::LeftButton, {}, QPoint(10, 1));
    QTest::mouseMove(pad->picSpl, QPoint(10, -pad->picSpl->y() + 5));
    QTest::mouseRelease(pad->picSpl, Qt::LeftButton, {}, QPoint(10, 1));
    EXPECT_EQ(pad->SplitterTop(), 800);
    EXPECT_EQ(pad::GetSetting(QStringLiteral("Splitter"), QStringLiteral("Top"), QString()), QStringLiteral("800"));
    EXPECT_EQ(pad->txtEdit->height(), 800 / 15);

    pad->DragSplitterTo(clientHeight);
    EXPECT_EQ(pad->SplitterTop(), clientHeight - 800);
    EXPECT_EQ(pad->picConsole->y(), (clientHeight - 800) / 15 + 4);
}

TEST_F(PadConsole, ConsoleOffPersists)
{
    pad->mnuConsole->trigger();
    EXPECT_FALSE(pad->picSpl->isVisible());
    EXPECT_EQ(pad->txtEdit->height(), pad->centralWidget()->height());
    EXPECT_EQ(pad::GetSetting(QStringLiteral("View"), QStringLiteral("Con"), QString()), QStringLiteral("False"));

    pad::frmEditor again;
    again.resize(800, 600);
    again.show();
    EXPECT_FALSE(again.mnuConsole->isChecked());
    EXPECT_FALSE(again.picConsole->isVisible());
    EXPECT_EQ(again.txtEdit->height(), again.centralWidget()->height());
}

TEST_F(PadConsole, EchoHiRunsThroughZdhookIntoTheConsole)
{
    platform::AppPaths::setProgramFolder(test::binDir());
    pad->txtCom->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() != pad->txtEdit; }));
    type(QStringLiteral("@echo hi"));
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return pad->txtOP->toPlainText().endsWith(QStringLiteral("\n\nhi\n")); }, 10000))
        << pad->txtOP->toPlainText().toStdString();
    EXPECT_EQ(pad->txtOP->toPlainText(), QStringLiteral("->echo hi\n\nhi\n"));
    EXPECT_EQ(pad->txtCom->itemText(0), QStringLiteral("echo hi"));
    // The hook removes its batch file when the command is done.
    ASSERT_TRUE(QTest::qWaitFor([] {
        return QDir(platform::ddeRuntimeFolder()).entryList({QStringLiteral("conzind-*")}).isEmpty();
    }, 10000));

    // "cd" also moves the pad, so the next command runs in that folder.
    key(Qt::Key_A, Qt::ControlModifier); // the command box's own Select All
    type(QStringLiteral("cd ") + folder);
    key(Qt::Key_Return);
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("pwd"));
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return pad->txtOP->toPlainText().endsWith(folder + QLatin1Char('\n')); }, 10000))
        << pad->txtOP->toPlainText().toStdString();
    EXPECT_EQ(QDir::currentPath(), folder);

    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("cls"));
    key(Qt::Key_Return);
    EXPECT_TRUE(pad->txtOP->toPlainText().isEmpty());
    EXPECT_EQ(pad->txtCom->count(), 4);
    EXPECT_EQ(pad->txtCom->itemText(0), QStringLiteral("cls"));
    EXPECT_EQ(prompts->askedOf(QStringLiteral("messageBox")).size(), 0);
}

TEST_F(PadConsole, WithoutAHookProgramTheCommandSaysSo)
{
    platform::AppPaths::setProgramFolder(folder);
    pad->txtCom->setEditText(QStringLiteral("ls"));
    pad->cmdRun->click();
    const auto asked = prompts->askedOf(QStringLiteral("messageBox"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Unable to execute the console application"));
    EXPECT_EQ(asked[0].title, pad::PadTitle);
    EXPECT_EQ(pad->txtOP->toPlainText(), QStringLiteral("->ls\n\n"));
    EXPECT_TRUE(QDir(platform::ddeRuntimeFolder()).entryList({QStringLiteral("conzind-*")}).isEmpty());
}

TEST(ConsoleRunner, BatchFilesArePrivateAndTheHookSendsEveryLine)
{
    const QString first = platform::WriteBatchFile(QStringLiteral("conzind"), {QStringLiteral("printf 'a\\r\\n\\nb\\n'; echo err >&2")});
    const QString second = platform::WriteBatchFile(QStringLiteral("conzind"), {QStringLiteral("true")});
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first).path(), platform::ddeRuntimeFolder());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(first).permissions() & others, QFileDevice::Permissions());
    EXPECT_EQ(test::readFile(first), QByteArray("@printf 'a\\r\\n\\nb\\n'; echo err >&2\r\n"));

    QStringList sent;
    const int code = platform::RunHook(first, QStringLiteral("svc"), [&](const QString &service, const QString &request) {
        EXPECT_EQ(service, QStringLiteral("svc"));
        sent << platform::SplitOutputRequests(request);
        return true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(sent, (QStringList{QStringLiteral("sn:a"), QStringLiteral("sn:"), QStringLiteral("sn:b"), QStringLiteral("sn:err")}));
    EXPECT_FALSE(QFileInfo::exists(first));
    QFile::remove(second);
}

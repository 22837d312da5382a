// The console line: its grammar and file-name macros, quoting that keeps any
// file name one word, and real commands through conhook and the DDE layer.

#include "tests/automation/AutomationFixture.h"
#include "automation/Console.h"
#include "panes/frmOutput.h"
#include "platform/console/ConsoleRunner.h"
#include "platform/dde/Dde.h"
#include "platform/paths/AppPaths.h"
#include "platform/script/ScriptControl.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>


using namespace pellor;
using namespace pellor::automation;

namespace {

// Follows a console line from its text to its effect: ReadConsoleLine sorts it into clear, shell
// or script and fills in the file-name macros, then a shell line goes through a batch file and the
// hook program, whose output comes back to the pane. The first tests call these steps directly and
// check that a file name stays one value whatever characters it holds. The ConsoleRun tests type
// into a loaded frame, where output arrives later and has to be waited for. The working folder and
// the program folder belong to the whole process, so tests set them before they rely on them.
QString folder(const QString &name) { return test::TestEnvironment::instance()->makeDir(name); }

// A process that still runs (a zombie nobody reaped has ended).
bool running(int pid)
{
    // The file reads like "12 (sh) S 1": number, name in brackets, state. The name may itself hold
    // brackets or blanks, so the last ')' is looked for and the state letter stands two characters
    // on, here at 8. No file means that the process has ended and was reaped.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && close + 2 < text.size() && text.at(close + 2) != 'Z';
}

// The file has to exist on disk, because macros are left alone for a missing file. The path is
// returned so that a call can stand inside an expression.
QString touch(const QString &path)
{
    test::writeBytes(path, "x");
    return path;
}

} // namespace

// Values come in single quotes, and the name is split at its last dot. The longer macro must be
// tried first: if $fname were replaced before $fnameext, the line "$fnameext" would become
// 'jquery.min'ext.
TEST(ConsoleMacros, TableOfMacrosForSavedFiles)
{
    const QString dir = folder(QStringLiteral("macros"));
    const QString js = touch(dir + QStringLiteral("/jquery.min.js"));
    const QString readme = touch(dir + QStringLiteral("/README"));
    const struct { const char *name; QString file, line, expected; } cases[] = {
        {"fext", js, "x $fext", "x 'js'"},
        {"fname keeps inner dots", js, "$fname", "'jquery.min'"},
        {"fnameext before fname", js, "$fnameext", "'" + js + "'"},
        {"fpath", js, "cd $fpath", "cd '" + dir + "'"},
        {"every occurrence", js, "$fext$fext", "'js''js'"},
        {"capitals are no macro", js, "$FNAME $Fext", "$FNAME $Fext"},
        {"no drives", js, "[$fdrive]", "[]"},
        {"short forms are the long ones", js, "$fdosnameext $fdosname $fdospath $fdosext",
         "'" + js + "' 'jquery.min' '" + dir + "' 'js'"},
        {"no dot: the name is its extension", readme, "$fext", "'README'"},
        {"no dot: an empty base name", readme, "[$fname]", "['']"},
        {"untitled: no macros", "", "echo $fname", "echo $fname"},
        {"missing file: no macros", dir + "/gone.c", "echo $fname", "echo $fname"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandFileVariables(c.file, c.line), c.expected) << c.name;
}

TEST(ConsoleMacros, AValueIsNeverExpandedAgain)
{
    // The folder's own name looks like a macro. Replacing one macro after another over the whole
    // line would find it inside the inserted path and put 'c' there.
    const QString dir = folder(QStringLiteral("$fext"));
    const QString file = touch(dir + QStringLiteral("/a.c"));
    EXPECT_EQ(ExpandFileVariables(file, QStringLiteral("$fnameext")), QLatin1Char('\'') + file + QLatin1Char('\''));
    EXPECT_EQ(ExpandFileVariables(file, QStringLiteral("$fnameext"), MacroQuoting::None), file);
}

TEST(ConsoleMacros, AHostileFileNameRunsAsOneWord)
{
    const QString dir = folder(QStringLiteral("hostile"));
    // A file name may hold any character but '/' and NUL. This one has separators, both forms of
    // command substitution, both quotes, a backslash and a line break.
    const QString name = QStringLiteral("a;touch pwned;b $(touch pwned2) `touch pwned3` 'q\" \\\nline.txt");
    const QString file = touch(dir + QLatin1Char('/') + name);
    ASSERT_TRUE(QFileInfo::exists(file));
    const ConsoleLine line = ReadConsoleLine(QStringLiteral("printf '[%s]' $fnameext $fname"), file);
    ASSERT_EQ(line.kind, ConsoleLine::Shell);
    QProcess sh;
    sh.setWorkingDirectory(dir);
    // The first character is the "@" that marks a shell line and is no part of the command.
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line.command.mid(1)});
    ASSERT_TRUE(sh.waitForFinished());
    // printf repeats its format for each argument it gets, so two macros must give exactly two
    // bracket pairs. A name split into words would give more. chopped(4) takes off ".txt".
    EXPECT_EQ(QString::fromUtf8(sh.readAllStandardOutput()),
              QLatin1Char('[') + file + QStringLiteral("][") + name.chopped(4) + QLatin1Char(']'));
    // The shell works in this folder, so each touch hidden in the name would leave a second file
    // here.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 1) << "a command ran out of the file name";

    // In a script line the name is a string literal.
    EXPECT_EQ(ReadConsoleLine(QStringLiteral(":msgbox $fext"), touch(dir + QStringLiteral("/b.x\"y"))).command,
              QStringLiteral(":msgbox \"x\"\"y\""));
}

TEST(ConsoleMacros, AValueReachesTheCommandAsGivenWhereverItStands)
{
    // Each line goes the whole way: macros, the batch file, its translation
    // for the shell, the shell; printf writes what the command was given.
    const QString dir = folder(QStringLiteral("quoting"));
    const QString out = dir + QStringLiteral("/out");
    // The relative "out" and any stray "pwned" file then land in this folder, where the checks
    // look for them.
    QDir::setCurrent(dir);
    // The first name tries the shell's quoting. The other two hold line breaks followed by "@" or
    // "@echo off", which the batch translation would strip or blank if it took them for lines of
    // the batch file.
    const QString names[] = {
        QStringLiteral("it's \"q\" $HOME `touch pwned` \\ a.txt"),
        QStringLiteral("cr\rname\n@touch pwned\r\n@x.c"),
        QStringLiteral("\n@echo off\n.sh"),
    };
    for (const QString &name : names) {
        const QString file = touch(dir + QLatin1Char('/') + name);
        ASSERT_TRUE(QFileInfo::exists(file));
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString base = name.left(dot), ext = name.mid(dot + 1);
        // A macro may stand bare, inside either kind of quotes or after a backslash, so the value
        // has to fit the quoting around it. With the extension txt, '<$fext>'"<$fext>" must reach
        // printf as the one word <txt><txt>.
        const struct { const char *line; QString given; } cases[] = {
            {"printf '[%s]' $fnameext", file},
            {"printf '[%s]' \"$fnameext\"", file},
            {"printf '[%s]' '$fname'", base},
            {"printf '[%s]' \"dir=$fpath\"'/'$fname.$fext", "dir=" + dir + "/" + base + "." + ext},
            {"printf '[%s]' '<$fext>'\"<$fext>\"", "<" + ext + "><" + ext + ">"},
            {"printf '[%s]' \\$fext", ext},
        };
        for (const auto &c : cases) {
            // Removed each time, so that a command that writes nothing cannot pass on the output
            // of the case before.
            QFile::remove(out);
            const ConsoleLine line = ReadConsoleLine(QString::fromLatin1(c.line) + QStringLiteral(" > out"), file);
            ASSERT_EQ(line.kind, ConsoleLine::Shell);
            const QString batch = platform::WriteBatchFile(QStringLiteral("consrun"), {line.command.mid(1)});
            // The command's output goes to the file, so the callback has nothing to collect and
            // only returns true.
            EXPECT_EQ(platform::RunHook(batch, QStringLiteral("nobody"), [](const QString &, const QString &) { return true; }), 0)
                << c.line;
            EXPECT_EQ(QString::fromUtf8(test::readBytes(out)), QLatin1Char('[') + c.given + QLatin1Char(']'))
                << c.line << " with " << name.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/pwned"))) << "a command ran out of a file name";
}

TEST(ConsoleMacros, AScriptValueIsOneStringWhereverItStands)
{
    const QString dir = folder(QStringLiteral("script"));
    // The quotes would end a string literal early, and the CR LF would end the whole statement, if
    // they went into the script as they are.
    const QString file = touch(dir + QStringLiteral("/a \"x\" b\r\n.c"));
    const struct { const char *line; QString value; } cases[] = {
        {": $fnameext", file}, // (":$" with no blank names a console script)
        {":\"<$fname>\"", "<a \"x\" b\r\n>"},
        {":\"/$fpath/\" & $fext", "/" + dir + "/c"}, // no "//" made where a value meets a "/"
    };
    for (const auto &c : cases) {
        const ConsoleLine line = ReadConsoleLine(QString::fromLatin1(c.line), file);
        ASSERT_EQ(line.kind, ConsoleLine::Script) << c.line;
        // As the console runs it: "//" separates statements.
        platform::ScriptControl control;
        // Keeps a script from opening a window that the test would have to answer.
        control.AllowUI = false;
        // The split looks at the finished line, so a "//" that arose from a value would tear its
        // string apart. The third case tries this: its "/" stands right before a path that begins
        // with "/".
        const QString body = line.command.mid(1).replace(QStringLiteral("//"), QStringLiteral("\r\n"));
        // The line becomes the value of a function, so Run can hand back the string that the
        // script itself sees.
        ASSERT_TRUE(control.AddCode(QStringLiteral("Function F()\r\nF = ") + body + QStringLiteral("\r\nEnd Function")))
            << line.command.toStdString();
        EXPECT_EQ(control.Run(QStringLiteral("F")).toString(), c.value) << c.line;
    }
}

TEST(ConsoleBatch, OnlyTheBatchFilesOwnSyntaxIsTranslated)
{
    // An "@" at the start of a line is dropped, CR LF becomes LF, and a whole "echo off" or "echo
    // on" line is left empty, in any case and with extra blanks. The second case keeps its two
    // emptied lines, giving "\n\necho hi\n". "echo offset" only begins like the switch and stays.
    const struct { const char *bytes; const char *script; } cases[] = {
        {"@echo hi\r\n", "echo hi\n"},
        {"@echo off\r\n@ECHO  On \r\necho hi\r\n", "\n\necho hi\n"},
        {"echo offset\r\n", "echo offset\n"},
        {"@cd src\n@make\n", "cd src\nmake\n"},  // a batch file saved with LF line ends
        {"@printf 'a\rb'\r\n", "printf 'a\rb'\n"}, // a lone CR is no line end
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::BatchScript(c.bytes), QString::fromLatin1(c.script)) << c.bytes;
}

TEST(ConsoleLine, GrammarOfTypedLines)
{
    using K = ConsoleLine::Kind;
    // A leading ":" makes a script, "cls" alone in any case clears, and the rest goes to the shell
    // with exactly one "@" in front, typed or added. After "::" and ":$ " the text is trimmed and
    // becomes a string argument, so its quotes are doubled: say "hi" turns into "say ""hi""".
    const struct { const char *typed; K kind; QString command; } cases[] = {
        {"cls", K::Clear, "@cls"},
        {"CLS", K::Clear, "@CLS"},
        {" @cls ", K::Clear, "@cls"},
        {"dir", K::Shell, "@dir"},
        {"@dir", K::Shell, "@dir"},
        {"", K::Shell, "@"},
        {":msgbox 1//msgbox 2", K::Script, ":msgbox 1//msgbox 2"},
        {"::", K::Script, ":execmenucommand \"\""},
        {":: new_document ", K::Script, ":execmenucommand \"new_document\""},
        {":$ build.con", K::Script, ":execconsolescript \"build.con\""},
        {"::say \"hi\"", K::Script, ":execmenucommand \"say \"\"hi\"\"\""},
        {":", K::Script, ":"},
    };
    for (const auto &c : cases) {
        const ConsoleLine line = ReadConsoleLine(QString::fromLatin1(c.typed), QString());
        EXPECT_EQ(line.kind, c.kind) << c.typed;
        EXPECT_EQ(line.command, c.command) << c.typed;
    }
    EXPECT_EQ(ConsoleScript(QStringLiteral("msgbox 1//msgbox 2")),
              QStringLiteral("Sub Main() \r\nmsgbox 1\r\nmsgbox 2\r\nEnd Sub"));
}

namespace {

// Runs typed lines in a loaded frame. The DDE server has to be up for the hook's output to come
// back, and the program folder has to be the build's folder for the hook program to be found.
class ConsoleRun : public test::AutomationTest
{
protected:
    void afterLoad() override
    {
        frame->StartDdeServer();
        platform::AppPaths::setProgramFolder(test::binDir());
    }
    void TearDown() override
    {
        platform::AppPaths::setProgramFolder(QString());
        AutomationTest::TearDown();
    }
    frmOutput *pane() const { return frame->assistantPane; }
    QString output() const { return pane()->outputText(); }

    // Types a line into the console box, where the focus is, and presses Enter.
    void typeLine(const QString &line)
    {
        pane()->selectTab(frmOutput::TabOutput);
        pane()->txtCom->setFocus();
        // Focus may arrive late, so it is waited for. It lands on the edit field inside the combo
        // box, hence the test for an ancestor and the keys sent to the focus widget.
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane()->txtCom->isAncestorOf(QApplication::focusWidget()); }));
        QWidget *box = QApplication::focusWidget();
        // Selects what is left in the box, so that the new line replaces it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, line);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QStringList history() const
    {
        QStringList items;
        for (int i = 0; i < pane()->txtCom->count(); ++i)
            items << pane()->txtCom->itemText(i);
        return items;
    }
    QStringList batchFiles() const
    {
        // These are the files written under the name "consrun". The hook removes them, so one left
        // here means that a run did not finish or clean up.
        return QDir(platform::ddeRuntimeFolder()).entryList({QStringLiteral("consrun-*")});
    }
};

} // namespace

TEST_F(ConsoleRun, EchoHiComesBackThroughTheHookProgram)
{
    frmDoc *doc = openDocument(QStringLiteral("page.txt"), "text");
    ASSERT_TRUE(doc);
    typeLine(QStringLiteral("echo hi"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return output().endsWith(QStringLiteral("-> echo hi\r\nhi\r\n")); }, 10000));
    // Waited for apart from the text, because the last output can arrive before the hook has ended
    // and removed its file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->console->runningCount() == 0; }, 10000));
    EXPECT_TRUE(batchFiles().isEmpty()) << "the hook removes its batch file";

    // History: a line typed again moves up instead of standing twice.
    typeLine(QStringLiteral("echo $fname"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return output().endsWith(QStringLiteral("-> echo $fname\r\npage\r\n")); }, 10000));
    typeLine(QStringLiteral("echo hi"));
    EXPECT_EQ(history(), (QStringList{QStringLiteral("echo hi"), QStringLiteral("echo $fname")}));

    // A typed "cd" moves the editor, so later commands start there; its
    // folder is taken as typed, so "cd $fpath" moves nothing. A line the
    // program sends moves it with its macros replaced.
    const QString docFolder = QFileInfo(doc->Filename).absolutePath();
    // The root folder is a starting point that differs from the document's folder, so both a move
    // and a missing move can be seen.
    QDir::setCurrent(QDir::rootPath());
    typeLine(QStringLiteral("cd $fpath"));
    EXPECT_EQ(QDir::currentPath(), QDir::rootPath());
    typeLine(QStringLiteral("cd ") + docFolder);
    EXPECT_EQ(QDir::currentPath(), docFolder);
    QDir::setCurrent(QDir::rootPath());
    // The folder is checked straight after the call, so the move must happen within it and not
    // when the shell gets to the line.
    frame->output.ExecCommand(QStringLiteral("cd $fpath"));
    EXPECT_EQ(QDir::currentPath(), docFolder);
    // The "cd" lines also run as commands. Waiting for them keeps their output from mixing with
    // that of the next line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->console->runningCount() == 0; }, 10000));

    // "@echo off" switches nothing on the shell and prints nothing.
    typeLine(QStringLiteral("@echo off"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->console->runningCount() == 0; }, 10000));
    EXPECT_TRUE(output().endsWith(QStringLiteral("-> @echo off\r\n"))) << output().toStdString();

    typeLine(QStringLiteral("CLS"));
    EXPECT_TRUE(output().isEmpty());
    // The five are echo hi, echo $fname, the two typed cd lines and @echo off. Neither CLS nor the
    // line sent by the program adds one.
    EXPECT_EQ(history().size(), 5) << "cls leaves the history as it was";
    EXPECT_TRUE(prompts->askedOf(QStringLiteral("messageBox")).isEmpty());
}

TEST_F(ConsoleRun, ProgramLinesEchoTheirExpandedForm)
{
    // The apostrophe makes the quoting visible in the echo: it's.txt is written as it'\''s.txt
    // within the quotes. A typed line is echoed with its macros as typed instead.
    frmDoc *doc = openDocument(QStringLiteral("it's.txt"), "text");
    ASSERT_TRUE(doc);
    frame->output.ExecCommand(QStringLiteral("cat $fnameext"));
    // The file has no line end of its own, yet its text comes back closed with CR LF.
    ASSERT_TRUE(QTest::qWaitFor([&] { return output().endsWith(QStringLiteral("\r\ntext\r\n")); }, 10000));
    EXPECT_TRUE(output().startsWith(QStringLiteral("-> cat '") + QString(doc->Filename).replace(
                                        QStringLiteral("'"), QStringLiteral("'\\''")) + QStringLiteral("'\r\n")))
        << output().toStdString();
    // Only typed lines go into the history.
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(ConsoleRun, WithoutTheHookProgramTheLineSaysSoOnce)
{
    // The test's own folder holds no hook program. The line must still enter the history, and the
    // batch file written for it must not stay behind.
    platform::AppPaths::setProgramFolder(dir);
    typeLine(QStringLiteral("ls"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Unable to execute the console application")});
    EXPECT_EQ(prompts->askedOf(QStringLiteral("messageBox")).at(0).title, QStringLiteral("Pellor"));
    EXPECT_EQ(history(), QStringList{QStringLiteral("ls")});
    EXPECT_TRUE(batchFiles().isEmpty());
}

TEST_F(ConsoleRun, EscStopsACommandAndAllItStarted)
{
    const QString pids = dir + QStringLiteral("/pids");
    // The shell writes its own process number and then that of the sleep it started in the
    // background. "wait" keeps the shell alive, so there are two processes to stop.
    typeLine(QStringLiteral("echo $$ > '%1'; sleep 60 & echo $! >> '%1'; wait").arg(pids));
    // Two line ends mean that both numbers are written and both processes have started. Escape
    // pressed earlier could miss the sleep.
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::readBytes(pids).count('\n') == 2; }, 10000));
    ASSERT_EQ(frame->console->runningCount(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The count must drop at once, while the processes themselves get a moment to end.
    EXPECT_EQ(frame->console->runningCount(), 0);
    // Trimmed first, or the last line end would add an empty piece that reads as process 0. The
    // sleep lasts far longer than the wait here, so it cannot have ended by itself.
    for (const QByteArray &pid : test::readBytes(pids).trimmed().split('\n'))
        ASSERT_TRUE(QTest::qWaitFor([&] { return !running(pid.toInt()); }, 5000));
    EXPECT_TRUE(output().endsWith(QStringLiteral("-> Stopped.\r\n")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return batchFiles().isEmpty(); }, 5000));
}

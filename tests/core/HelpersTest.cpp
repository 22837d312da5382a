#include "core/modFile.h"
#include "core/modShell.h"
#include "platform/text/modUtils.h"
#include "platform/prompt/Prompt.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace pellor;

namespace {

QString testDir(const char *name) { return test::TestEnvironment::instance()->makeDir(QString::fromLatin1(name)); }

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList comboItems(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

} // namespace

TEST(PathSplitting, GetLastPart)
{
    const struct { QString text, delimiter, expected; } cases[] = {
        {"C:\\dir\\file.txt", "\\", "file.txt"},
        {"/home/u/file.txt", "/", "file.txt"},
        {"/home/u\\file.txt", "/", "file.txt"},   // either separator
        {"C:\\dir/file.txt", "\\", "file.txt"},
        {"/home/u/dir/", "/", ""},                // ends in the delimiter
        {"C:\\dir\\", "\\", ""},
        {"archive.tar.gz", ".", "gz"},
        {"README", ".", "README"},                // its own extension
        {"x\\temp\\y\\temp\\z", "\\temp\\", "z"}, // several characters match as a whole
        {"aaa", "aa", "a"},                       // split left to right
        {"abc", "", "abc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetLastPart(c.text, c.delimiter), c.expected) << qPrintable(c.text) << " at " << qPrintable(c.delimiter);
    EXPECT_TRUE(GetLastPart(QString(), "\\").isNull());
    EXPECT_TRUE(GetLastPart(QStringLiteral(""), ".").isNull());
}

TEST(PathSplitting, StripLastPart)
{
    const struct { QString text, delimiter, expected; } cases[] = {
        {"C:\\dir\\file.txt", "\\", "C:\\dir"},
        {"C:\\file.txt", "\\", "C:"},
        {"C:\\dir\\", "\\", "C:\\dir"},
        {"\\file.txt", "\\", ""},
        {"/home/u/file", "/", "/home/u"},
        {"/home/u\\file", "/", "/home/u"},
        {"/file", "/", ""},
        {"README", ".", ""},
        {"a.b.c", ".", "a.b"},
        {"", "\\", ""},
        {"x\\temp\\y\\temp\\z", "\\temp\\", "x\\temp\\y"},
        {"aaa", "aa", ""},
        {"abc", "", ""},
    };
    for (const auto &c : cases) {
        const QString result = StripLastPart(c.text, c.delimiter);
        EXPECT_EQ(result, c.expected) << qPrintable(c.text) << " at " << qPrintable(c.delimiter);
        EXPECT_FALSE(result.isNull());
    }
}

TEST(PathSplitting, CutAtNullAndAddQuotes)
{
    EXPECT_EQ(CutAtNull(QString::fromUtf16(u"abc\0def", 7)), std::optional<QString>("abc"));
    EXPECT_EQ(CutAtNull(QString(QChar(u'\0'))), std::optional<QString>(""));
    EXPECT_EQ(CutAtNull(QStringLiteral("no terminator")), std::nullopt);

    EXPECT_EQ(AddQuotes("C:\\a b\\c.txt"), "\"C:\\a b\\c.txt\"");
    EXPECT_EQ(AddQuotes("say \"hi\""), "\"say \"hi\"\"");
    EXPECT_EQ(AddQuotes(""), "\"\"");
}

TEST(TextFiles, ReadTextFileEndsEveryLineWithCrLf)
{
    const QString dir = testDir("read");
    const struct { const char *name; QByteArray bytes; QString expected; } cases[] = {
        {"empty", "", ""},
        {"no final line end", "a\r\nb", "a\r\nb\r\n"},
        {"final line end", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"lone CR", "a\rb", "a\r\nb\r\n"},
        {"LF lines", "a\nb\n", "a\r\nb\r\n"},
        {"blank lines kept", "a\r\n\r\n", "a\r\n\r\n"},
        {"only a line end", "\r\n", "\r\n"},
        {"UTF-8", "caf\xC3\xA9\n", QStringLiteral(u"café\r\n")},
        {"UTF-8 mark dropped", "\xEF\xBB\xBFx", "x\r\n"},
        {"Windows-1252", "\x80 caf\xE9 \x93q\x94", QStringLiteral(u"€ café “q”\r\n")},
    };
    for (const auto &c : cases) {
        const QString path = dir + "/" + c.name;
        writeBytes(path, c.bytes);
        EXPECT_EQ(ReadTextFile(path), c.expected) << c.name;
    }
    EXPECT_EQ(ReadTextFile(dir + "/missing.txt"), "");
    EXPECT_EQ(ReadTextFile(dir), ""); // a folder cannot be read as a file
}

TEST(TextFiles, WriteTextFileSwapsTheGeneratorTagAndKeepsEverythingElse)
{
    const QString dir = testDir("write");
    const QString page = "<html>\r\n" + EditingControlGeneratorTag() + "\r\n<p>\xC3\xA9</p>\n"
                         + EditingControlGeneratorTag() + "</html>";
    QString text = page;
    ASSERT_TRUE(WriteTextFile(dir + "/page.htm", text));
    QString expected = page;
    expected.replace(EditingControlGeneratorTag(), ProgramGeneratorTag());
    EXPECT_EQ(text, expected); // the caller's variable carries the program's tag
    EXPECT_EQ(readBytes(dir + "/page.htm"), expected.toUtf8());
    EXPECT_EQ(expected.count(ProgramGeneratorTag()), 2);
    EXPECT_TRUE(ProgramGeneratorTag().startsWith("<meta name=\"GENERATOR\" content=\"Pellor - "));

    // The tag is matched exactly, letter case included; no line end is added.
    const QString other = "<meta name=\"generator\" content=\"Microsoft DHTML Editing Control\">\nx";
    ASSERT_TRUE(WriteTextFile(dir + "/other.htm", other));
    EXPECT_EQ(readBytes(dir + "/other.htm"), other.toUtf8());

    // Replacing a file.
    ASSERT_TRUE(WriteTextFile(dir + "/other.htm", QStringLiteral("short")));
    EXPECT_EQ(readBytes(dir + "/other.htm"), "short");
}

TEST(TextFiles, WriteTextFileFailureReturnsFalse)
{
    const QString dir = testDir("fail");
    EXPECT_FALSE(WriteTextFile(dir + "/no/such/folder/x.txt", QStringLiteral("x")));
    EXPECT_FALSE(WriteTextFile(dir, QStringLiteral("x"))); // a folder
}

TEST(TextFiles, WriteTextFileIntoALockedFolderKeepsTheOldFile)
{
    const QString dir = testDir("locked");
    writeBytes(dir + "/old.txt", "old");
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(dir).isWritable()) // running with rights that ignore permissions
        GTEST_SKIP() << "folder permissions are not enforced";
    EXPECT_FALSE(WriteTextFile(dir + "/old.txt", QStringLiteral("new")));
    EXPECT_EQ(readBytes(dir + "/old.txt"), "old");
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(TextFiles, LoadComboFromFile)
{
    const QString dir = testDir("combo");
    writeBytes(dir + "/list.txt", "  Plain  \r\n\r\n    \r\nhtml\n\tTab\r\nlast");
    QComboBox combo;
    combo.addItems({"old1", "old2"});
    EXPECT_FALSE(LoadComboFromFile(dir + "/missing.txt", &combo));
    EXPECT_EQ(comboItems(combo), QStringList({"old1", "old2"}));

    EXPECT_TRUE(LoadComboFromFile(dir + "/list.txt", &combo));
    // Only blanks are trimmed: a tab stays.
    EXPECT_EQ(comboItems(combo), QStringList({"Plain", "html", "\tTab", "last"}));
}

TEST(Folders, CreatePathMakesEveryMissingLevel)
{
    const QString base = testDir("create");
    QDir().mkpath(base + "/a");
    writeBytes(base + "/a/keep.txt", "kept");

    QString path = base + "/a/b/c/";
    QString error;
    EXPECT_TRUE(CreatePath(path, &error)) << qPrintable(error);
    EXPECT_EQ(path, base + "/a/b/c"); // trailing "/" dropped in the caller's variable
    EXPECT_TRUE(QFileInfo(base + "/a/b/c").isDir());
    EXPECT_EQ(readBytes(base + "/a/keep.txt"), "kept");
    EXPECT_TRUE(CreatePath(base + "/a/b/c")); // all there already

    // A file in the way: the error names the level that could not be made.
    writeBytes(base + "/file", "x");
    EXPECT_FALSE(CreatePath(base + "/file/e", &error));
    EXPECT_TRUE(error.startsWith(ErrPathNotFound));
    EXPECT_TRUE(error.endsWith(base + "/file"));
    EXPECT_EQ(readBytes(base + "/file"), "x");

    // Relative paths are made below the current folder; a bare name makes nothing.
    ASSERT_TRUE(QDir::setCurrent(base));
    EXPECT_TRUE(CreatePath(QStringLiteral("rel/sub")));
    EXPECT_TRUE(QFileInfo(base + "/rel/sub").isDir());
    EXPECT_TRUE(CreatePath(QStringLiteral("bare")));
    EXPECT_FALSE(QFileInfo::exists(base + "/bare"));
}

TEST(Folders, LongAndShortPaths)
{
    const QString dir = testDir("long name with blanks");
    EXPECT_EQ(GetLongPath(dir), std::optional<QString>(dir));
    EXPECT_EQ(GetLongPath(dir + "/missing"), std::nullopt);
    EXPECT_EQ(GetLongPath(QString()), std::nullopt);
    EXPECT_EQ(GetShortPath(dir), dir);
    EXPECT_EQ(GetShortPath(dir + "/missing"), "");
    EXPECT_FALSE(GetShortPath(dir).contains(QChar(u'\0')));
}

TEST(TypedCommands, StartsWith)
{
    const struct { QString text, prefix; bool trim, matchCase, expected; QString textAfter; } cases[] = {
        {"  CD x  ", "cd", true, false, true, "CD x"},
        {"  CD x  ", "cd", false, false, false, "  CD x  "},
        {"CD x", "cd", false, true, false, "CD x"},
        {"cd x", "cd", false, true, true, "cd x"},
        {"c", "cd", false, false, false, "c"},
        {"anything", "", false, true, true, "anything"},
        {"", "", true, true, true, ""},
        {"\tcd", "cd", true, false, false, "\tcd"}, // only blanks are trimmed
    };
    for (const auto &c : cases) {
        QString text = c.text;
        EXPECT_EQ(StartsWith(text, c.prefix, c.trim, c.matchCase), c.expected) << qPrintable(c.text);
        EXPECT_EQ(text, c.textAfter) << qPrintable(c.text);
    }
    EXPECT_TRUE(StartsWith(QStringLiteral(" cd"), "cd", true, false)); // temporaries allowed
}

TEST(TypedCommands, StripPrefix)
{
    const struct { QString text, prefix; bool trim, matchCase; QString expected, textAfter; } cases[] = {
        {"cd", "cd", true, false, "", "cd"},                  // equal length
        {"  CD C:\\x ", "cd", true, false, " C:\\x", "CD C:\\x"}, // rest keeps its blank
        {"cdrom", "cd", true, false, "rom", "cdrom"},
        {"xcd", "cd", true, false, "", "xcd"},
        {"Hello World", "hello", false, true, "", "Hello World"},
        {"Hello World", "hello", false, false, " World", "Hello World"},
        {"ab", "", false, false, "ab", "ab"},
    };
    for (const auto &c : cases) {
        QString text = c.text;
        const QString rest = StripPrefix(text, c.prefix, c.trim, c.matchCase);
        EXPECT_EQ(rest, c.expected) << qPrintable(c.text);
        EXPECT_FALSE(rest.isNull());
        EXPECT_EQ(text, c.textAfter) << qPrintable(c.text);
    }
}

TEST(TypedCommands, ChangeDirFromCommand)
{
    const QString base = QFileInfo(testDir("cwd")).canonicalFilePath();
    QDir().mkpath(base + "/one two");
    QDir().mkpath(base + "/rom");
    ASSERT_TRUE(QDir::setCurrent(base));
    const auto current = [] { return QFileInfo(QDir::currentPath()).canonicalFilePath(); };

    const struct { QString command; bool ok; QString folderAfter; } cases[] = {
        {"cd " + base + "/one two", true, base + "/one two"},
        {"  CHDIR  " + base + "  ", true, base},
        {"cdrom", true, base + "/rom"},          // no word boundary
        {"cd ..", true, base},
        {"cd", true, base},                      // bare: nothing
        {"chdir   ", true, base},
        {"echo cd /", true, base},               // not a cd command
        {"cd " + base + "/missing", false, base},
        {"cd D:\\work", false, base},            // no drives here
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_EQ(ChangeDirFromCommand(c.command, &error), c.ok) << qPrintable(c.command);
        EXPECT_EQ(current(), c.folderAfter) << qPrintable(c.command);
        EXPECT_EQ(error.isEmpty(), c.ok) << qPrintable(c.command);
    }

    QString command = "  cd " + base + "/rom  ";
    EXPECT_TRUE(ChangeDirFromCommand(command));
    EXPECT_EQ(command, "cd " + base + "/rom"); // trimmed in the caller's variable
}

TEST(ComboBoxes, SelectComboItemSelectsAndNotifiesLikeAUser)
{
    QComboBox combo;
    combo.addItems({"Plain", "html", "HTML"});
    QList<int> activated;
    QObject::connect(&combo, &QComboBox::activated, [&](int i) { activated << i; });

    QString text = QStringLiteral("HTML");
    SelectComboItem(&combo, text);
    EXPECT_EQ(combo.currentIndex(), 1); // the first match, ignoring case
    EXPECT_EQ(text, "html");            // lower-cased in the caller's variable

    SelectComboItem(&combo, QStringLiteral("none"));
    EXPECT_EQ(combo.currentIndex(), 0);
    SelectComboItem(&combo, QStringLiteral("plain")); // already selected: still a choice
    EXPECT_EQ(activated, QList<int>({1, 0, 0}));

    QComboBox empty;
    QObject::connect(&empty, &QComboBox::activated, [&](int i) { activated << i; });
    SelectComboItem(&empty, QStringLiteral("x"));
    EXPECT_EQ(empty.currentIndex(), -1);
    EXPECT_EQ(activated.size(), 3);
}

TEST(Shell, ShellOpenHandsOneUrlToTheDesktop)
{
    const QString dir = testDir("shell");
    const QString odd = dir + "/a b;$(touch pwned)'\".txt";
    writeBytes(odd, "x");
    QList<QUrl> opened;
    SetShellOpener([&](const QUrl &url) { opened << url; return true; });

    const struct { QString target; int result; QUrl url; } cases[] = {
        {"http://example.org/a b", ShellStarted, QUrl("http://example.org/a%20b")},
        {"www.example.org", ShellStarted, QUrl("http://www.example.org")},
        {"mailto:someone@example.org", ShellStarted, QUrl("mailto:someone@example.org")},
        {odd, ShellStarted, QUrl::fromLocalFile(odd)},
        {dir + "/missing.txt", ShellFileNotFound, QUrl()},
        {"", ShellFileNotFound, QUrl()},
        {"C:\\file.txt", ShellFileNotFound, QUrl()}, // a drive letter is no scheme
    };
    for (const auto &c : cases) {
        opened.clear();
        EXPECT_EQ(ShellOpen(c.target), c.result) << qPrintable(c.target);
        if (c.url.isEmpty()) {
            EXPECT_TRUE(opened.isEmpty()) << qPrintable(c.target);
        } else {
            ASSERT_EQ(opened.size(), 1) << qPrintable(c.target);
            EXPECT_EQ(opened[0], c.url) << qPrintable(c.target);
        }
    }
    EXPECT_EQ(QUrl::fromLocalFile(odd).toLocalFile(), odd);
    EXPECT_FALSE(QFileInfo::exists(dir + "/pwned"));

    SetShellOpener([](const QUrl &) { return false; });
    EXPECT_EQ(ShellOpen(odd), ShellNoAssociation);
    SetShellOpener({});
}

TEST(Shell, RemoveCloseMenuTakesTheCloseBoxAway)
{
    // The window system's own close requests (which arrive as spontaneous
    // close events) cannot be raised headless; the close box flag and the
    // program's own close are what can be checked here.
    QWidget form;
    form.show();
    RemoveCloseMenu(&form);
    RemoveCloseMenu(&form); // twice does no harm
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowTitleHint);

    EXPECT_TRUE(form.close()); // the program's own close still works
    EXPECT_FALSE(form.isVisible());
    RemoveCloseMenu(nullptr);
}

TEST(Dialogs, ShowOpenDialogAsksThroughThePromptService)
{
    auto &prompts = platform::ScriptedPrompts::installNew();
    prompts.answerFiles({"/tmp/a.txt"});
    prompts.answerFiles({"   "});
    EXPECT_EQ(ShowOpenDialog("Open File", "Text Files|*.txt"), "/tmp/a.txt");
    EXPECT_EQ(ShowOpenDialog("Open File", "Text Files|*.txt"), ""); // blank
    EXPECT_EQ(ShowOpenDialog("Open File", "Text Files|*.txt"), ""); // cancelled
    const auto asked = prompts.askedOf("openFileNames");
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].title, "Open File");
    EXPECT_EQ(asked[0].file.filter, "Text Files|*.txt");
    EXPECT_FALSE(asked[0].file.multiSelect);
}

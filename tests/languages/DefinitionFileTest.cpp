// Reading and writing language definition files.
#include "platform/langdef/DefinitionText.h"
#include "platform/langdef/LanguageDefinitionFile.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace pellor::languages;

namespace {

// The tests that touch the disk all put their files in this one directory, so a later write under
// the same name replaces the earlier file. A test that needs two files at once has to name them
// apart, as h.qvl2 and h2.qvl2 are.
QString folder()
{
    return pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("lang"));
}

// Opens without text mode so that CR, LF and code page bytes reach the disk exactly as given. The
// QFile closes when it goes out of scope, so the content is complete before the caller reads the
// returned path.
QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = folder() + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Returns the undecoded bytes, which lets a test see the encoding itself and not only the text a
// reader makes of it.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Takes bytes through decoding, line splitting and key reading in memory, so the reading rules can
// be tested without a file.
LanguageRegistration parse(const QByteArray &bytes)
{
    return ParseLanguageRegistration(SplitDataLines(DecodeDataText(bytes)));
}

TEST(DefinitionLines, CrOrCrLfEndALineALoneLfStays)
{
    struct Case { QString text; QStringList lines; };
    // A line end closes a line and does not open another: two CRLFs give two empty lines, not
    // three, and empty text gives none. The lone LF must stay because a Command entry uses it
    // inside one data line to part the menu name from the command lines.
    const Case cases[] = {
        {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\rb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\nb\r\nc"), {QStringLiteral("a\nb"), QStringLiteral("c")}},
        {QStringLiteral("\r\n\r\n"), {QString(), QString()}},
        {QStringLiteral("x\n"), {QStringLiteral("x\n")}},
        {QString(), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitDataLines(c.text), c.lines) << c.text.toStdString();
}

TEST(DefinitionLines, KeyValueSplitTrimsBlanksOnly)
{
    // Both strings are reused for the three calls, so the second call also proves that a value
    // left from the first is cleared.
    QString key, value;
    SplitKeyValueLine(QStringLiteral("  Keywords  =  if\tthen "), key, value);
    EXPECT_EQ(key, QStringLiteral("Keywords"));
    EXPECT_EQ(value, QStringLiteral("if\tthen"));
    // Without an equals sign the whole line becomes the key, and its outer blanks are kept, unlike
    // those of a key that has a value.
    SplitKeyValueLine(QStringLiteral(" name "), key, value);
    EXPECT_EQ(key, QStringLiteral(" name "));
    EXPECT_EQ(value, QString());
    // Only the first equals sign splits, so a value may contain more of them.
    SplitKeyValueLine(QStringLiteral("a=b=c"), key, value);
    EXPECT_EQ(value, QStringLiteral("b=c"));
}

TEST(RegistrationReading, OnlyANameGivesDefaults)
{
    const LanguageRegistration r = parse("Name=Foo");
    EXPECT_EQ(r.name, QStringLiteral("Foo"));
    EXPECT_FALSE(r.caseSensitive);
    EXPECT_EQ(r.style, 0);
    EXPECT_FALSE(r.breakBefore);
    EXPECT_TRUE(r.extensions.isEmpty());
    for (const QString &list : r.lists)
        EXPECT_TRUE(list.isEmpty());
}

TEST(RegistrationReading, EdgeCasesOfKeysAndValues)
{
    // The check is a function because each case looks at a different field of the registration.
    struct Case
    {
        const char *name;
        QByteArray file;
        std::function<void(const LanguageRegistration &)> check;
    };
    // Lists are split at every single blank and joined with LF, so "+  -" gives "+", an empty
    // entry and "-". The &spc; mark is turned into a blank only after that split, which is how
    // "end&spc;if else" stays two entries, "end if" and "else". For names the last line counts,
    // even a bare one, so a bare name clears an earlier value but has no effect before a later
    // one.
    const Case cases[] = {
        {"bare_name_line_clears", "Name=A\r\nname\r\n", [](auto &r) { EXPECT_EQ(r.name, QString()); }},
        {"bare_name_before_counts_not", "name\r\nName=A\r\n", [](auto &r) { EXPECT_EQ(r.name, QStringLiteral("A")); }},
        {"later_name_wins", "Name=A\r\nName=B\r\n", [](auto &r) { EXPECT_EQ(r.name, QStringLiteral("B")); }},
        {"key_any_case_and_blanks", "KEYWORDS  = if then\r\n",
         [](auto &r) { EXPECT_EQ(r.lists[PropKeywords], QStringLiteral("if\nthen")); }},
        {"double_blank_in_key_names_nothing", "Multi  Line Comments 1=/*\r\n",
         [](auto &r) { EXPECT_TRUE(r.lists[PropMultiLineComments1].isEmpty()); }},
        {"indented_comment_line", "   // Name=X\r\nName=Y\r\n", [](auto &r) { EXPECT_EQ(r.name, QStringLiteral("Y")); }},
        {"two_blanks_give_empty_entry", "Operators=+  -\r\n",
         [](auto &r) { EXPECT_EQ(r.lists[PropOperators], QStringLiteral("+\n\n-")); }},
        {"spc_becomes_blank_inside_entry", "Keywords=end&spc;if else\r\n",
         [](auto &r) { EXPECT_EQ(r.lists[PropKeywords], QStringLiteral("end if\nelse")); }},
        {"case_number_or_true", "Case=2\r\nBreak=True\r\n", [](auto &r) {
             // Any case of "true" and a number other than 1 both switch the flag on.
             EXPECT_TRUE(r.caseSensitive);
             EXPECT_TRUE(r.breakBefore);
         }},
        {"case_other_text_default", "Case=yes\r\nBreak=1x\r\n", [](auto &r) {
             // A flag needs the whole value to be a number, so "1x" leaves the default, whereas
             // Style takes the leading number of "1.4abc" and rounds it to 1.
             EXPECT_FALSE(r.caseSensitive);
             EXPECT_FALSE(r.breakBefore);
         }},
        {"style_leading_number_rounded", "Style=1.4abc\r\n", [](auto &r) { EXPECT_EQ(r.style, 1); }},
        {"style_none", "Style=abc\r\n", [](auto &r) { EXPECT_EQ(r.style, 0); }},
        {"extensions_keep_blanks", "File Extensions=htm  html\r\n",
         [](auto &r) { EXPECT_EQ(r.extensions, QStringLiteral("htm  html")); }},
        {"unknown_key_and_line_without_equals", "Colour=red\r\nrubbish\r\nName=Z\r\n",
         [](auto &r) { EXPECT_EQ(r.name, QStringLiteral("Z")); }},
        {"lone_lf_stays_in_value", "Name=A\nB\r\n", [](auto &r) { EXPECT_EQ(r.name, QStringLiteral("A\nB")); }},
        {"windows1252_bytes", "Name=Caf\xe9\r\n", [](auto &r) { EXPECT_EQ(r.name, QStringLiteral("Caf\u00e9")); }},
    };
    for (const Case &c : cases) {
        // The expectations sit inside the lambdas, so without this trace a failure would not say
        // which case it belongs to.
        SCOPED_TRACE(c.name);
        c.check(parse(c.file));
    }
}

TEST(DefinitionFileWriting, WritesTheFixedLayoutAndReadsBack)
{
    LanguageDefinitionFile def;
    def.name = QStringLiteral("Test");
    def.author = QStringLiteral("Me");
    def.description = QStringLiteral("A test");
    def.caseValue = 1;
    def.breakValue = 0;
    def.style = 1;
    // Outer blanks, runs of blanks and line breaks in the values below are there to be reduced: "
    // tst tt  " is written as "tst tt", and "+\r\n-" as "+ -".
    def.extensions = QStringLiteral("  tst tt  ");
    def.properties[PropKeywords] = QStringLiteral("if   then  else");
    def.properties[PropOperators] = QStringLiteral("+\r\n-");
    def.commands = {{QStringLiteral("Build"), QStringLiteral("gcc a.c\r\n./a.out")},
                    {QStringLiteral("Empty"), QString()}};
    // The time is passed in, which keeps the header line predictable. The call also stores the
    // reduced lists back into def, so the later check of its keywords depends on this call having
    // run.
    const QString text = def.ToText(QStringLiteral("1/1/2026 10:00:00"));
    // Splitting at CRLF alone keeps a command entry, with the LF inside it, as one element.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Stops the test before the fixed indexes below, up to 26, could run past the end.
    ASSERT_GE(lines.size(), 28);
    EXPECT_EQ(lines[0], QStringLiteral("//") + QString(65, QLatin1Char('-')));
    EXPECT_EQ(lines[1], QStringLiteral("// Pellor - Language Definition File"));
    EXPECT_EQ(lines[2], QStringLiteral("// Created By Pellor At 1/1/2026 10:00:00"));
    EXPECT_EQ(lines[4], QString());
    EXPECT_EQ(lines[5], QStringLiteral("Name=Test"));
    EXPECT_EQ(lines[8], QStringLiteral("Case=1"));
    EXPECT_EQ(lines[10], QStringLiteral("Style=1"));
    EXPECT_EQ(lines[11], QStringLiteral("File Extensions=tst tt"));
    EXPECT_EQ(lines[12], QStringLiteral("Keywords=if then else"));
    EXPECT_EQ(lines[13], QStringLiteral("Operators=+ -"));
    EXPECT_EQ(lines[24], QStringLiteral("Termination Character="));
    // The menu name ends at the LF, and the CRLF between command lines is written as &newl;
    // because a real one would end the data line.
    EXPECT_EQ(lines[25], QStringLiteral("Command=Build\ngcc a.c&newl;./a.out"));
    // The LF is written even when the command has no lines.
    EXPECT_EQ(lines[26], QStringLiteral("Command=Empty\n"));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\n")));
    // The dialog's values keep the reduced blanks.
    EXPECT_EQ(def.properties[PropKeywords], QStringLiteral("if then else"));

    const QString path = folder() + QStringLiteral("/Test.qvl2");
    ASSERT_TRUE(def.SaveToFile(path));
    LanguageDefinitionFile back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.name, def.name);
    EXPECT_EQ(back.author, def.author);
    EXPECT_EQ(back.caseValue, 1);
    EXPECT_EQ(back.style, 1);
    EXPECT_EQ(back.extensions, QStringLiteral("tst tt"));
    EXPECT_EQ(back.properties[PropOperators], QStringLiteral("+ -"));
    // The size is asserted, not just expected, since the next lines index into the list.
    ASSERT_EQ(back.commands.size(), 2);
    EXPECT_EQ(back.commands[0].menuName, QStringLiteral("Build"));
    EXPECT_EQ(back.commands[0].lines, QStringLiteral("gcc a.c\r\n./a.out"));
    EXPECT_EQ(back.commands[1].lines, QString());

    // The separate command reader must find the same two entries in the file as the full load did.
    QList<LanguageCommand> commands;
    ASSERT_TRUE(ReadLanguageCommands(path, commands));
    EXPECT_EQ(commands.size(), 2);
}

TEST(DefinitionFileWriting, LineBreaksInOneLineValuesCannotCorruptTheFile)
{
    LanguageDefinitionFile def;
    def.name = QStringLiteral("X");
    // Written unchanged, this break would start a second Name line, and since the last name wins
    // the definition would read back as "Evil".
    def.description = QStringLiteral("first\r\nName=Evil");
    def.extensions = QStringLiteral("a\nb");
    // An LF in the menu name would be taken for the end of the name, leaving "Run", so it becomes
    // a blank. In the command lines a lone LF or CR is a real line break and comes back as CRLF.
    def.commands = {{QStringLiteral("Run\nme"), QStringLiteral("one\ntwo\rthree")}};
    const QString path = folder() + QStringLiteral("/X.qvl2");
    ASSERT_TRUE(def.SaveToFile(path));
    LanguageDefinitionFile back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.name, QStringLiteral("X"));
    EXPECT_EQ(back.description, QStringLiteral("first Name=Evil"));
    EXPECT_EQ(back.extensions, QStringLiteral("a b"));
    ASSERT_EQ(back.commands.size(), 1);
    EXPECT_EQ(back.commands[0].menuName, QStringLiteral("Run me"));
    EXPECT_EQ(back.commands[0].lines, QStringLiteral("one\r\ntwo\r\nthree"));
}

TEST(DefinitionFileReading, DialogReadingRulesAndFailures)
{
    // The object is filled beforehand so that the two loads show what is kept, what is cleared and
    // what is replaced.
    LanguageDefinitionFile def;
    def.name = QStringLiteral("untouched");
    def.properties[PropKeywords] = QStringLiteral("old");
    def.commands = {{QStringLiteral("old"), QString()}};
    // A failed load leaves the object as it was, which the second load below relies on for its
    // starting values.
    EXPECT_FALSE(def.LoadFromFile(folder() + QStringLiteral("/missing.qvl2")));
    EXPECT_EQ(def.name, QStringLiteral("untouched"));
    EXPECT_EQ(def.commands.size(), 1);

    // The first command splits at its LFs into "A", "1&newl;2" and "extra". B has no LF at all,
    // and C has one with nothing after it; both end up with no command lines.
    const QString path = writeFile(QStringLiteral("d.qvl2"),
                                   "Case=7\r\nBreak=1\r\nStyle=5\r\nCommand=A\n1&newl;2\nextra\r\n"
                                   "Command=B\r\nCommand=C\n\r\nOperators=+ -\r\n");
    ASSERT_TRUE(def.LoadFromFile(path));
    EXPECT_EQ(def.name, QStringLiteral("untouched")); // a key the file lacks leaves its box
    EXPECT_EQ(def.caseValue, 0);                      // a check box refuses 7
    EXPECT_EQ(def.breakValue, 1);
    EXPECT_EQ(def.style, 0);                          // no sixth style entry
    // Property lists behave unlike the name: one that the file lacks is emptied, so "old" does not
    // survive.
    EXPECT_TRUE(def.properties[PropKeywords].isEmpty());
    EXPECT_EQ(def.properties[PropOperators], QStringLiteral("+ -"));
    // The commands are replaced, not appended to, otherwise the earlier "old" entry would make
    // four.
    ASSERT_EQ(def.commands.size(), 3);
    EXPECT_EQ(def.commands[0].lines, QStringLiteral("1\r\n2")); // after a second LF: dropped
    EXPECT_EQ(def.commands[1].menuName, QStringLiteral("B"));
    EXPECT_EQ(def.commands[1].lines, QString());
    EXPECT_EQ(def.commands[2].menuName, QStringLiteral("C"));
}

TEST(DefinitionFileReading, HeaderlessFileReadsAsWithHeader)
{
    LanguageDefinitionFile def;
    def.name = QStringLiteral("H");
    def.properties[PropKeywords] = QStringLiteral("a b");
    const QString path = folder() + QStringLiteral("/h.qvl2");
    ASSERT_TRUE(def.SaveToFile(path));
    QByteArray bytes = readFile(path);
    const QString withHeader = path;
    // Cuts off the comment lines, which contain no "Name=", so the two files differ only in the
    // header.
    const QByteArray body = bytes.mid(bytes.indexOf("Name="));
    const QString headerless = writeFile(QStringLiteral("h2.qvl2"), body);
    LanguageRegistration a, b;
    ASSERT_TRUE(ReadLanguageRegistration(withHeader, a));
    ASSERT_TRUE(ReadLanguageRegistration(headerless, b));
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.lists, b.lists);
    EXPECT_FALSE(ReadLanguageRegistration(folder() + QStringLiteral("/none.qvl2"), a));
}

} // namespace

namespace {

// A definition is written in the older code page where every character fits,
// in UTF-8 only where one does not, and reads back the same either way.
TEST(DefinitionFileWriting, CodePageWhereItFitsUtf8WhereNot)
{
    const struct { const char *name; QString author; QByteArray authorBytes; } cases[] = {
        {"latin", QStringLiteral("Jos\u00e9 \u20ac"), QByteArray("Jos\xe9 \x80")},
        {"outside", QStringLiteral("Jos\u00e9 \u03a9"), QByteArray("Jos\xc3\xa9 \xce\xa9")},
    };
    for (const auto &c : cases) {
        LanguageDefinitionFile def;
        def.name = QStringLiteral("Enc");
        def.author = c.author;
        def.properties[PropKeywords] = QStringLiteral("caf\u00e9");
        const QString path = folder() + QStringLiteral("/Enc.qvl2");
        ASSERT_TRUE(def.SaveToFile(path)) << c.name;
        const QByteArray bytes = readFile(path);
        // Only the raw bytes show which encoding was chosen; reading back would succeed with
        // either.
        EXPECT_TRUE(bytes.contains("Author=" + c.authorBytes + "\r\n")) << c.name << " " << bytes.toHex().constData();
        // A fresh object is needed in each round, because a load leaves a name the file lacks as
        // it was and old values could hide a loss.
        LanguageDefinitionFile back;
        ASSERT_TRUE(back.LoadFromFile(path)) << c.name;
        EXPECT_EQ(back.author, c.author) << c.name;
        EXPECT_EQ(back.properties[PropKeywords], QStringLiteral("caf\u00e9")) << c.name;
    }
}

// The shipped definitions' comment-mark lists end in a line feed (the mark is
// the list without its last part); writing a definition again keeps it.
TEST(DefinitionFileWriting, RewrittenShippedDefinitionKeepsItsCommentMarks)
{
    LanguageDefinitionFile def;
    ASSERT_TRUE(def.LoadFromFile(pellor::test::sourceDir() + QStringLiteral("/data/language/HTML.qvl2")));
    // Confirms that the shipped file really yields the closing LF, without which the comparison
    // after saving would prove nothing.
    EXPECT_EQ(def.properties[PropMultiLineComments1], QStringLiteral("<!--\n"));
    // The copy goes to the test directory, so the shipped definition is never overwritten.
    const QString path = folder() + QStringLiteral("/HTML.qvl2");
    ASSERT_TRUE(def.SaveToFile(path));
    // Reads the copy with the registration reader instead of LoadFromFile, so both ways of reading
    // have to agree on the closing LF.
    LanguageRegistration back;
    ASSERT_TRUE(ReadLanguageRegistration(path, back));
    EXPECT_EQ(back.lists[PropMultiLineComments1], QStringLiteral("<!--\n"));
    EXPECT_EQ(back.lists[PropMultiLineComments2], QStringLiteral("-->\n"));
}

} // namespace

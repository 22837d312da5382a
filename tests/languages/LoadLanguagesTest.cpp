// Loading the language folder: order, menu, registry, extension map.
#include "languages/ExtensionMap.h"
#include "core/ProgramFilters.h"
#include "languages/modLang.h"
#include "platform/editor/LanguageRegistry.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellor::languages;
using pellor::platform::LanguageRegistry;

namespace {

// Builds a language folder on disk, loads it with LoadLanguages and compares what the load leaves
// in the menu, registry, extension map and filters. Those live outside the fixture and outlast a
// test, so a load has to replace the results of the one before. The tests count on m_dir starting
// without definition files.
class LoadLanguagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramFilters();
        m_dir = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("language"));
    }
    // Writes the bytes unchanged, so the CRLF ends spelled out in the tests reach the reader as
    // they are. The QFile destructor closes the file on return, which flushes the content before
    // LoadLanguages opens it.
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_dir + QLatin1Char('/') + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // Reads the menu as the last LoadLanguages call left it, in menu order; a separator shows up
    // as "-".
    QStringList captions() const
    {
        QStringList out;
        for (const LanguageMenuItem &item : LanguageMenu())
            out << item.caption;
        return out;
    }
    QString m_dir;
};

TEST_F(LoadLanguagesTest, EmptyOrMissingFolderLeavesBaseState)
{
    // The second pass runs on top of the first, so a missing folder has to end in the same base
    // state as an empty one.
    for (const QString &folder : {m_dir, m_dir + QStringLiteral("/missing")}) {
        LoadLanguages(folder);
        EXPECT_EQ(captions(), (QStringList{QStringLiteral("Normal Text"), QStringLiteral("-")}));
        EXPECT_EQ(lstSub().count(), 0);
        EXPECT_EQ(OpenFilter, OpenFilterBase);
        EXPECT_EQ(FillNewButtonMenu().size(), 2);
        EXPECT_TRUE(LanguageRegistry::instance().names().isEmpty());
    }
}

TEST_F(LoadLanguagesTest, NameOrderBreaksAndFileSelection)
{
    // Written out of order, and in mixed case, so the expected order can only come from sorting
    // file names without regard to case: a, B, c, D, eqvl2. A case-sensitive sort would put B and
    // D before a.
    write(QStringLiteral("c.qvl2"), "Name=Cee\r\nFile Extensions=c\r\n");
    write(QStringLiteral("B.qvl2"), "Name=Bee\r\nBreak=1\r\nFile Extensions=b\r\n");
    write(QStringLiteral("a.qvl2"), "Name=Ay\r\nFile Extensions=a c\r\n");
    write(QStringLiteral("D.QVL2"), "Name=Dee\r\n");
    write(QStringLiteral("eqvl2"), "Name=Ee\r\n");                 // no point needed
    write(QStringLiteral("f.qvl2.bak"), "Name=Backup\r\n");        // a further extension
    write(QStringLiteral(".hidden.qvl2"), "Name=Hidden\r\n");      // hidden files are left out
    write(QStringLiteral("g.qvl2"), "Author=No name\r\n");         // defines nothing
    // A folder whose name matches must not be taken for a definition; it adds no caption below.
    QDir(m_dir).mkdir(QStringLiteral("folder.qvl2"));
    // The spy has to exist before the load, since it records only signals emitted after it is
    // connected.
    QSignalSpy loaded(&LanguageEvents::instance(), &LanguageEvents::languagesLoaded);

    LoadLanguages(m_dir);
    // The two fixed items come first. Break=1 in B.qvl2 puts a separator in front of Bee, not
    // after it, which gives eight captions from five accepted files.
    const QStringList expected = {QStringLiteral("Normal Text"), QStringLiteral("-"), QStringLiteral("Ay"),
                                  QStringLiteral("-"),           QStringLiteral("Bee"), QStringLiteral("Cee"),
                                  QStringLiteral("Dee"),         QStringLiteral("Ee")};
    EXPECT_EQ(captions(), expected);
    // Index 2 is the first item after the fixed two. A language item carries its file name as tag,
    // while the separator at index 3 carries none.
    EXPECT_EQ(LanguageMenu()[2].tag, QStringLiteral("a.qvl2"));
    EXPECT_EQ(LanguageMenu()[3].tag, QString());
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(GetExtLanguage(QStringLiteral("c")), QStringLiteral("Ay")); // a came first
    EXPECT_TRUE(LanguageRegistry::instance().isRegistered(QStringLiteral("cee")));
    EXPECT_FALSE(LanguageRegistry::instance().isRegistered(QStringLiteral("Backup")));
    EXPECT_FALSE(LanguageRegistry::instance().isRegistered(QStringLiteral("Hidden")));

    // The lookup ignores case and covers languages only: the fixed item and the separators are in
    // the menu but do not count.
    EXPECT_TRUE(LanguageExists(QStringLiteral("bEE")));
    EXPECT_FALSE(LanguageExists(QStringLiteral("Normal Text")));
    EXPECT_FALSE(LanguageExists(QStringLiteral("-")));
    EXPECT_EQ(LanguageFileOf(QStringLiteral("cee")), QStringLiteral("c.qvl2"));

    // A reload gives the same menu, without doubled items; a removed file is gone.
    QFile::remove(m_dir + QStringLiteral("/c.qvl2"));
    LoadLanguages(m_dir);
    QStringList less = expected;
    // Only the Cee caption goes, so seven remain and the separator before Bee stays.
    less.removeAll(QStringLiteral("Cee"));
    EXPECT_EQ(captions(), less);
    EXPECT_FALSE(LanguageRegistry::instance().isRegistered(QStringLiteral("Cee")));
    // OpenFilter must be rebuilt from its base on each load; appending to the old text would keep
    // the entry of the removed file.
    EXPECT_FALSE(OpenFilter.contains(QStringLiteral("Cee Source Files")));
}

TEST_F(LoadLanguagesTest, SameNameTwiceLaterFileColours)
{
    // With one name in two files the results differ by table: both menu items stay, the registry
    // holds the later file's keywords, and the name leads back to the first file. Extension d2
    // stands only in two.qvl2 and still maps to Dup.
    write(QStringLiteral("one.qvl2"), "Name=Dup\r\nKeywords=first\r\nFile Extensions=d1\r\n");
    write(QStringLiteral("two.qvl2"), "Name=Dup\r\nKeywords=second\r\nFile Extensions=d1 d2\r\n");
    LoadLanguages(m_dir);
    EXPECT_EQ(captions().count(QStringLiteral("Dup")), 2);
    EXPECT_EQ(LanguageRegistry::instance().language(QStringLiteral("dup"))->lists[pellor::platform::ListKeywords],
              QStringLiteral("second"));
    EXPECT_EQ(LanguageFileOf(QStringLiteral("Dup")), QStringLiteral("one.qvl2"));
    EXPECT_EQ(GetExtLanguage(QStringLiteral("d2")), QStringLiteral("Dup"));
}

TEST_F(LoadLanguagesTest, PropertiesReachTheirListsAndFirstBreakShowsTwoSeparators)
{
    // The fixed items already end in a separator, so Break=1 on the first language gives two in a
    // row. In the C++ literal the escape value is a single backslash followed by CRLF.
    write(QStringLiteral("p.qvl2"),
          "Name=P\r\nBreak=1\r\nCase=1\r\nStyle=1\r\nKeywords=a b\r\nEscape Character=\\\r\n"
          "Multi Line Comments 1=<!--\r\nMulti Line Comments 2=-->\r\nTag Element Names=p div\r\n"
          "Termination Character=;\r\n");
    LoadLanguages(m_dir);
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Normal Text"), QStringLiteral("-"), QStringLiteral("-"),
                                       QStringLiteral("P")}));
    auto lang = LanguageRegistry::instance().language(QStringLiteral("P"));
    // Stops here if P is not registered, because the checks below dereference lang.
    ASSERT_TRUE(lang);
    using namespace pellor::platform;
    EXPECT_TRUE(lang->caseSensitive);
    EXPECT_EQ(lang->style, 1);
    // Words separated by blanks in the file are stored one per line, so "a b" becomes "a\nb"; the
    // tag names below follow the same rule.
    EXPECT_EQ(lang->lists[ListKeywords], QStringLiteral("a\nb"));
    EXPECT_EQ(lang->lists[ListEscape], QStringLiteral("\\"));
    EXPECT_EQ(lang->lists[ListMultiLineCommentStarts], QStringLiteral("<!--"));
    EXPECT_EQ(lang->lists[ListMultiLineCommentEnds], QStringLiteral("-->"));
    EXPECT_EQ(lang->lists[ListTagElements], QStringLiteral("p\ndiv"));
    EXPECT_EQ(lang->lists[ListLineTerminator], QStringLiteral(";"));
    EXPECT_EQ(LanguageProperties[0].name, QStringLiteral("Keywords"));
    EXPECT_EQ(LanguageProperties[12].description, QStringLiteral("Enter The Line Termination Character"));
    // An entry with an empty name follows index 12, the last named one checked here.
    EXPECT_TRUE(LanguageProperties[13].name.isEmpty());
}

} // namespace

namespace {

// Loads the definitions from the source tree instead of a fixture folder. It does not use the
// fixture, so it has to reset the filters itself.
TEST(ShippedLanguages, EveryDefinitionLoadsWithWorkingRunCommands)
{
    ResetProgramFilters();
    const QString folder = pellor::test::sourceDir() + QStringLiteral("/data/language");
    LoadLanguages(folder);
    const QStringList names = LanguageRegistry::instance().names();
    // A lower bound, so further definitions can be added without touching the test; the table
    // below names 16 different languages.
    EXPECT_GE(names.size(), 16);
    const struct { const char *ext; const char *language; } map[] = {
        {"c", "C"}, {"h", "C"}, {"cpp", "C++"}, {"htm", "HTML"}, {"html", "HTML"}, {"css", "CSS"},
        {"java", "Java"}, {"pl", "Perl"}, {"cgi", "Perl"}, {"xml", "XML"}, {"pas", "Pascal"},
        {"vb", "Visual Basic"}, {"vbs", "Visual Basic"}, {"asp", "ASP"}, {"jsp", "JSP"},
        {"js", "JavaScript"}, {"php", "PHP"}, {"sql", "SQL"}, {"py", "Python"}, {"sh", "Shell Script"}};
    for (const auto &m : map)
        EXPECT_EQ(GetExtLanguage(QString::fromLatin1(m.ext)), QString::fromLatin1(m.language)) << m.ext;

    // Run commands name their tools and leave the file-name macros bare: the
    // console quotes each value for the shell, and quotes written around a
    // macro would undo that.
    const struct { const char *file; const char *tool; } runs[] = {
        {"C.qvl2", "gcc "}, {"Cpp.qvl2", "g++ "}, {"Java.qvl2", "javac "}, {"Java.qvl2", "java $fname"},
        {"Perl.qvl2", "perl "}, {"PHP.qvl2", "php "}, {"Python.qvl2", "python3 "}, {"Shell.qvl2", "sh "}};
    for (const auto &r : runs) {
        // A new list for each row, so a tool found in one file cannot satisfy the check for the
        // next.
        QList<LanguageCommand> commands;
        ASSERT_TRUE(ReadLanguageCommands(folder + QLatin1Char('/') + QString::fromLatin1(r.file), commands));
        QString all;
        // The line feed keeps the end of one command from running into the start of the next and
        // forming a false match.
        for (const LanguageCommand &c : commands)
            all += c.lines + QLatin1Char('\n');
        // The blank after a tool name matters: "java $fname" cannot be met by the "javac " line,
        // so compiling and running are checked apart.
        EXPECT_TRUE(all.contains(QString::fromLatin1(r.tool))) << r.file << " " << r.tool;
        EXPECT_FALSE(all.contains(QStringLiteral("'$f"))) << "a macro in quotes in " << r.file;
    }
}

} // namespace

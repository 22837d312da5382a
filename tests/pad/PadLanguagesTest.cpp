// The pad's language loading: which files, in which order, and its own
// extension rules.
#include "pad/PadLanguages.h"
#include "platform/editor/LanguageRegistry.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace pellor::pad;
using pellor::platform::LanguageRegistry;

namespace {

// Definition files are written with CR LF line ends, as the format reads them.
void writeDefinition(const QString &folder, const QString &file, const QStringList &lines)
{
    QFile f(QDir(folder).filePath(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

QStringList extensionsOf(const PadLanguages &languages)
{
    QStringList out;
    for (const auto &row : languages.extensions)
        out << row.extension + QLatin1Char('=') + row.language;
    return out;
}

} // namespace

TEST(PadLanguages, FilesInAnyLetterCaseLoadInNameOrder)
{
    const QString folder = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("language"));
    writeDefinition(folder, QStringLiteral("b.qvl2"), {QStringLiteral("Name=Beta"), QStringLiteral("Break=1")});
    writeDefinition(folder, QStringLiteral("A.QVL2"), {QStringLiteral("// note"), QStringLiteral("NAME = Alpha"),
                                                       QStringLiteral("KEYWORDS = a b"), QStringLiteral("Break=yes")});
    writeDefinition(folder, QStringLiteral("c.qvl"), {QStringLiteral("Name=Gamma")});
    writeDefinition(folder, QStringLiteral("d.qvl2"), {QStringLiteral("Keywords=x")}); // no name: nothing
    writeDefinition(folder, QStringLiteral("e.qvl2"), {QStringLiteral("Name=ALPHA")}); // same name: no second item

    PadLanguages languages;
    languages.LoadLanguages(folder);
    EXPECT_EQ(languages.menu, (QStringList{QString(), QStringLiteral("Alpha"), QStringLiteral("-"), QStringLiteral("Beta")}));
    EXPECT_TRUE(LanguageRegistry::instance().isRegistered(QStringLiteral("Beta")));
    EXPECT_FALSE(LanguageRegistry::instance().isRegistered(QStringLiteral("Gamma")));
    EXPECT_EQ(LanguageRegistry::instance().names().size(), 2);
    // The later file named ALPHA replaced the registration; its lists are its own.
    EXPECT_TRUE(LanguageRegistry::instance().language(QStringLiteral("alpha"))->lists[0].isEmpty());
}

TEST(PadLanguages, ExtensionRules)
{
    struct Language
    {
        QString name;
        QString extensions; // as the definition file writes them
    };
    struct Case
    {
        const char *what;
        QList<Language> languages;
        QStringList rows;
        QString openFilterTail;
        QString allFilesTail;
    };
    const Case cases[] = {
        {"a bar inside an extension is removed", {{QStringLiteral("Ab"), QStringLiteral("a|b c")}},
         {QStringLiteral("ab=Ab"), QStringLiteral("c=Ab")}, QStringLiteral("|Ab Source Files|*.ab;*.c"),
         QStringLiteral(";*.ab;*.c")},
        {"two blanks give an empty extension", {{QStringLiteral("HTML"), QStringLiteral("htm  html")}},
         {QStringLiteral("htm=HTML"), QStringLiteral("=HTML"), QStringLiteral("html=HTML")},
         QStringLiteral("|HTML Source Files|*.htm;*.;*.html"), QStringLiteral(";*.htm;*.;*.html")},
        {"an earlier language keeps its extension",
         {{QStringLiteral("C"), QStringLiteral("c h")}, {QStringLiteral("Cpp"), QStringLiteral("cpp h")}},
         {QStringLiteral("c=C"), QStringLiteral("h=C"), QStringLiteral("cpp=Cpp")},
         QStringLiteral("|C Source Files|*.c;*.h|Cpp Source Files|*.cpp;"), QStringLiteral(";*.c;*.h;*.cpp")},
        {"other letters make another row",
         {{QStringLiteral("Up"), QStringLiteral("HTM")}, {QStringLiteral("Low"), QStringLiteral("htm")}},
         {QStringLiteral("HTM=Up"), QStringLiteral("htm=Low")},
         QStringLiteral("|Up Source Files|*.HTM|Low Source Files|*.htm"), QStringLiteral(";*.HTM;*.htm")},
        {"no extensions add no entry", {{QStringLiteral("Plain"), QString()}}, {}, QString(), QString()},
    };
    for (const Case &c : cases) {
        PadLanguages languages;
        for (const Language &l : c.languages)
            languages.AddLanguageFileTypes(QString(l.extensions).replace(QLatin1Char(' '), QLatin1Char('\n')), l.name);
        EXPECT_EQ(extensionsOf(languages), c.rows) << c.what;
        EXPECT_EQ(languages.openFilter, BaseOpenFilter() + c.openFilterTail) << c.what;
        EXPECT_EQ(languages.allFilesFilter, BaseAllFilesFilter() + c.allFilesTail) << c.what;
    }

    PadLanguages languages;
    languages.AddLanguageFileTypes(QStringLiteral("HTM"), QStringLiteral("Up"));
    languages.AddLanguageFileTypes(QStringLiteral("htm"), QStringLiteral("Low"));
    EXPECT_EQ(languages.GetFileLang(QStringLiteral("Htm")), QStringLiteral("Up"));
    EXPECT_EQ(languages.GetFileLang(QStringLiteral("xyz")), QString());
}

TEST(PadLanguages, NoFolderLoadsNothing)
{
    PadLanguages languages;
    languages.LoadLanguages(QStringLiteral("/nonexistent/language"));
    EXPECT_EQ(languages.menu, QStringList{QString()});
    EXPECT_TRUE(LanguageRegistry::instance().names().isEmpty());
    EXPECT_EQ(languages.openFilter, BaseOpenFilter());
}

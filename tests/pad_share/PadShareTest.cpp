// The pad's share of the main program's code, on its own: settings, text
// helpers, the language definition format and registry, and the editor
// control. This program links that share and no main-program folder, and
// opens files in the colours their shipped definitions give.

#include "platform/editor/CodeEditor.h"
#include "platform/editor/CodeLexer.h"
#include "platform/editor/LanguageRegistry.h"
#include "platform/langdef/LanguageDefinitionFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/text/modUtils.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace pellor::platform;

namespace {

// Registers a shipped definition as the pad does; its name, or "" when unread.
QString registerShipped(const QString &fileName, QString *extensions)
{
    pellor::languages::LanguageRegistration read;
    if (!pellor::languages::ReadLanguageRegistration(QStringLiteral(PELLOR_SOURCE_DIR "/data/language/") + fileName, read))
        return QString();
    LanguageRegistry::instance().registerLanguage(
        read.name, pellor::languages::MakeCodeLanguage(read.caseSensitive, read.style, read.lists));
    *extensions = read.extensions;
    return read.name;
}

} // namespace

TEST(PadShare, AFileOpensInTheColoursOfItsLanguage)
{
    struct Case
    {
        const char *definition, *file, *text, *keyword, *plain;
    };
    const Case cases[] = {
        {"Cpp.qvl2", "main.cpp", "int main()\n{\n    return 0;\n}\n", "return", "main"},
        {"Java.qvl2", "App.java", "public class App\n{\n}\n", "class", "App"},
    };
    const QString folder = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("share"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        QString extensions;
        const QString language = registerShipped(QString::fromLatin1(c.definition), &extensions);
        ASSERT_FALSE(language.isEmpty());
        // The definition claims the file by its extension.
        const QString extension = pellor::GetLastPart(QString::fromLatin1(c.file), QStringLiteral("."));
        EXPECT_TRUE(extensions.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(extension, Qt::CaseInsensitive))
            << extensions.toStdString();

        const QString path = QDir(folder).filePath(QString::fromLatin1(c.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();

        CodeEditor editor;
        editor.resize(400, 300);
        editor.show();
        ASSERT_TRUE(editor.OpenFile(path));
        ASSERT_TRUE(editor.SetLanguage(language));
        QApplication::processEvents();
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(editor.styleAt(int(text.indexOf(QLatin1String(c.keyword)))), StyleKeyword);
        EXPECT_EQ(editor.styleAt(int(text.indexOf(QLatin1String(c.plain)))), StyleText);
    }
}

TEST(PadShare, SettingsComeBackFromThePadsOwnStore)
{
    RegistryStore::programStore(QStringLiteral("zindle")).setValue(QStringLiteral("Recent"), QStringLiteral("File1"),
                                                                    RegValue::text(QStringLiteral("/tmp/main.cpp")));
    RegistryStore::resetForTests(); // read back from the file, not the cache
    const auto value = RegistryStore::programStore(QStringLiteral("zindle")).value(QStringLiteral("Recent"), QStringLiteral("File1"));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(QString::fromUtf8(value->data), QStringLiteral("/tmp/main.cpp"));
    EXPECT_FALSE(RegistryStore::programStore(QStringLiteral("Pellor")).value(QStringLiteral("Recent"), QStringLiteral("File1")));
}

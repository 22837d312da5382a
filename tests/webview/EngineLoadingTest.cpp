// Where the web engine component is loaded from: the running program's own
// components folder alone, and only a library that no other user can change.

#include "platform/components/ComponentFactory.h"
#include "platform/paths/AppPaths.h"
#include "platform/webview/DesignEdit.h"
#include "platform/webview/WebView.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace pellor::platform;

namespace {

class EngineLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine this build made, beside the programs in the build tree.
        built = QFileInfo(pellor::test::binDir() + "/components/pellor_webengine.so").canonicalFilePath();
        ASSERT_FALSE(built.isEmpty()) << "the web-engine component was not built";
        program = pellor::test::TestEnvironment::instance()->makeDir("program");
        AppPaths::setProgramFolder(program);
    }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    QString built, program;
};

} // namespace

TEST_F(EngineLoadingTest, OnlyTheProgramsOwnCheckedComponentsFolderIsUsed)
{
    // No engine in the program's folder: none at all, though the build tree has one.
    EXPECT_FALSE(webEngineAvailable());
    EXPECT_EQ(createDesignEdit(nullptr), nullptr);

    // An engine in a folder any user may write is refused.
    const QString components = program + "/components";
    ASSERT_TRUE(QDir().mkpath(components));
    ASSERT_TRUE(QFile::link(built, components + "/pellor_webengine.so"));
    QFile::setPermissions(components, QFile::permissions(components) | QFile::WriteOther | QFile::WriteGroup);
    QString why;
    EXPECT_EQ(ComponentFactory::resolve(kWebEngineLibrary, webViewFactorySymbol, &why), nullptr);
    EXPECT_TRUE(why.contains("may be written by any user")) << why.toStdString();
    EXPECT_FALSE(webEngineAvailable());

    // The same folder made the user's own: the engine is found and loaded.
    QFile::setPermissions(components, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    EXPECT_TRUE(webEngineAvailable());
    EXPECT_NE(ComponentFactory::resolve(kWebEngineLibrary, designEditFactorySymbol), nullptr);
    EXPECT_EQ(ComponentFactory::resolve(kWebEngineLibrary, "noSuchFunction", &why), nullptr);
    EXPECT_TRUE(why.contains("noSuchFunction")) << why.toStdString();
}

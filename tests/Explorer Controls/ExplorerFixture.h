#pragma once
// Explorer control tests: plain pictures, scripted prompts and a folder of
// files to show.

#include "Explorer Controls/modapi.h"
#include "platform/prompt/Prompt.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace pellor::test {

class ExplorerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto provider = std::make_unique<explorer::PlainIconProvider>();
        icons = provider.get();
        explorer::IconProvider::install(std::move(provider));
        prompts = &platform::ScriptedPrompts::installNew();
        dir = TestEnvironment::instance()->makeDir(QStringLiteral("files"));
    }
    void TearDown() override
    {
        explorer::IconProvider::install(nullptr);
        platform::PromptService::install(nullptr);
    }
    // Creates a file (and its folders) below dir; returns its full path.
    QString make(const QString &relative, const QByteArray &bytes = "x")
    {
        const QString path = dir + u'/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString makeDir(const QString &relative)
    {
        QDir().mkpath(dir + u'/' + relative);
        return dir + u'/' + relative + u'/';
    }

    QString dir;
    explorer::PlainIconProvider *icons = nullptr;
    platform::ScriptedPrompts *prompts = nullptr;
};

} // namespace pellor::test

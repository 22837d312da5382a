#pragma once
// A loaded frame with the document commands registered, two languages
// ("html" with HTML comment marks, "cpp" with "//"), scripted prompts and a
// folder for the test's own files.

#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "languages/ExtensionMap.h"
#include "mainwindow/frmMain.h"
#include "platform/editor/CodeEditor.h"
#include "platform/editor/LanguageRegistry.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace pellor::test {

inline void registerTestLanguages()
{
    using namespace pellor::platform;
    CodeLanguage html;
    html.style = 1;
    html.lists[ListMultiLineCommentStarts] = QStringLiteral("<!--\n");
    html.lists[ListMultiLineCommentEnds] = QStringLiteral("-->\n");
    LanguageRegistry::instance().registerLanguage(QStringLiteral("html"), html);
    CodeLanguage cpp;
    cpp.lists[ListSingleLineComments] = QStringLiteral("//");
    LanguageRegistry::instance().registerLanguage(QStringLiteral("cpp"), cpp);
    auto &map = pellor::languages::lstSub();
    map.add(QStringLiteral("html"), QStringLiteral("HTML"));
    map.add(QStringLiteral("htm"), QStringLiteral("HTML"));
    map.add(QStringLiteral("cpp"), QStringLiteral("cpp"));
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Types text into a document's editor as a user would (raises Change).
inline void typeInto(frmDoc *doc, const QString &text)
{
    doc->rt->SetSelText(text);
    QCoreApplication::processEvents();
}

class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prompts = &pellor::platform::ScriptedPrompts::installNew();
        frame = std::make_unique<frmMain>();
        frame->Form_Load(); // loads the (empty) language folder: the test languages come after
        registerTestLanguages();
        RegisterDocumentCommands(*frame);
        frame->show();
        frame->activateWindow();
        DocumentSlots::FreeAll();
        DocumentSlots::SlotHighWater = 0;
        dir = TestEnvironment::instance()->makeDir(QString::fromLatin1(
            ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override
    {
        ClosingAllWindows = true; // no questions while the frame goes
        frame.reset();
        ClosingAllWindows = false;
    }

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir + u'/' + name;
        writeBytes(path, bytes);
        return path;
    }
    frmDoc *open(const QString &path)
    {
        if (!OpenDocumentFile(path))
            return nullptr;
        QCoreApplication::processEvents();
        return ActiveDocument();
    }
    int tabCount() const { return frame->tbFiles->count(); }
    QString tabText(frmDoc *doc) const
    {
        for (int i = 0; i < frame->tbFiles->count(); ++i)
            if (frame->tbFiles->tabData(i).toString() == QStringLiteral("key") + doc->Tag())
                return frame->tbFiles->tabText(i);
        return QStringLiteral("<no tab>");
    }

    pellor::platform::ScriptedPrompts *prompts = nullptr;
    std::unique_ptr<frmMain> frame;
    QString dir;
};

} // namespace pellor::test

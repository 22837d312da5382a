#pragma once
// A loaded frame with the document commands, scripted prompts, and helpers to
// read the message boxes a run showed.

#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "mainwindow/frmMain.h"
#include "platform/prompt/Prompt.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace pellor::test {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class AutomationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prompts = &pellor::platform::ScriptedPrompts::installNew();
        frame = std::make_unique<frmMain>();
        frame->Form_Load();
        RegisterDocumentCommands(*frame);
        frame->show();
        DocumentSlots::FreeAll();
        dir = TestEnvironment::instance()->makeDir(
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override
    {
        ClosingAllWindows = true; // no save questions while the frame goes
        frame.reset();
        ClosingAllWindows = false;
    }

    // The texts of every message box shown so far.
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const auto &asked : prompts->askedOf(QStringLiteral("messageBox")))
            texts << asked.text;
        return texts;
    }

    frmDoc *openDocument(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir + u'/' + name;
        writeFile(path, bytes);
        if (!OpenDocumentFile(path))
            return nullptr;
        QCoreApplication::processEvents();
        return ActiveDocument();
    }

    pellor::platform::ScriptedPrompts *prompts = nullptr;
    std::unique_ptr<frmMain> frame;
    QString dir;
};

} // namespace pellor::test

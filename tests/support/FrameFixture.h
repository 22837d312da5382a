#pragma once
// A loaded frame for tests of the whole program: scripted prompts, the frame
// after its load (document commands registered), shown and active, every
// document slot free, and a folder of the test's own for its files.
// Header-only: only the test programs that link the whole program include it.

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

namespace pellor::test {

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

class FrameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prompts = &pellor::platform::ScriptedPrompts::installNew();
        frame = std::make_unique<frmMain>();
        frame->Form_Load();
        afterLoad();
        frame->show();
        frame->activateWindow();
        DocumentSlots::FreeAll();
        DocumentSlots::SlotHighWater = 0;
        dir = TestEnvironment::instance()->makeDir(
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override
    {
        ClosingAllWindows = true; // no questions while the frame goes
        frame.reset();
        ClosingAllWindows = false;
    }
    // Runs after the frame's load, before it is shown.
    virtual void afterLoad() {}

    // A file of the test's folder holding these bytes.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir + u'/' + name;
        writeBytes(path, bytes);
        return path;
    }
    // The document opened from a file; null when it did not open.
    frmDoc *open(const QString &path)
    {
        if (!OpenDocumentFile(path))
            return nullptr;
        QCoreApplication::processEvents();
        return ActiveDocument();
    }
    frmDoc *openDoc(const QString &name, const QByteArray &bytes) { return open(file(name, bytes)); }

    pellor::platform::ScriptedPrompts *prompts = nullptr;
    std::unique_ptr<frmMain> frame;
    QString dir;
};

} // namespace pellor::test

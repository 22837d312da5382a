#pragma once
// A loaded frame with every command body registered (the documents' and the
// frame's own), scripted prompts, and helpers to drive modal windows and
// make documents.

#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "mainwindow/frmMain.h"
#include "platform/editor/CodeEditor.h"
#include "platform/prompt/Prompt.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pellor::test {

inline bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Runs `act` on the first modal window of type T as soon as it shows. The
// poll gives up after a few seconds so a test that never shows it fails
// instead of hanging.
template <typename T>
void whenModalShows(std::function<void(T *)> act)
{
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll, tries] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (window && window->isVisible())
            act(window);
        else if (++*tries < 500)
            QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

class CommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prompts = &pellor::platform::ScriptedPrompts::installNew();
        frame = std::make_unique<frmMain>();
        frame->Form_Load();
        RegisterDocumentCommands(*frame);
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

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir + u'/' + name;
        writeFileBytes(path, bytes);
        return path;
    }
    // A document opened from a file holding these bytes.
    frmDoc *openDoc(const QString &name, const QByteArray &bytes)
    {
        if (!OpenDocumentFile(file(name, bytes)))
            return nullptr;
        QCoreApplication::processEvents();
        return ActiveDocument();
    }
    // An untitled document holding the text, marked changed as typing would.
    frmDoc *newDoc(const QString &text = QString())
    {
        frmDoc *doc = CreateNewDocument(QStringLiteral("Txt"));
        if (doc && !text.isEmpty()) {
            doc->rt->SetSelText(text);
            QCoreApplication::processEvents();
        }
        return doc;
    }
    QString exec(const QString &command) { return frame->ExecM(command); }
    int openDocuments() const { return int(AllDocuments().size()); }

    pellor::platform::ScriptedPrompts *prompts = nullptr;
    std::unique_ptr<frmMain> frame;
    QString dir;
};

} // namespace pellor::test

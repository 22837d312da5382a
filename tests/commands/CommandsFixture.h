#pragma once
// A loaded frame with every command body registered (the documents' and the
// frame's own), scripted prompts, and helpers to drive modal windows and
// make documents.

#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "mainwindow/frmMain.h"
#include "platform/editor/CodeEditor.h"
#include "platform/prompt/Prompt.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/ModalWait.h"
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

inline bool writeFileBytes(const QString &path, const QByteArray &bytes) { return writeBytes(path, bytes); }
inline QByteArray fileBytes(const QString &path) { return readBytes(path); }

class CommandsTest : public FrameFixture
{
protected:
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

};

} // namespace pellor::test

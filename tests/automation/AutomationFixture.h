#pragma once
// A loaded frame with the document commands, scripted prompts, and helpers to
// read the message boxes a run showed.

#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "mainwindow/frmMain.h"
#include "platform/prompt/Prompt.h"
#include "tests/support/FrameFixture.h"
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

inline bool writeFile(const QString &path, const QByteArray &bytes) { return writeBytes(path, bytes); }

class AutomationTest : public FrameFixture
{
protected:
    // The texts of every message box shown so far.
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const auto &asked : prompts->askedOf(QStringLiteral("messageBox")))
            texts << asked.text;
        return texts;
    }

    frmDoc *openDocument(const QString &name, const QByteArray &bytes) { return openDoc(name, bytes); }
};

} // namespace pellor::test

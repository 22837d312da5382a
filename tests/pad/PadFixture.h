#pragma once
// A pad window shown offscreen with scripted questions and one language
// ("Pascal", extension pas) loaded from a private folder.
#include "pad/frmEditor.h"
#include "platform/editor/CodeEditor.h"
#include "platform/prompt/Prompt.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace pellor::test {

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class PadFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prompts = &platform::ScriptedPrompts::installNew();
        folder = TestEnvironment::instance()->makeDir(QStringLiteral("files"));
        const QString languages = TestEnvironment::instance()->makeDir(QStringLiteral("language"));
        writeFile(languages + QStringLiteral("/pascal.qvl2"),
                  "Name=Pascal\r\nKeywords=begin end\r\nFile Extensions=pas\r\n");
        pad = std::make_unique<pad::frmEditor>();
        pad->LoadLanguages(languages);
        pad->resize(800, 600);
        pad->show();
        QApplication::setActiveWindow(pad.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(pad.get()));
        pad->txtEdit->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == pad->txtEdit; }));
    }
    void TearDown() override
    {
        // Nothing may ask on the way out.
        pad->txtEdit->SetText(QString());
        pad.reset();
    }

    QString path(const QString &name) const { return folder + QLatin1Char('/') + name; }
    void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // Checked language items, by caption.
    QStringList checkedLanguages() const
    {
        QStringList out;
        for (QAction *a : pad->Lang)
            if (a->isChecked() && a->isVisible())
                out << a->text();
        return out;
    }

    platform::ScriptedPrompts *prompts = nullptr;
    QString folder;
    std::unique_ptr<pad::frmEditor> pad;
};

} // namespace pellor::test

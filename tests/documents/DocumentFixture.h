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
#include "tests/support/FrameFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A side file this program keeps hidden beside a file (".name.auto").
inline QString hiddenBeside(const QString &file, const char *suffix)
{
    const QFileInfo info(file);
    return info.path() + QStringLiteral("/.") + info.fileName() + QLatin1String(suffix);
}

// Types text into a document's editor as a user would (raises Change).
inline void typeInto(frmDoc *doc, const QString &text)
{
    doc->rt->SetSelText(text);
    QCoreApplication::processEvents();
}

// Keys as the user presses them, to whatever has the keyboard.
inline void press(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
// The user clicks into a document's text and goes to its start.
inline void clickInto(frmDoc *doc)
{
    QTest::mouseClick(doc->rt->viewport(), Qt::LeftButton);
    press(Qt::Key_Home, Qt::ControlModifier);
}

class DocumentTest : public FrameFixture
{
protected:
    void afterLoad() override { registerTestLanguages(); } // the language folder is empty
    int tabCount() const { return frame->tbFiles->count(); }
    QString tabText(frmDoc *doc) const
    {
        for (int i = 0; i < frame->tbFiles->count(); ++i)
            if (frame->tbFiles->tabData(i).toString() == QStringLiteral("key") + doc->Tag())
                return frame->tbFiles->tabText(i);
        return QStringLiteral("<no tab>");
    }

};

} // namespace pellor::test

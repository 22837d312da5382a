#pragma once
// A script control with a recording UI handler, for the script tests.

#include "platform/script/ScriptControl.h"

#include <QSignalSpy>
#include <QStringList>

namespace pellor::test {

struct ScriptHarness
{
    platform::ScriptControl sc;
    QStringList shown;                 // MsgBox texts, in order
    QList<int> styles;
    QStringList titles;
    QList<std::optional<QString>> answers; // InputBox answers to give, in order
    QStringList prompts;
    int reply = 1;                     // what MsgBox returns
    QSignalSpy errors{&sc, &platform::ScriptControl::errorRaised};
    QSignalSpy timeouts{&sc, &platform::ScriptControl::timedOut};

    ScriptHarness()
    {
        platform::ScriptControl::UiHandler ui;
        ui.messageBox = [this](const QString &text, int style, const QString &title) {
            shown << text;
            styles << style;
            titles << title;
            return reply;
        };
        ui.inputBox = [this](const QString &prompt, const QString &, const QString &) -> std::optional<QString> {
            prompts << prompt;
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
        sc.setUiHandler(ui);
    }

    // Adds the code and runs Main when it has one; the MsgBox texts joined by "|".
    QString run(const QString &code)
    {
        if (sc.AddCode(code) && sc.hasProcedure(QStringLiteral("main")))
            sc.Run(QStringLiteral("main"));
        return shown.join(QLatin1Char('|'));
    }
};

} // namespace pellor::test

// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

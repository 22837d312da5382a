#pragma once
// A stand-in for the HTML editing control, for tests of its hosts: command
// statuses and query answers are set by the test, and every command, paste
// and context menu the host hands it is recorded. It shows no page.

#include "platform/webview/DesignEdit.h"

#include <QHash>
#include <QWidget>

namespace pellor::platform {

class ScriptedDesignEdit : public DesignEdit
{
public:
    struct Run
    {
        int command = 0;
        int option = 0;
        QVariant input;
    };

    // What QueryStatus answers (unset commands: not supported) and what the
    // query commands (GetBlockFmt, GetFontName, ...) return.
    QHash<int, int> statuses;
    QHash<int, QVariant> answers;
    bool dirty = false;
    QString selectionType = QStringLiteral("Text");
    // What the host did.
    QList<Run> runs;
    QStringList pasted;
    QStringList menuTexts;
    QList<int> menuStates;
    bool borders = false;
    bool details = false;
    int focusRequests = 0;

    void setStatus(std::initializer_list<int> commands, int status)
    {
        for (int command : commands)
            statuses[command] = status;
    }
    // The commands run, without their options and inputs.
    QList<int> commands() const
    {
        QList<int> list;
        for (const Run &run : runs)
            list << run.command;
        return list;
    }

    QWidget *widget() override { return &m_widget; }
    bool LoadDocument(const QString &) override { return true; }
    QString DocumentHTML() override { return QString(); }
    QString LoadedHTML() const override { return QString(); }
    bool IsDirty() const override { return dirty; }
    int QueryStatus(int command) const override { return statuses.value(command, StatusNotSupported); }
    QVariant ExecCommand(int command, int option, const QVariant &input) override
    {
        runs.append({command, option, input});
        if (answers.contains(command))
            return answers.value(command);
        return statuses.value(command, StatusNotSupported) >= StatusEnabled ? QVariant(true) : QVariant();
    }
    void PasteHTML(const QString &html) override { pasted << html; }
    QString SelectionType() const override { return selectionType; }
    void SetContextMenu(const QStringList &texts, const QList<int> &states) override
    {
        menuTexts = texts;
        menuStates = states;
    }
    void SetShowBorders(bool on) override { borders = on; }
    void SetShowDetails(bool on) override { details = on; }
    void SetFocus() override { ++focusRequests; }
    void setEvents(Events events) override { m_events = std::move(events); }

private:
    QWidget m_widget;
    Events m_events;
};

} // namespace pellor::platform

#pragma once
// The program's command vocabulary and its one dispatcher.
//
// Menus pass their captions, toolbar buttons their keys, panes, plug-ins and
// scripts their command texts; all of them end in CommandDispatcher::ExecM.
// The table is constant data; the bodies are registered by the frame window
// under their body names, so a command whose body is not built yet is simply
// absent and runs nothing.

#include <QString>
#include <QStringView>

#include <functional>
#include <map>
#include <span>

namespace pellor::mainwindow {

// A command of the HTML design control and the execution option it is sent with
// (1 prompt the user, 2 do not prompt).
struct DesignAction
{
    int command = 0;
    int option = 0;
};

struct CommandEntry
{
    const char *name;        // the command key, lower case
    const char *body;        // body name the frame registers; empty: the entry does nothing
    DesignAction design;     // command 0: no design-view action
    bool focusBack;          // give the focus back to the active child window afterwards

    bool hasDesignAction() const { return design.command != 0; }
};

// Body names of the two entries whose action is not a named procedure elsewhere.
inline constexpr const char *kExitBody = "Exit";

// The 66 entries in the order of comparison.
std::span<const CommandEntry> commandTable();

// Caller's text to command key: drop every ".", drop every "&", blanks to "_",
// lower case. Nothing else changes.
QString normaliseCommandText(QStringView text);

// First entry whose name equals the key, or nullptr.
const CommandEntry *findCommand(QStringView key);

// What the dispatcher needs of the frame window. Every member may be empty.
struct DispatchHost
{
    // View mode of the active child window: 1 design view, 0 otherwise (also
    // with no active child or one that has no view mode).
    std::function<int()> viewMode;
    // Copies the active document's design view into its code editor.
    std::function<void()> updateText;
    // Runs a command of the active document's design control; returns the
    // failure's description or an empty text.
    std::function<QString(int command, int option)> designExecCommand;
    // Gives the focus to the active child window; failures are the host's to ignore.
    std::function<void()> focusActiveChild;
};

class CommandDispatcher
{
public:
    // A command body returns the description of the failure that stopped it,
    // or an empty text. Bodies that skip their own failures return "".
    using Body = std::function<QString()>;

    void setHost(DispatchHost host) { m_host = std::move(host); }
    void setBody(const QString &bodyName, Body body);

    // The one entry the program uses: clears the guard, dispatches, sets the
    // guard, and returns the result text. Nested calls are allowed.
    QString ExecM(const QString &MenuText);
    // The dispatch itself; a call while the guard is set only clears it.
    QString ExecCmd(const QString &MenuText);

    bool CommandGuard() const { return m_guard; }
    // The frame's activation handler clears the guard.
    void setCommandGuard(bool on) { m_guard = on; }

private:
    DispatchHost m_host;
    std::map<QString, Body> m_bodies;
    bool m_guard = false;
};

} // namespace pellor::mainwindow

#pragma once
// The script runner: a window that is never shown, carrying the script
// control, the host object and three spare controls (an editor, a design
// control, the common dialogs) that scripts use as tools. DoScript runs one
// VBScript text, entry "main", under a display name, with the editor's
// objects "QV_EDITOR", "QV_DESIGNER", "QV_SCRIPT", "QV_DIALOG" (members also
// global), "QV_APP", "QV_CLIPBOARD" and "QV_FORMS".
//
// One window per run: nothing of a run survives into the next. Every failure
// (no code, no Sub Main, a script error, the time-out) ends the run with its
// one message box; the caller always gets Empty.

#include "automation/IConnect.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace pellor::platform {
class CodeEditor;
class ScriptControl;
} // namespace pellor::platform

namespace pellor::automation {
class ScriptApp;
class ScriptClipboard;
class ScriptDialog;
class ScriptForms;
} // namespace pellor::automation

class frmScript : public QWidget
{
    Q_OBJECT
public:
    explicit frmScript(QWidget *parent = nullptr);
    ~frmScript() override;

    // Runs the script under the name Cap (trimmed in the caller's variable).
    // Always Empty. Call once: each run gets a new window.
    QVariant DoScript(QString &Cap, const QString &Script);
    QVariant DoScript(const QString &Cap, const QString &Script);

    // A new window that runs the script and goes: what every caller does.
    static void Run(const QString &Cap, const QString &Script);

    // Loaded from the start of DoScript until the run ends, fails or times out.
    bool isLoaded() const { return m_loaded; }
    // The host object of the current run; null outside a run.
    IConnect *host() const { return m_host.data(); }

    // Controls.
    pellor::platform::ScriptControl *scMain = nullptr;
    QWidget *Designer = nullptr; // stands where the design control will be; no members yet
    pellor::platform::CodeEditor *Editor = nullptr;
    pellor::automation::ScriptDialog *Dialog = nullptr;

private:
    void Form_Load();
    void Form_Unload();
    void scMain_Error();
    void scMain_Timeout();

    bool m_loaded = false;
    QPointer<IConnect> m_host;
    pellor::automation::ScriptApp *m_app = nullptr;
    pellor::automation::ScriptClipboard *m_clipboard = nullptr;
    pellor::automation::ScriptForms *m_forms = nullptr;
};

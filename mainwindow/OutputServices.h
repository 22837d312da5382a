#pragma once
// The frame's two ways of reporting into the assistant pane: PutStatus appends
// a message to the output box, ExecCommand runs a console line there. Both
// show the pane and bring its "Output" tab forward first.

#include <QString>

#include <functional>
#include <optional>

class frmOutput;

namespace pellor::mainwindow {

// PutStatus's text rules: what is appended to the output box for a message,
// or nothing for a message of blanks only. Line breaks are CR LF.
std::optional<QString> putStatusText(const QString &mStatus, bool IfBreak, bool IfPrompt);

class OutputServices
{
public:
    struct Hooks
    {
        // The one assistant pane, created on first use.
        std::function<frmOutput *()> pane;
        // Whether View > "&Assistant Pane" carries its check mark.
        std::function<bool()> paneItemChecked;
        // The body of the "assistant_pane" command, which shows the pane.
        std::function<void()> assistorPane;
    };

    OutputServices() = default;
    explicit OutputServices(Hooks hooks) : m_hooks(std::move(hooks)) {}
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Appends mStatus to the output box; never fails toward its caller.
    void PutStatus(const QString &mStatus, bool IfBreak = false, bool IfPrompt = false);
    // Runs one console command line in the pane, as if typed into its command box.
    void ExecCommand(const QString &mCommand);

private:
    // Shows the pane when its menu item has no check mark and selects "Output".
    frmOutput *bringOutputForward();

    Hooks m_hooks;
};

} // namespace pellor::mainwindow

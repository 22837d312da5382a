#include "mainwindow/OutputServices.h"

#include "panes/frmOutput.h"

namespace pellor::mainwindow {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

std::optional<QString> putStatusText(const QString &mStatus, bool IfBreak, bool IfPrompt)
{
    // Only blanks make a message empty; one of line breaks alone is written.
    bool blank = true;
    for (QChar c : mStatus) {
        if (c != u' ') {
            blank = false;
            break;
        }
    }
    if (blank)
        return std::nullopt;

    // One left-to-right pass without overlaps: two breaks in a row become one,
    // three become two, four become two.
    QString text = mStatus;
    text.replace(QStringLiteral("\r\n\r\n"), kCrLf);

    if (IfPrompt) {
        // Every LF gains a CR, also one that already follows a CR.
        text.replace(QLatin1Char('\n'), kCrLf);
        text.prepend(QStringLiteral("-> "));
    }
    return IfBreak ? kCrLf + text + kCrLf : text + kCrLf;
}

frmOutput *OutputServices::bringOutputForward()
{
    frmOutput *pane = m_hooks.pane ? m_hooks.pane() : nullptr;
    if (!(m_hooks.paneItemChecked && m_hooks.paneItemChecked()) && m_hooks.assistorPane)
        m_hooks.assistorPane();
    if (pane)
        pane->selectTab(frmOutput::TabOutput);
    return pane;
}

void OutputServices::PutStatus(const QString &mStatus, bool IfBreak, bool IfPrompt)
{
    const std::optional<QString> text = putStatusText(mStatus, IfBreak, IfPrompt);
    if (!text)
        return;
    // The box keeps a line limit and drops its oldest lines, so appending
    // never fails for want of room and the new message is always kept.
    if (frmOutput *pane = bringOutputForward())
        pane->appendOutput(*text);
}

void OutputServices::ExecCommand(const QString &mCommand)
{
    if (frmOutput *pane = bringOutputForward())
        pane->ExecuteCommand(mCommand);
}

} // namespace pellor::mainwindow

// Requests from other processes: files to open ("op:") and output lines
// ("st:", "sn:") for the assistant pane.

#include "mainwindow/frmMain.h"

#include "core/modMain.h"
#include "documents/DocumentSlots.h"
#include "mainwindow/DdeRequests.h"
#include "platform/console/ConsoleRunner.h"
#include "platform/dde/Dde.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcDde, "pellor.dde")

bool frmMain::StartDdeServer()
{
    m_dde = std::make_unique<pellor::platform::DdeServer>(pellor::ProgramTitle, QStringLiteral("Wnd"));
    m_dde->setExecuteHandler([this](const QString &command) { DdeExecute(command); });
    const bool listening = m_dde->listen();
    if (!listening)
        qCWarning(lcDde) << "cannot serve hand-over requests";
    return listening;
}

void frmMain::DdeExecute(const QString &message)
{
    // A console hook sends its output lines in batches, one request a line.
    const QStringList requests = pellor::platform::SplitOutputRequests(message);
    for (const QString &command : requests)
        DdeExecuteOne(command);
}

void frmMain::DdeExecuteOne(const QString &command)
{
    const pellor::DdeRequest request = pellor::ParseDdeRequest(command);
    switch (request.kind) {
    case pellor::DdeRequest::Open:
        if (!StartupDone) {
            qCInfo(lcDde).noquote() << "op: queued" << request.argument;
            PendingOpenFiles.append(request.argument);
        } else if (QApplication::activeModalWidget()) {
            // A modal window owns the user's attention: open the file when it closes.
            qCInfo(lcDde).noquote() << "op: held" << request.argument;
            if (m_heldOpenFiles.size() >= MaxHeldOpenFiles) {
                qCInfo(lcDde).noquote() << "op: dropped" << m_heldOpenFiles.constFirst();
                m_heldOpenFiles.removeFirst();
                ++m_droppedHeldFiles;
            }
            m_heldOpenFiles.append(request.argument);
            m_heldFilesTimer.start();
        } else {
            // Acknowledge first, open on the next turn: a question the open
            // asks (a missing file, a binary file) must not keep the other
            // process waiting for its answer.
            qCInfo(lcDde).noquote() << "op: open" << request.argument;
            QTimer::singleShot(0, this, [file = request.argument] { OpenDocumentFile(file); });
        }
        break;
    case pellor::DdeRequest::Status:
        PutStatus(request.argument, false, true);
        break;
    case pellor::DdeRequest::StatusPlain:
        PutStatus(request.argument, false, false);
        break;
    case pellor::DdeRequest::Ignored:
        break;
    }
}

void frmMain::openHeldFilesWhenFree()
{
    if (QApplication::activeModalWidget())
        return;
    m_heldFilesTimer.stop();
    const QStringList files = std::exchange(m_heldOpenFiles, {});
    if (const int dropped = std::exchange(m_droppedHeldFiles, 0))
        PutStatus(QStringLiteral("%1 requests to open files came while a dialog was open; the oldest %2 were "
                                 "dropped and only the newest %3 are opened.")
                      .arg(dropped + files.size())
                      .arg(dropped)
                      .arg(files.size()));
    for (const QString &file : files) {
        qCInfo(lcDde).noquote() << "op: open" << file;
        OpenDocumentFile(file);
    }
}

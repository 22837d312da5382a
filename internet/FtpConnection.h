#pragma once
// The program's FTP connection: opening it for an account, closing it, the
// current remote folder, a file's size, the report of failures to the user,
// and the quoted names of the FTP browser's file box. The connection itself
// is the shared session of platform/ftp; a caller that must not disturb it
// (the upload of a document) opens a session of its own the same way.
//
// Failure styles: OpenFtpConnection shows nothing (each caller words its own
// message); FtpGetCurrentDir and FtpFindFile fail quietly; ReportInternetError
// is the one way transfer and command failures reach the user.

#include "platform/ftp/FtpSession.h"

#include <QString>

#include <functional>
#include <optional>

namespace pellor::internet {

enum class FtpConnectOutcome { Connected, NoAccountFile, AccountIncomplete, OpeningFailed, ConnectingFailed };

struct FtpConnectResult
{
    FtpConnectOutcome outcome = FtpConnectOutcome::NoAccountFile;
    platform::FtpOutcome detail; // what the server or libcurl said, for the two failures
};

// Opens the session for the named account (closing what it had open first).
FtpConnectResult OpenFtpConnection(const QString &account, platform::FtpSession &session = platform::FtpSession::shared());
void CloseFtpConnection();
bool FtpConnected();
// The account the shared connection was opened for; empty when closed.
QString FtpConnectedAccount();

// The size of the current folder's entry of that name; nullopt when it has
// none or the connection is closed.
std::optional<qint64> FtpFindFile(const QString &name);
// The shared connection's current folder; empty when closed.
QString FtpGetCurrentDir();

// Writes a dashed line, a dated heading and the failure (the server's own
// reply where it gave one) to the output box, then tells the user to look there.
void ReportInternetError(const platform::FtpOutcome &failure, const QString &context);
// The third line of that report.
QString InternetErrorDetail(const platform::FtpOutcome &failure, const QString &context);

QString QuoteName(const QString &text);
// The first double-quoted item of text; rest receives what follows its
// closing quote. Empty (rest untouched) when there is no complete pair.
QString NextQuotedItem(const QString &text, QString &rest);

// What the FTP windows need of the frame, set by the frame.
struct InternetServices
{
    // The assistant pane's output box.
    std::function<void(const QString &line, bool ifBreak, bool ifPrompt)> putStatus;
};
InternetServices &internetServices();

} // namespace pellor::internet

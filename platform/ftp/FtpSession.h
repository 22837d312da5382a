#pragma once
// The program's one FTP session over libcurl: one easy handle (so one
// control connection, reused) for the site it was opened for; passive data
// connections; text (ASCII) transfers; names sent as UTF-8.
//
// The session keeps the server's current folder itself: every request first
// changes to it, so a connection libcurl had to make again lands where the
// user was. Each request runs on a worker thread while the calling thread
// keeps its event loop running, so windows stay responsive; a request asked
// for while another runs waits for it. Nothing here shows anything: results
// carry the libcurl code, the server's last reply code and text.
//
// The password is handed to libcurl as an option, never put into a URL, and
// libcurl's verbose trace is never switched on, so it is logged nowhere.

#include "platform/ftp/FtpListing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

namespace pellor::platform {

struct FtpSite
{
    QString host;
    quint16 port = 21;
    QString user;
    QString password;
    QString agent; // who opened it: the account's name
};

struct FtpOutcome
{
    int code = 0;         // libcurl's code; 0 when the request did all it should
    long reply = 0;       // the server's last reply code
    QString replyText;    // the server's last reply, all its lines
    QString errorText;    // libcurl's words for the code
    qint64 transferred = 0;
    bool overLimit = false; // stopped: more arrived than may be held (FtpLimits)
    bool ok() const { return code == 0; }
    // The server could not be reached or stopped answering (as against a
    // request it refused).
    bool connectionLost() const;
};

// How much of a listing and of a downloaded file is held in memory at most;
// a transfer that brings more is stopped there.
struct FtpLimits
{
    qint64 listing = 16LL * 1024 * 1024;
    qint64 download = 256LL * 1024 * 1024;
};

// done and total bytes; total 0 when the server did not say.
using FtpProgress = std::function<void(qint64 done, qint64 total)>;

class FtpSession
{
public:
    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession &) = delete;
    FtpSession &operator=(const FtpSession &) = delete;

    // The program-wide session.
    static FtpSession &shared();
    // The limits every session keeps to.
    static FtpLimits &limits();

    bool isOpen() const { return m_open; }
    // The site of the open session (or of the last one tried).
    const FtpSite &site() const { return m_site; }
    // Logs in (closing any session first) and learns the folder the server
    // starts in.
    FtpOutcome open(const FtpSite &site);
    // Ends the session; a request running now is stopped.
    void close();

    // The server's current folder as it names it; empty when not open or unknown.
    QString currentDir() const { return m_open ? m_dir : QString(); }
    // Changes the current folder; on failure it stays where it was.
    FtpOutcome changeDir(const QString &path);
    // The entries of the current folder, in the server's order. A listing
    // longer than the limit gives the entries of its part that was held
    // (the outcome says overLimit).
    FtpOutcome list(std::vector<FtpEntry> &entries);
    // Commands run one after the other in the current folder (MKD, RMD,
    // DELE, RNFR and RNTO); the first refused one stops the rest.
    FtpOutcome command(const QStringList &commands);
    // A file of the current folder (or a path the server resolves). data
    // holds what arrived, complete only when the outcome is ok.
    FtpOutcome download(const QString &name, QByteArray &data, const FtpProgress &progress = {});
    // Writes data as the file, replacing one of that name.
    FtpOutcome upload(const QString &name, const QByteArray &data, const FtpProgress &progress = {});

    // The server's last reply, as text.
    QString lastReply() const { return m_lastReply; }

    // A name or command may not carry a control character: CR, LF or NUL
    // would end the command and start another one on the control connection,
    // and none of them belongs in a name sent to a server.
    static bool IsSafeCommandText(const QString &text);

    struct Request;

private:
    FtpOutcome perform(Request &request);
    void releaseHandle();

    void *m_curl = nullptr;
    FtpSite m_site;
    QString m_dir;
    QString m_lastReply;
    bool m_open = false;
    bool m_busy = false;
    bool m_closeWhenDone = false;
    std::atomic<bool> m_abort{false};
};

} // namespace pellor::platform

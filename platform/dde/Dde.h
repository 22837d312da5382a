#pragma once
// Local hand-over between processes of the same user, in the shape of a DDE
// conversation: a server answers one application|topic pair, a client opens
// a conversation with it and sends one execute string, and learns only
// whether the server accepted it.
//
// Offers: a per-user local socket named from application and topic (names
// compared without regard to case, as DDE does) in a folder only the user can
// enter; a server that checks each peer's uid, reads one framed execute
// string of at most ddeMaxMessageBytes, calls its handler and acknowledges;
// a blocking client with a time-out; and the single-instance test.
// Does not offer: DDE items, advise links, poke or request, reply text, peers
// of another user or another machine. A server never refuses an execute
// string it has read whole; a client sees failure only when nobody serves the
// pair, the peer is not this user, the string is too long, or no
// acknowledgement comes in time (for example while the server is held by a
// modal window whose loop it cannot leave).
//
// Wire format, one per connection: 4-byte big-endian length, that many bytes
// of UTF-8, answered by one byte ddeAckByte; the server then closes.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <sys/types.h>

namespace pellor::platform {

// The longest execute string, in UTF-8 bytes, that a server reads.
inline constexpr qsizetype ddeMaxMessageBytes = 64 * 1024;
// The acknowledgement a server sends once its handler has returned.
inline constexpr char ddeAckByte = 0x01;

// Folder of this user's sockets and instance locks: $XDG_RUNTIME_DIR when it
// is a folder of ours that nobody else may enter, otherwise a 0700 folder
// under QDir::tempPath() named for the uid (created on demand). Empty when no
// such folder can be had (a foreign or unsafe folder in the way).
QString ddeRuntimeFolder();

// Name of the per-user socket for an application/topic pair, in
// ddeRuntimeFolder(). Empty when that folder is not available.
QString ddeSocketPath(const QString &application, const QString &topic);

// Peer check used by the server (and by the client of its server): only the
// same uid may talk to us. (uid_t)-1 stands for "unknown" and is refused.
bool ddePeerAllowed(uid_t peerUid, uid_t ownUid);

class DdeServer : public QObject
{
    Q_OBJECT
public:
    DdeServer(const QString &application, const QString &topic, QObject *parent = nullptr);
    ~DdeServer() override;

    // Starts serving with user-only access. A socket file left behind by a
    // crashed process is removed, but only when nobody answers on it: while
    // another server runs for the pair, listen() fails and leaves it alone.
    bool listen();
    // Stops serving and removes the socket file; conversations not yet read
    // whole are dropped (their clients see failure).
    void close();
    bool isListening() const;
    QString socketPath() const;

    // Every execute string, known or not, is acknowledged as accepted once the
    // handler returned. The handler may run a modal loop; other conversations
    // are then served (and their handler called) inside it.
    void setExecuteHandler(std::function<void(const QString &)> handler);

    // How long a client may take from connecting to having sent its whole
    // execute string before it is dropped (default 5000 ms).
    void setIdleTimeout(int ms);

signals:
    void executeReceived(const QString &command); // emitted as well, after the handler

private:
    class Private;
    friend class Private;
    std::unique_ptr<Private> d;
};

class DdeClient
{
public:
    // Opens a conversation with application|topic and sends one execute
    // string; true when the server acknowledged it within timeoutMs. Blocks
    // the calling thread (the server must live in another thread or process).
    static bool execute(const QString &application, const QString &topic, const QString &command,
                        int timeoutMs = 5000);
    // True when a server of this user answers application|topic now.
    static bool serverAvailable(const QString &application, const QString &topic);
};

// Single-instance test: true while another process of the same program (same
// user) runs. The first caller takes a lock it keeps for the process lifetime
// (a lock file in ddeRuntimeFolder(); a stale lock of a dead process is taken
// over). When no lock can be made at all the answer is false, so that a
// program still starts.
bool anotherInstanceRunning(const QString &programName);

} // namespace pellor::platform

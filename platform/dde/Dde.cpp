#include "platform/dde/Dde.h"
#include "platform/filelock/FileLock.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <map>
#include <thread>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The sockets are plain AF_UNIX stream sockets watched by QSocketNotifier:
// the local socket classes of Qt's network module would load that module and
// its own dependencies into every start of the program for this one job.

namespace pellor::platform {

namespace {

constexpr uid_t kUnknownUid = static_cast<uid_t>(-1);
constexpr int kHeaderBytes = 4;
constexpr int kMaxPendingConnections = 64;
// What one wake-up of a conversation reads at most; a client that keeps
// writing cannot hold the event loop, the notifier simply fires again.
constexpr qsizetype kReadPerWakeUp = 256 * 1024;

// Owns one file descriptor and closes it exactly once.
class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    void reset()
    {
        // close() is not retried after EINTR: on Linux the descriptor is gone
        // either way, and a retry could close one another thread just opened.
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// A folder we may keep sockets in: a real folder (not a link), ours, and
// closed to everyone else.
bool isPrivateFolder(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString fallbackRuntimeFolder()
{
    const QString path = QDir::tempPath() + QStringLiteral("/pellor-runtime-") + QString::number(::geteuid());
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {}; // someone else's folder (or a link) in the way: never use it
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return path;
}

// One part of a socket or lock file name: case folded, as DDE names are
// matched, and percent-encoded so that any text gives one plain file name
// and "." can separate the parts unambiguously.
QByteArray namePart(const QString &text)
{
    return text.toCaseFolded().toUtf8().toPercentEncoding(QByteArray(), QByteArrayLiteral(".~"));
}

// Joins folder and file name; a name too long for a socket address is
// replaced by its digest (the address must hold the whole path).
QString pathInRuntime(const QString &folder, const QByteArray &name, const char *suffix)
{
    constexpr int kMaxPathBytes = int(sizeof(sockaddr_un::sun_path)) - 8;
    QString path = folder + QLatin1Char('/') + QString::fromLatin1(name) + QLatin1String(suffix);
    if (QFile::encodeName(path).size() <= kMaxPathBytes)
        return path;
    const QByteArray digest = QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(32);
    return folder + QLatin1Char('/') + QString::fromLatin1(digest) + QLatin1String(suffix);
}

bool socketAddress(const QString &path, sockaddr_un *addr)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || native.size() >= qsizetype(sizeof(addr->sun_path)))
        return false;
    *addr = {};
    addr->sun_family = AF_UNIX;
    memcpy(addr->sun_path, native.constData(), size_t(native.size()));
    return true;
}

uid_t peerUidOf(int fd)
{
    if (fd < 0)
        return kUnknownUid;
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return kUnknownUid;
    return cred.uid;
}

int remaining(const QDeadlineTimer &deadline)
{
    return int(qBound<qint64>(0, deadline.remainingTime(), qint64(std::numeric_limits<int>::max())));
}

// Waits until fd has one of events (or an error or hang-up, which the next
// call on it reports) before the deadline.
bool waitForSocket(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd p {fd, events, 0};
        const int n = ::poll(&p, 1, remaining(deadline));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// Connects to the socket at path before the deadline; an invalid Fd when
// nobody answers there.
Fd connectTo(const QString &path, const QDeadlineTimer &deadline)
{
    sockaddr_un addr {};
    if (!socketAddress(path, &addr))
        return {};
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.isValid())
        return {};
    for (;;) {
        if (::connect(fd.get(), reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) == 0)
            return fd;
        if (errno == EINPROGRESS || errno == EINTR) {
            int error = 0;
            socklen_t len = sizeof(error);
            if (!waitForSocket(fd.get(), POLLOUT, deadline)
                || ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0)
                return {};
            return fd;
        }
        // EAGAIN: the server's queue of waiting connections is full; it may
        // drain before the deadline. Anything else: nobody serves the path.
        if (errno != EAGAIN || deadline.hasExpired())
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(qMin(5, remaining(deadline))));
    }
}

bool sendAll(int fd, const char *data, qsizetype size, const QDeadlineTimer &deadline)
{
    while (size > 0) {
        // MSG_NOSIGNAL: a peer that went away is an error here, not a SIGPIPE.
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n > 0) {
            data += n;
            size -= n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitForSocket(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool receiveByte(int fd, char *byte, const QDeadlineTimer &deadline)
{
    for (;;) {
        const ssize_t n = ::recv(fd, byte, 1, 0);
        if (n == 1)
            return true;
        if (n == 0)
            return false; // closed without an answer
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitForSocket(fd, POLLIN, deadline))
            return false;
    }
}

bool isSocketPathInUse(const QString &path)
{
    return connectTo(path, QDeadlineTimer(500)).isValid();
}

} // namespace

QString ddeRuntimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && isPrivateFolder(xdg))
        return QDir::cleanPath(xdg);
    return fallbackRuntimeFolder();
}

QString ddeSocketPath(const QString &application, const QString &topic)
{
    const QString folder = ddeRuntimeFolder();
    if (folder.isEmpty())
        return {};
    return pathInRuntime(folder, "dde-" + namePart(application) + '.' + namePart(topic), "");
}

bool ddePeerAllowed(uid_t peerUid, uid_t ownUid)
{
    return peerUid != kUnknownUid && peerUid == ownUid;
}

// ---------------------------------------------------------------------------
// Server

namespace {

// Stops a notifier at once and deletes it once control is back in the event
// loop: it may be the one whose signal is being delivered right now.
void retire(QSocketNotifier *&notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}

// One client's conversation: read one frame, hand it over, acknowledge.
struct Conversation : QObject
{
    ~Conversation() override { hangUp(); }

    // Stops watching the socket, then closes it: a notifier must never watch
    // a closed descriptor, and an end of stream left readable would wake the
    // level-triggered notifier again and again.
    void hangUp()
    {
        retire(notifier);
        fd.reset();
    }

    Fd fd;
    QSocketNotifier *notifier = nullptr; // child of this
    QTimer idle;
    QByteArray buffer;
    bool complete = false;     // the whole execute string has been read
    bool busy = false;         // the handler (or a slot of the signal) is running
    bool gone = false;         // the client left or was dropped while busy
    bool peerClosed = false;   // the client's end is closed (or failed)
};

} // namespace

class DdeServer::Private
{
public:
    explicit Private(DdeServer *q) : q(q) {}

    void acceptPending();
    void onReadable(Conversation *c);
    void onDisconnected(Conversation *c);
    void drop(Conversation *c);
    void finish(Conversation *c);

    DdeServer *q;
    QString application;
    QString topic;
    QString path;
    Fd listener;
    QSocketNotifier *listenNotifier = nullptr; // child of q
    std::function<void(const QString &)> handler;
    int idleMs = 5000;
    QList<QPointer<Conversation>> conversations;
};

DdeServer::DdeServer(const QString &application, const QString &topic, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(this))
{
    d->application = application;
    d->topic = topic;
}

DdeServer::~DdeServer()
{
    close();
    for (const QPointer<Conversation> &c : std::as_const(d->conversations))
        delete c.data();
}

bool DdeServer::listen()
{
    if (d->listener.isValid())
        return true;
    const QString path = ddeSocketPath(d->application, d->topic);
    sockaddr_un addr {};
    if (path.isEmpty() || !socketAddress(path, &addr))
        return false;

    // Two processes starting at once must not both take the name: the probe,
    // the removal of a dead socket and the bind happen under one lock.
    FileLock guard(path + QStringLiteral(".lock"));
    if (!guard.tryLock(2000))
        return false;

    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0) {
        if (isSocketPathInUse(path))
            return false; // another server answers for this pair
        ::unlink(native.constData()); // left behind by a process that died
    }
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.isValid())
        return false;
    if (::bind(fd.get(), reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) != 0)
        return false;
    // The folder admits nobody else, so the moment before chmod exposes nothing.
    if (::chmod(native.constData(), 0600) != 0 || ::listen(fd.get(), kMaxPendingConnections) != 0) {
        ::unlink(native.constData());
        return false;
    }
    d->listener = std::move(fd);
    d->listenNotifier = new QSocketNotifier(d->listener.get(), QSocketNotifier::Read, this);
    connect(d->listenNotifier, &QSocketNotifier::activated, this, [this] { d->acceptPending(); });
    d->path = path;
    return true;
}

void DdeServer::close()
{
    if (d->listener.isValid()) {
        retire(d->listenNotifier);
        d->listener.reset();
        ::unlink(QFile::encodeName(d->path).constData());
    }
    d->path.clear();
    const auto conversations = d->conversations;
    for (const QPointer<Conversation> &c : conversations) {
        if (c && !c->complete)
            d->drop(c);
    }
}

bool DdeServer::isListening() const
{
    return d->listener.isValid();
}

QString DdeServer::socketPath() const
{
    return d->path;
}

void DdeServer::setExecuteHandler(std::function<void(const QString &)> handler)
{
    d->handler = std::move(handler);
}

void DdeServer::setIdleTimeout(int ms)
{
    d->idleMs = ms;
}

void DdeServer::Private::acceptPending()
{
    for (;;) {
        Fd fd(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!fd.isValid()) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors or memory: the waiting connection would
                // wake the notifier at once again, so pause before retrying.
                QSocketNotifier *n = listenNotifier;
                n->setEnabled(false);
                QTimer::singleShot(100, n, [this, n] {
                    if (listenNotifier == n)
                        n->setEnabled(true);
                });
            }
            return; // EAGAIN: nobody else waiting
        }
        if (!ddePeerAllowed(peerUidOf(fd.get()), ::geteuid()))
            continue; // another user: dropped without a word

        conversations.removeAll(nullptr);
        auto *c = new Conversation;
        c->setParent(q);
        conversations.append(c);
        c->fd = std::move(fd);
        c->notifier = new QSocketNotifier(c->fd.get(), QSocketNotifier::Read, c);
        c->idle.setSingleShot(true);
        c->idle.setInterval(idleMs);
        QObject::connect(&c->idle, &QTimer::timeout, c, [this, c] { drop(c); });
        QObject::connect(c->notifier, &QSocketNotifier::activated, c, [this, c] { onReadable(c); });
        c->idle.start();
    }
}

void DdeServer::Private::onReadable(Conversation *c)
{
    // Take what has arrived. One execute string per conversation: bytes past
    // its frame, and anything read once it is complete, are ignored.
    char chunk[16 * 1024];
    for (qsizetype taken = 0; taken < kReadPerWakeUp && !c->peerClosed;) {
        const ssize_t n = ::recv(c->fd.get(), chunk, sizeof(chunk), 0);
        if (n > 0) {
            taken += n;
            if (!c->complete && !c->gone)
                c->buffer.append(chunk, qsizetype(n));
            if (c->buffer.size() >= kHeaderBytes
                && qFromBigEndian<quint32>(c->buffer.constData()) > quint32(ddeMaxMessageBytes))
                break; // judged below, before more is read
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // End of stream or a failed socket: nothing more will come, and the
        // notifier would report it on every pass of the event loop.
        c->peerClosed = true;
        retire(c->notifier);
    }

    if (c->complete || c->gone) {
        if (c->peerClosed)
            onDisconnected(c);
        return;
    }
    if (c->buffer.size() >= kHeaderBytes) {
        const quint32 length = qFromBigEndian<quint32>(c->buffer.constData());
        if (length > quint32(ddeMaxMessageBytes)) {
            drop(c); // too long: refused, the client sees the connection close
            return;
        }
        if (c->buffer.size() >= kHeaderBytes + qsizetype(length)) {
            c->complete = true;
            c->idle.stop();
            const QString command = QString::fromUtf8(c->buffer.constData() + kHeaderBytes, qsizetype(length));
            c->buffer.clear();

            // The handler may run a modal loop, in which this conversation's
            // client may give up, other conversations are served, or the
            // server goes away.
            c->busy = true;
            QPointer<Conversation> alive(c);
            QPointer<DdeServer> server(q);
            const auto call = handler;
            if (call)
                call(command);
            if (server)
                emit server->executeReceived(command);
            if (!alive)
                return;
            c->busy = false;
            finish(c);
            return;
        }
    }
    if (c->peerClosed)
        onDisconnected(c); // left before sending the whole string
}

void DdeServer::Private::finish(Conversation *c)
{
    if (!c->gone && !c->peerClosed) {
        const char ack = ddeAckByte;
        // One byte into an empty socket buffer: it goes at once or the
        // client is gone, which it learns by the close either way.
        ssize_t n;
        do
            n = ::send(c->fd.get(), &ack, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        while (n < 0 && errno == EINTR);
    }
    c->hangUp(); // the server closes after its answer
    c->deleteLater();
}

void DdeServer::Private::onDisconnected(Conversation *c)
{
    if (c->busy) {
        c->gone = true; // deleted once the handler has returned
        return;
    }
    c->hangUp();
    c->deleteLater();
}

void DdeServer::Private::drop(Conversation *c)
{
    c->idle.stop();
    c->gone = true;
    if (c->busy)
        return; // closed once the handler has returned
    c->hangUp();
    c->deleteLater();
}

// ---------------------------------------------------------------------------
// Client

bool DdeClient::execute(const QString &application, const QString &topic, const QString &command, int timeoutMs)
{
    const QString path = ddeSocketPath(application, topic);
    if (path.isEmpty())
        return false;
    const QDeadlineTimer deadline(qMax(timeoutMs, 0));

    const Fd socket = connectTo(path, deadline);
    // Hand nothing to a server of another user.
    if (!socket.isValid() || !ddePeerAllowed(peerUidOf(socket.get()), ::geteuid()))
        return false;

    const QByteArray payload = command.toUtf8();
    QByteArray frame(kHeaderBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame += payload;
    char ack = 0;
    return sendAll(socket.get(), frame.constData(), frame.size(), deadline)
           && receiveByte(socket.get(), &ack, deadline) && ack == ddeAckByte;
}

bool DdeClient::serverAvailable(const QString &application, const QString &topic)
{
    const QString path = ddeSocketPath(application, topic);
    if (path.isEmpty())
        return false;
    const Fd socket = connectTo(path, QDeadlineTimer(1000));
    return socket.isValid() && ddePeerAllowed(peerUidOf(socket.get()), ::geteuid());
}

// ---------------------------------------------------------------------------
// Single instance

bool anotherInstanceRunning(const QString &programName)
{
    // Locks held by this process, kept until it ends, by lock file.
    static std::map<QString, std::unique_ptr<FileLock>> held;
    const QString folder = ddeRuntimeFolder();
    if (folder.isEmpty())
        return false; // no private place for a lock: start rather than refuse
    const QString path = pathInRuntime(folder, "instance-" + namePart(programName), ".lock");
    if (held.contains(path))
        return false; // only taken locks are kept, so this process is the instance

    auto lock = std::make_unique<FileLock>(path);
    if (lock->tryLock(0)) {
        held[path] = std::move(lock);
        return false;
    }
    return lock->heldElsewhere(); // a lock file that cannot be made: start rather than refuse
}

} // namespace pellor::platform

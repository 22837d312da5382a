#include "platform/dde/Dde.h"
#include "platform/filelock/FileLock.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <map>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pellor::platform {

namespace {

constexpr uid_t kUnknownUid = static_cast<uid_t>(-1);
constexpr int kHeaderBytes = 4;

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

uid_t peerUidOf(qintptr descriptor)
{
    if (descriptor < 0)
        return kUnknownUid;
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return kUnknownUid;
    return cred.uid;
}

bool isSocketPathInUse(const QString &path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool answered = probe.waitForConnected(500);
    probe.abort();
    return answered;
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

// One client's conversation: read one frame, hand it over, acknowledge.
struct Conversation : QObject
{
    QLocalSocket *socket = nullptr; // child of this
    QTimer idle;
    QByteArray buffer;
    bool complete = false; // the whole execute string has been read
    bool busy = false;     // the handler (or a slot of the signal) is running
    bool gone = false;     // the client left or was dropped while busy
};

} // namespace

class DdeServer::Private
{
public:
    explicit Private(DdeServer *q) : q(q) {}

    void acceptPending();
    void onReadyRead(Conversation *c);
    void onDisconnected(Conversation *c);
    void drop(Conversation *c);
    void finish(Conversation *c);

    DdeServer *q;
    QString application;
    QString topic;
    QString path;
    QLocalServer server;
    std::function<void(const QString &)> handler;
    int idleMs = 5000;
    QList<QPointer<Conversation>> conversations;
};

DdeServer::DdeServer(const QString &application, const QString &topic, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(this))
{
    d->application = application;
    d->topic = topic;
    connect(&d->server, &QLocalServer::newConnection, this, [this] { d->acceptPending(); });
}

DdeServer::~DdeServer()
{
    close();
    for (const QPointer<Conversation> &c : std::as_const(d->conversations))
        delete c.data();
}

bool DdeServer::listen()
{
    if (d->server.isListening())
        return true;
    const QString path = ddeSocketPath(d->application, d->topic);
    if (path.isEmpty())
        return false;

    // Two processes starting at once must not both take the name: the probe,
    // the removal of a dead socket and the bind happen under one lock.
    FileLock guard(path + QStringLiteral(".lock"));
    if (!guard.tryLock(2000))
        return false;

    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        if (isSocketPathInUse(path))
            return false; // another server answers for this pair
        QFile::remove(path); // left behind by a process that died
    }
    d->server.setSocketOptions(QLocalServer::UserAccessOption);
    d->server.setMaxPendingConnections(64);
    if (!d->server.listen(path))
        return false;
    ::chmod(QFile::encodeName(path).constData(), 0600);
    d->path = path;
    return true;
}

void DdeServer::close()
{
    if (d->server.isListening())
        d->server.close(); // removes the socket file
    d->path.clear();
    const auto conversations = d->conversations;
    for (const QPointer<Conversation> &c : conversations) {
        if (c && !c->complete)
            d->drop(c);
    }
}

bool DdeServer::isListening() const
{
    return d->server.isListening();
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
    while (QLocalSocket *socket = server.nextPendingConnection()) {
        if (!ddePeerAllowed(peerUidOf(socket->socketDescriptor()), ::geteuid())) {
            socket->abort(); // another user: dropped without a word
            socket->deleteLater();
            continue;
        }
        conversations.removeAll(nullptr);
        auto *c = new Conversation;
        c->setParent(q);
        conversations.append(c);
        c->socket = socket;
        socket->setParent(c);
        c->idle.setSingleShot(true);
        c->idle.setInterval(idleMs);
        QObject::connect(&c->idle, &QTimer::timeout, c, [this, c] { drop(c); });
        QObject::connect(socket, &QLocalSocket::readyRead, c, [this, c] { onReadyRead(c); });
        QObject::connect(socket, &QLocalSocket::disconnected, c, [this, c] { onDisconnected(c); });
        c->idle.start();
        if (socket->bytesAvailable() > 0)
            onReadyRead(c);
    }
}

void DdeServer::Private::onReadyRead(Conversation *c)
{
    if (c->complete || c->gone) {
        c->socket->readAll(); // one execute string per conversation; the rest is ignored
        return;
    }
    c->buffer += c->socket->readAll();
    if (c->buffer.size() < kHeaderBytes)
        return;
    const quint32 length = qFromBigEndian<quint32>(c->buffer.constData());
    if (length > quint32(ddeMaxMessageBytes)) {
        drop(c); // too long: refused, the client sees the connection close
        return;
    }
    if (c->buffer.size() < kHeaderBytes + qsizetype(length))
        return;

    c->complete = true;
    c->idle.stop();
    const QString command = QString::fromUtf8(c->buffer.constData() + kHeaderBytes, qsizetype(length));
    c->buffer.clear();

    // The handler may run a modal loop, in which this conversation's client
    // may give up, other conversations are served, or the server goes away.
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
}

void DdeServer::Private::finish(Conversation *c)
{
    if (c->gone || c->socket->state() != QLocalSocket::ConnectedState) {
        c->deleteLater();
        return;
    }
    const char ack = ddeAckByte;
    c->socket->write(&ack, 1);
    c->socket->flush();
    c->socket->disconnectFromServer(); // disconnected() then deletes the conversation
}

void DdeServer::Private::onDisconnected(Conversation *c)
{
    if (c->busy) {
        c->gone = true; // deleted once the handler has returned
        return;
    }
    c->deleteLater();
}

void DdeServer::Private::drop(Conversation *c)
{
    c->idle.stop();
    if (c->busy) {
        c->gone = true;
        return;
    }
    c->gone = true;
    c->socket->abort();
    c->deleteLater();
}

// ---------------------------------------------------------------------------
// Client

namespace {

int remaining(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

} // namespace

bool DdeClient::execute(const QString &application, const QString &topic, const QString &command, int timeoutMs)
{
    const QString path = ddeSocketPath(application, topic);
    if (path.isEmpty())
        return false;
    const QDeadlineTimer deadline(qMax(timeoutMs, 0));

    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(remaining(deadline)))
        return false;
    // Hand nothing to a server of another user.
    if (!ddePeerAllowed(peerUidOf(socket.socketDescriptor()), ::geteuid())) {
        socket.abort();
        return false;
    }

    const QByteArray payload = command.toUtf8();
    QByteArray frame(kHeaderBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame += payload;
    if (socket.write(frame) != frame.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining(deadline)))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (socket.state() != QLocalSocket::ConnectedState || deadline.hasExpired())
            return false;
        if (!socket.waitForReadyRead(remaining(deadline)) && socket.bytesAvailable() < 1)
            return false;
    }
    char ack = 0;
    const bool accepted = socket.getChar(&ack) && ack == ddeAckByte;
    socket.abort();
    return accepted;
}

bool DdeClient::serverAvailable(const QString &application, const QString &topic)
{
    const QString path = ddeSocketPath(application, topic);
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(1000))
        return false;
    const bool ours = ddePeerAllowed(peerUidOf(socket.socketDescriptor()), ::geteuid());
    socket.abort();
    return ours;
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

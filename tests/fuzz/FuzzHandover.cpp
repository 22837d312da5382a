// Fuzz target: the hand-over messages. The bytes arrive on the frame's own
// socket as a client would send them: a frame of the right length is handed
// over as exactly its text and acknowledged, anything else (short, too long)
// is dropped without a call and without an acknowledgement. The text is then
// read as the frame reads it: split into output lines, each taken as an open,
// output or unknown request.

#include "mainwindow/DdeRequests.h"
#include "platform/console/ConsoleRunner.h"
#include "platform/dde/Dde.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace pellor::platform;

namespace {

QTemporaryDir *g_runtime = nullptr;
DdeServer *g_server = nullptr;
QStringList g_received;

// Sends the bytes as one client and returns what came back: the
// acknowledgement byte, or nothing when the server closed without one. A
// client that `leaves` closes its side once all is sent, as one that gives up
// on a cut frame does; the others wait for the answer.
std::optional<char> converse(const QByteArray &bytes, bool leaves)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(g_server->socketPath());
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        std::abort();
    qsizetype sent = 0;
    std::optional<char> answer;
    bool closed = false, shut = false;
    const QDeadlineTimer deadline(20000);
    while (!closed && !deadline.hasExpired()) {
        if (sent < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n > 0)
                sent += n;
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                sent = bytes.size(); // the server stopped reading: it dropped us
        }
        if (sent == bytes.size() && leaves && !shut) {
            ::shutdown(fd, SHUT_WR); // the server sees the end
            shut = true;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        char c = 0;
        const ssize_t n = ::recv(fd, &c, 1, 0);
        if (n == 1 && !answer)
            answer = c;
        else if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            closed = true;
    }
    ::close(fd);
    if (!closed)
        std::abort(); // the server neither answered nor let go
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    g_runtime = new QTemporaryDir;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(g_runtime->path()));
    g_server = new DdeServer(QStringLiteral("FuzzHandover"), QStringLiteral("Wnd"));
    g_server->setExecuteHandler([](const QString &text) { g_received << text; });
    if (!g_server->listen())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte says whether a right length goes in front of the rest.
    if (size == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] & 1) {
        QByteArray header(4, Qt::Uninitialized);
        qToBigEndian<quint32>(quint32(bytes.size()), header.data());
        bytes.prepend(header);
    }
    g_received.clear();
    const quint32 length = bytes.size() >= 4 ? qFromBigEndian<quint32>(bytes.constData()) : 0;
    const bool whole = bytes.size() >= 4 && length <= quint32(ddeMaxMessageBytes) && bytes.size() >= 4 + qsizetype(length);
    const std::optional<char> answer = converse(bytes, !whole);
    if (whole) {
        if (answer != ddeAckByte || g_received.size() != 1
            || g_received.constFirst() != QString::fromUtf8(bytes.mid(4, qsizetype(length))))
            std::abort(); // a whole frame must be handed over as it was sent
    } else if (answer || !g_received.isEmpty()) {
        std::abort(); // a cut or oversized frame must reach nobody
    }

    const QString text = QString::fromUtf8(bytes);
    for (const QString &request : SplitOutputRequests(text)) {
        if (!text.contains(request))
            std::abort();
        const pellor::DdeRequest read = pellor::ParseDdeRequest(request);
        if (read.kind == pellor::DdeRequest::Open && read.argument.contains(QLatin1Char('"')))
            std::abort();
        if ((read.kind == pellor::DdeRequest::Status || read.kind == pellor::DdeRequest::StatusPlain)
            && !request.mid(3).startsWith(read.argument))
            std::abort(); // an output line is shown as it came, but for trailing blanks
    }
    return 0;
}

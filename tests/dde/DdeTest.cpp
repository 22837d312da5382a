/*
 * Checks how application and topic names become socket paths, which peers are let in, and how
 * server and client cope with long, broken, slow or abandoned conversations. The server works in
 * the test's own thread, so that thread must run an event loop while blocking client calls wait on
 * other threads or in a child process. Commands that reach the handler gather in a list, which the
 * tests compare with what was sent. Where a conversation must go wrong on purpose, raw sockets
 * write the frames by hand.
 */
#include "platform/dde/Dde.h"
#include "tests/dde/DdeChild.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

using namespace pellor::platform;

namespace {

const QString kApp = QStringLiteral("Pellor");
const QString kTopic = QStringLiteral("Wnd");

// Runs blocking client calls on other threads while this thread's event loop
// serves them; returns once every call has finished.
void runInThreads(std::vector<std::function<void()>> jobs)
{
    std::vector<std::unique_ptr<QThread>> threads;
    QEventLoop loop;
    // A plain int is enough: loop is the context of the connections and lives in this thread, so
    // every finished() signal is queued to it and the count changes here only.
    int running = int(jobs.size());
    for (auto &job : jobs) {
        threads.emplace_back(QThread::create(std::move(job)));
        QObject::connect(threads.back().get(), &QThread::finished, &loop, [&] {
            if (--running == 0)
                loop.quit();
        });
    }
    for (auto &t : threads)
        t->start();
    QTimer::singleShot(30000, &loop, &QEventLoop::quit); // never hang the suite
    // An empty job list skips the loop, which would otherwise have nothing but the 30 second timer
    // to end it.
    if (running > 0)
        loop.exec();
    // finished() is emitted shortly before a thread has really ended, so each one is joined before
    // its QThread is destroyed.
    for (auto &t : threads)
        t->wait();
}

bool executeInThread(const QString &command, int timeoutMs = 5000)
{
    std::atomic<bool> ok = false;
    runInThreads({[&] { ok = DdeClient::execute(kApp, kTopic, command, timeoutMs); }});
    return ok;
}

// Processes events until cond holds or ms have passed.
bool waitFor(const std::function<bool()> &cond, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before any event is handled, and again after the deadline, so a
    // change made by the last round still counts.
    while (!cond() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cond();
}

// Gives each test a fresh server on the common pair. The handler appends to received from the
// serving thread, so a command shows up there only after this thread's event loop has run.
struct ServerFixture : ::testing::Test
{
    void SetUp() override
    {
        server = std::make_unique<DdeServer>(kApp, kTopic);
        server->setExecuteHandler([this](const QString &s) { received << s; });
        // A fatal failure in SetUp() makes gtest leave out the test body, so the tests can rely on
        // a listening server.
        ASSERT_TRUE(server->listen());
    }
    std::unique_ptr<DdeServer> server;
    QStringList received;
};

mode_t modeOf(const QString &path)
{
    // lstat() describes the name itself and not the target of a link. A path that cannot be
    // examined gives 0, in which no type or permission bit is set.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode;
}

// A socket file that nobody listens on, as a crashed server leaves it.
bool makeDeadSocketFile(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    qstrncpy(addr.sun_path, native.constData(), sizeof(addr.sun_path));
    // bind() creates the file, and fails if the path already exists. As listen() is never called
    // and closing the descriptor does not remove the file, later connections to it are refused.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return bound;
}

QString childProgram() { return QCoreApplication::applicationFilePath(); }

// The uid and gid a peer of another user runs under.
constexpr uid_t kStranger = 65534;

// A folder that another user can reach: it and every folder above it let
// others pass. Empty when there is none.
QString folderOthersCanReach()
{
    for (const QString &candidate : {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
                                     QStringLiteral("/dev/shm")}) {
        // Links are resolved first so that cdUp() below climbs through the real parents. A folder
        // that does not exist gives an empty string and is passed over.
        const QString real = QFileInfo(candidate).canonicalFilePath();
        if (real.isEmpty() || !QFileInfo(real).isDir() || !QFileInfo(real).isWritable())
            continue;
        bool reachable = true;
        for (QDir dir(real);; dir.cdUp()) {
            // One closed level is enough to shut others out: a folder with mode 1777 under a
            // parent with mode 0700 is not reachable.
            reachable = reachable && (modeOf(dir.path()) & S_IXOTH);
            if (dir.isRoot())
                break;
        }
        if (reachable)
            return real;
    }
    return {};
}

// Sets an environment variable for its lifetime, then puts the old value back.
class EnvironmentValue
{
public:
    // The members are initialised before the body runs, so the old value is read before it is
    // overwritten. m_had tells an unset variable from one set to an empty string, as m_old is
    // empty for both.
    EnvironmentValue(const char *name, const QString &value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~EnvironmentValue()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

QStringList childArgs(const QStringList &rest)
{
    // The filter has to match at least one test, because gtest sets up its global environments,
    // where the child does its work, only when there is something to run.
    return QStringList{pellor::test::ddeChildFilter(), pellor::test::ddeChildSwitch()} + rest;
}

// Puts the payload's length in front as four big-endian bytes: "op:modal" becomes 00 00 00 08
// followed by its 8 bytes.
QByteArray frameOf(const QByteArray &payload)
{
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    return frame + payload;
}

// A client of the raw socket, connected (blocking) to path; -1 on failure.
int connectRaw(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof(addr.sun_path));
    // A connection to a listening Unix socket completes as soon as it is queued, before the server
    // accepts it. That is why a test can call this from the very thread that serves.
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int openDescriptors()
{
    // Sockets and pipes show up here as links whose targets are not files, and QDir lists such
    // links only with the System flag. Listing the folder may itself need a descriptor, so only
    // the difference between two readings means anything.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// Processor time this thread spends while an event loop runs for ms: next to
// nothing while the server waits, the whole span when a socket left watched
// after its end of stream wakes the loop again and again.
qint64 cpuMsWhileServing(int ms)
{
    const auto threadCpuMs = [] {
        timespec t {};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        // Whole milliseconds, rounded down: 2 s and 345678901 ns give 2345. The clock leaves out
        // what other threads use.
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    const qint64 before = threadCpuMs();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return threadCpuMs() - before;
}

} // namespace

// ---------------------------------------------------------------------------
// Names and folders

TEST(DdeNames, SocketLivesInPrivateRuntimeFolder)
{
    const QString runtime = pellor::test::TestEnvironment::instance()->runtimeDir();
    EXPECT_EQ(ddeRuntimeFolder(), runtime);
    const QString path = ddeSocketPath(kApp, kTopic);
    EXPECT_EQ(QFileInfo(path).absolutePath(), runtime);
}

TEST(DdeNames, PairsMapToDistinctPlainFileNames)
{
    // DDE matches names without regard to case.
    EXPECT_EQ(ddeSocketPath(QStringLiteral("Pellor"), QStringLiteral("Wnd")),
              ddeSocketPath(QStringLiteral("PELLOR"), QStringLiteral("wnd")));
    // The separator cannot be forged from inside a name.
    EXPECT_NE(ddeSocketPath(QStringLiteral("a.b"), QStringLiteral("c")),
              ddeSocketPath(QStringLiteral("a"), QStringLiteral("b.c")));
    EXPECT_NE(ddeSocketPath(kApp, kTopic), ddeSocketPath(QStringLiteral("Zindle Pad 1.1"), kTopic));

    const QString folder = ddeRuntimeFolder();
    // Blanks, slashes, parent steps, letters outside ASCII and sheer length must all end up in one
    // file name directly inside the folder; a slash that came through would change absolutePath().
    for (const QString &app : {QStringLiteral("Zindle Pad 1.1"), QStringLiteral("../../etc/x"),
                               QStringLiteral("Ünï/cödé"), QString(300, QLatin1Char('n'))}) {
        SCOPED_TRACE(app.left(40).toStdString());
        const QString path = ddeSocketPath(app, kTopic);
        EXPECT_EQ(QFileInfo(path).absolutePath(), folder);
        // Strictly less, because sun_path also has to hold the terminating zero.
        EXPECT_LT(QFile::encodeName(path).size(), qsizetype(sizeof(sockaddr_un::sun_path)));
    }
}

TEST(DdeNames, FallsBackToOwnFolderWhenRuntimeDirIsMissingOrOpen)
{
    const auto *env = pellor::test::TestEnvironment::instance();
    const QString tmp = env->makeDir(QStringLiteral("tmp"));
    // QDir::tempPath() follows TMPDIR on Unix, which keeps the fallback folder inside this test's
    // own area. For effective uid 1000 its name is pellor-runtime-1000.
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const QString fallback = tmp + QStringLiteral("/pellor-runtime-") + QString::number(::geteuid());

    struct Case { const char *name; std::function<void()> arrange; };
    const QString open = env->makeDir(QStringLiteral("open-runtime"));
    ::chmod(QFile::encodeName(open).constData(), 0755);
    const std::vector<Case> cases = {
        {"unset", [] { qunsetenv("XDG_RUNTIME_DIR"); }},
        {"missing", [&] { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp + QStringLiteral("/nope"))); }},
        {"readable by others", [&] { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_EQ(ddeRuntimeFolder(), fallback);
        EXPECT_EQ(modeOf(fallback) & 0777, mode_t(0700));
    }

    // A fallback folder left open is closed again before use.
    ::chmod(QFile::encodeName(fallback).constData(), 0777);
    EXPECT_EQ(ddeRuntimeFolder(), fallback);
    EXPECT_EQ(modeOf(fallback) & 0777, mode_t(0700));

    // A link (or anything not a folder of ours) in its place is never used.
    QDir(fallback).removeRecursively();
    // The link leads to a folder that exists and belongs to this user, so the refusal that follows
    // is due to the link and not to a missing target.
    ASSERT_TRUE(QFile::link(open, fallback));
    EXPECT_EQ(ddeRuntimeFolder(), QString());
    // Without a folder the path must be empty too, not a bare file name that would land in the
    // working directory. Server and client then both report failure.
    EXPECT_EQ(ddeSocketPath(kApp, kTopic), QString());
    DdeServer server(kApp, kTopic);
    EXPECT_FALSE(server.listen());
    EXPECT_FALSE(DdeClient::execute(kApp, kTopic, QStringLiteral("op:x"), 500));
}

TEST(DdePeerAllowed, OnlyTheSameUser)
{
    // Two unknown uids compare as equal, so equality alone would let that pair in; the last case
    // demands a refusal. Root gets no exception in either direction.
    const uid_t unknown = static_cast<uid_t>(-1);
    struct Case { uid_t peer, own; bool allowed; };
    const std::vector<Case> cases = {
        {1000, 1000, true}, {0, 0, true},       {1001, 1000, false},
        {0, 1000, false},   {1000, 0, false},   {unknown, 1000, false},
        {unknown, unknown, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.peer << " -> " << c.own);
        EXPECT_EQ(ddePeerAllowed(c.peer, c.own), c.allowed);
    }
}

// ---------------------------------------------------------------------------
// Server and client

TEST_F(ServerFixture, ExecuteStringsArriveUnchanged)
{
    // With a limit of 65536 bytes this is 16384 characters of 3 bytes (49152) plus 16384 of 1
    // byte: exactly the limit in UTF-8, but only 32768 characters.
    const QString multibyteMax = QString(ddeMaxMessageBytes / 4, QChar(0x20AC)) // 3 bytes each
                                 + QString(ddeMaxMessageBytes / 4, QLatin1Char('e'));
    ASSERT_EQ(multibyteMax.toUtf8().size(), ddeMaxMessageBytes);
    const std::vector<std::pair<const char *, QString>> cases = {
        {"plain", QStringLiteral("op:/home/u/a b.txt")},
        {"quotes and blanks kept", QStringLiteral("op: \"/tmp/x y.html\" \"z\"  ")},
        {"unicode", QStringLiteral("op:/tmp/Ünïcödé 文件 🙂.txt")},
        {"empty", QString()},
        {"line breaks", QStringLiteral("st:a\r\nb\nc")},
        {"exactly 64 KiB", QString(ddeMaxMessageBytes, QLatin1Char('x'))},
        {"64 KiB of UTF-8", multibyteMax},
    };
    for (const auto &[name, command] : cases) {
        SCOPED_TRACE(name);
        received.clear();
        QSignalSpy spy(server.get(), &DdeServer::executeReceived);
        EXPECT_TRUE(executeInThread(command));
        // The empty command must count as a message as well: one entry that holds an empty string,
        // not an empty list.
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received.first(), command);
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(spy.first().first().toString(), command);
    }
}

TEST_F(ServerFixture, LongerThan64KiBIsRefused)
{
    // Both strings are one byte too long: first 65537 characters of 1 byte, then 32768 characters
    // of 2 bytes plus "!", which makes 65537 bytes in 32769 characters.
    EXPECT_FALSE(executeInThread(QString(ddeMaxMessageBytes + 1, QLatin1Char('x'))));
    // A multi-byte string over the limit in bytes though not in characters.
    EXPECT_FALSE(executeInThread(QString(ddeMaxMessageBytes / 2, QChar(0xE9))
                                 + QStringLiteral("!")));
    EXPECT_TRUE(received.isEmpty());
    // The server goes on serving.
    EXPECT_TRUE(executeInThread(QStringLiteral("sn:after")));
    EXPECT_EQ(received, QStringList{QStringLiteral("sn:after")});
}

TEST_F(ServerFixture, HandlerSeesMessagesInArrivalOrder)
{
    std::vector<std::function<void()>> one;
    // execute() returns a bool, so a success adds 1 and a failure 0. The counter is atomic because
    // several client threads add to it further down.
    std::atomic<int> acknowledged = 0;
    one.push_back([&] {
        for (int i = 0; i < 20; ++i)
            acknowledged += DdeClient::execute(kApp, kTopic, QStringLiteral("op:%1").arg(i));
    });
    runInThreads(std::move(one));
    EXPECT_EQ(acknowledged, 20);
    QStringList expected;
    for (int i = 0; i < 20; ++i)
        expected << QStringLiteral("op:%1").arg(i);
    EXPECT_EQ(received, expected);

    // Several clients at once: all arrive, each client's own order is kept.
    received.clear();
    acknowledged = 0;
    std::vector<std::function<void()>> clients;
    for (int c = 0; c < 4; ++c) {
        // c is copied because the loop has moved on by the time the threads run. The captured
        // references stay valid, as runInThreads() joins every thread before it returns.
        clients.push_back([&, c] {
            for (int i = 0; i < 10; ++i)
                acknowledged += DdeClient::execute(kApp, kTopic, QStringLiteral("sn:%1-%2").arg(c).arg(i));
        });
    }
    runInThreads(std::move(clients));
    EXPECT_EQ(acknowledged, 40);
    ASSERT_EQ(received.size(), 40);
    // Commands of different clients may interleave, say sn:0-0, sn:2-0, sn:0-1, so each client's
    // share is filtered out by its prefix before the order is compared.
    for (int c = 0; c < 4; ++c) {
        QStringList own;
        for (const QString &s : std::as_const(received))
            if (s.startsWith(QStringLiteral("sn:%1-").arg(c)))
                own << s;
        QStringList expectedOwn;
        for (int i = 0; i < 10; ++i)
            expectedOwn << QStringLiteral("sn:%1-%2").arg(c).arg(i);
        EXPECT_EQ(own, expectedOwn);
    }
}

TEST(DdeClient, NoServerFailsFast)
{
    struct Case { const char *name; std::function<void()> arrange; };
    const QString path = ddeSocketPath(kApp, kTopic);
    const std::vector<Case> cases = {
        {"no socket file", [] {}},
        {"dead socket file", [&] { ASSERT_TRUE(makeDeadSocketFile(path)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(DdeClient::execute(kApp, kTopic, QStringLiteral("op:x"), 5000));
        EXPECT_FALSE(DdeClient::serverAvailable(kApp, kTopic));
        // The call is allowed 5000 ms, so finishing both within 1000 shows that the client gives
        // up on the failed connection and does not sit out its timeout.
        EXPECT_LT(timer.elapsed(), 1000);
    }
}

TEST(DdeServer, TakesOverStaleSocketButNotALiveOne)
{
    const QString path = ddeSocketPath(kApp, kTopic);
    ASSERT_TRUE(makeDeadSocketFile(path));

    QStringList first;
    DdeServer server(kApp, kTopic);
    server.setExecuteHandler([&](const QString &s) { first << s; });
    ASSERT_TRUE(server.listen());
    EXPECT_TRUE(server.isListening());
    EXPECT_TRUE(DdeClient::serverAvailable(kApp, kTopic));

    // A second server for the same pair must not steal the name.
    DdeServer rival(QStringLiteral("pellor"), QStringLiteral("WND"));
    // The rival's names differ from the server's only in case, so both map to the same path. The
    // refused attempt must leave the socket file in place and still leading to the first server.
    EXPECT_FALSE(rival.listen());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(executeInThread(QStringLiteral("op:still mine")));
    EXPECT_EQ(first, QStringList{QStringLiteral("op:still mine")});

    // Closing removes the socket; clients fail; the pair can be served again.
    server.close();
    EXPECT_FALSE(server.isListening());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(DdeClient::execute(kApp, kTopic, QStringLiteral("op:late"), 500));
    // A refused listen() does not spoil the object: the same rival succeeds once the name is free.
    EXPECT_TRUE(rival.listen());
}

TEST_F(ServerFixture, SocketIsForTheUserOnly)
{
    const QString path = server->socketPath();
    EXPECT_EQ(path, ddeSocketPath(kApp, kTopic));
    const mode_t mode = modeOf(path);
    EXPECT_TRUE(S_ISSOCK(mode));
    EXPECT_EQ(mode & 0777, mode_t(0600));
    EXPECT_EQ(modeOf(QFileInfo(path).absolutePath()) & 0777, mode_t(0700));
}

TEST_F(ServerFixture, SilentOrSlowClientIsDroppedWithoutBlockingOthers)
{
    server->setIdleTimeout(300);
    QLocalSocket silent, partial;
    silent.connectToServer(server->socketPath());
    partial.connectToServer(server->socketPath());
    ASSERT_TRUE(silent.waitForConnected(1000));
    ASSERT_TRUE(partial.waitForConnected(1000));
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(10, header.data());
    partial.write(header + "op:");  // promises 10 bytes, sends 3
    partial.flush();

    // Others are served meanwhile.
    EXPECT_TRUE(executeInThread(QStringLiteral("op:other")));
    EXPECT_EQ(received, QStringList{QStringLiteral("op:other")});

    // The server and both client sockets belong to this thread, so this one loop drives the idle
    // timeout as well as the state changes it waits for.
    EXPECT_TRUE(waitFor([&] {
        return silent.state() == QLocalSocket::UnconnectedState
               && partial.state() == QLocalSocket::UnconnectedState;
    }));
    // Neither client got an acknowledgement before the drop, and the 3 bytes of the unfinished
    // command never reached the handler.
    EXPECT_EQ(silent.bytesAvailable(), 0);
    EXPECT_EQ(partial.bytesAvailable(), 0);
    EXPECT_EQ(received.size(), 1);
}

TEST_F(ServerFixture, OversizedHeaderDropsConnectionAtOnce)
{
    QLocalSocket raw;
    raw.connectToServer(server->socketPath());
    ASSERT_TRUE(raw.waitForConnected(1000));
    QByteArray header(4, Qt::Uninitialized);
    // The largest length the header can carry, with no payload behind it, so the server has to
    // decide from these 4 bytes alone. Read as a signed 32-bit number it would be -1 and slip
    // under a simple upper limit.
    qToBigEndian<quint32>(0xFFFFFFFFu, header.data());
    raw.write(header);
    raw.flush();
    EXPECT_TRUE(waitFor([&] { return raw.state() == QLocalSocket::UnconnectedState; }, 1000));
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(ServerFixture, CloseDropsConversationsNotYetReadWhole)
{
    QLocalSocket partial;
    partial.connectToServer(server->socketPath());
    ASSERT_TRUE(partial.waitForConnected(1000));
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(10, header.data());
    partial.write(header + "op:");
    partial.flush();
    waitFor([&] { return false; }, 100); // let the server read what was sent

    server->close();
    EXPECT_TRUE(waitFor([&] { return partial.state() == QLocalSocket::UnconnectedState; }, 1000));
    EXPECT_EQ(partial.bytesAvailable(), 0);
    EXPECT_FALSE(DdeClient::execute(kApp, kTopic, QStringLiteral("op:late"), 500));
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(ServerFixture, ModalHandlerServesOthersAndSurvivesClientsThatGaveUp)
{
    // The first request holds the handler in a nested loop (as a modal message
    // box does) for longer than its client waits.
    std::atomic<bool> nested = false;
    // The command is recorded before the nested loop starts, so op:modal comes first in received
    // although op:during is finished earlier.
    server->setExecuteHandler([&](const QString &s) {
        received << s;
        if (s == QStringLiteral("op:modal") && !nested) {
            nested = true;
            QEventLoop modal;
            // 1500 ms outlasts the 400 ms the first client waits, so that client gives up while
            // its request is still in the handler.
            QTimer::singleShot(1500, &modal, &QEventLoop::quit);
            modal.exec();
        }
    });
    std::atomic<bool> first = true, second = false;
    std::vector<std::function<void()>> clients;
    clients.push_back([&] { first = DdeClient::execute(kApp, kTopic, QStringLiteral("op:modal"), 400); });
    clients.push_back([&] {
        // Ask only once the first request holds the handler.
        while (!nested)
            QThread::yieldCurrentThread();
        second = DdeClient::execute(kApp, kTopic, QStringLiteral("op:during"), 5000);
    });
    // The handler runs inside the loop of runInThreads(), with the modal loop nested in it. Even
    // when both clients have finished, the outer loop can return only after the modal one has
    // ended.
    runInThreads(std::move(clients));
    EXPECT_FALSE(first);  // not acknowledged in time: the client reports failure
    EXPECT_TRUE(second);  // served inside the modal loop
    // Let the modal loop end and the server tidy up, then serve again.
    EXPECT_TRUE(waitFor([&] { return received.size() == 2; }));
    EXPECT_TRUE(executeInThread(QStringLiteral("op:after")));
    EXPECT_EQ(received, (QStringList{QStringLiteral("op:modal"), QStringLiteral("op:during"),
                                     QStringLiteral("op:after")}));
}

TEST_F(ServerFixture, ClientsThatLeaveAtOnceAreForgottenWithoutCost)
{
    const QByteArray whole = frameOf("op:left at once");
    struct Case { const char *name; QByteArray sent; QStringList heard; };
    // The whole frame is 19 bytes, 4 of header and 15 of text. Its first 6 hold the complete
    // header and just "op", so the server knows the length but must not deliver anything. Bytes
    // after the promised length must not turn into a second command.
    const std::vector<Case> cases = {
        {"says nothing", {}, {}},
        {"half a frame", whole.left(6), {}},
        {"whole frame, no wait for the answer", whole, {QStringLiteral("op:left at once")}},
        {"whole frame and more", whole + "trailing", {QStringLiteral("op:left at once")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        const int descriptors = openDescriptors();
        const int fd = connectRaw(server->socketPath());
        ASSERT_GE(fd, 0);
        if (!c.sent.isEmpty())
            ASSERT_EQ(::send(fd, c.sent.constData(), size_t(c.sent.size()), MSG_NOSIGNAL), c.sent.size());
        ::close(fd);
        // The server gets its first chance to run here, when the client has already sent
        // everything and closed. A loop that spins on the closed socket would use almost all of
        // the 300 ms, one that waits almost none, so half separates the two clearly.
        EXPECT_LT(cpuMsWhileServing(300), 150);
        EXPECT_EQ(received, c.heard);
        EXPECT_EQ(openDescriptors(), descriptors); // the server closed its end
    }

    // A client that leaves while the handler holds a modal loop.
    int waiting = connectRaw(server->socketPath());
    ASSERT_GE(waiting, 0);
    // -1 means that the handler has not finished its measurement; 0 is a valid reading, hence the
    // test for >= 0 below.
    qint64 cpuInModal = -1;
    // The handler closes the client's end itself, so the stream ends while the request is still
    // being handled. Setting waiting to -1 matters for op:after, which runs the handler again:
    // close(-1) merely fails, whereas the old number could by then belong to another descriptor.
    server->setExecuteHandler([&](const QString &s) {
        received << s;
        ::close(std::exchange(waiting, -1));
        cpuInModal = cpuMsWhileServing(300);
    });
    received.clear();
    const QByteArray modal = frameOf("op:modal");
    ASSERT_EQ(::send(waiting, modal.constData(), size_t(modal.size()), MSG_NOSIGNAL), modal.size());
    ASSERT_TRUE(waitFor([&] { return cpuInModal >= 0; }));
    EXPECT_LT(cpuInModal, 150);
    EXPECT_TRUE(executeInThread(QStringLiteral("op:after")));
    EXPECT_EQ(received, (QStringList{QStringLiteral("op:modal"), QStringLiteral("op:after")}));
}

// ---------------------------------------------------------------------------
// Other processes

TEST_F(ServerFixture, SecondProcessHandsOver)
{
    QProcess child;
    const QString command = QStringLiteral("op:\"/tmp/hand over ü.txt\"");
    // The child works out the socket path by itself from the runtime folder, so it has to be told
    // the folder this server uses.
    child.start(childProgram(), childArgs({QStringLiteral("send"), ddeRuntimeFolder(), kApp, kTopic, command}));
    ASSERT_TRUE(child.waitForStarted(5000));
    // waitForFinished() would block this thread, and with it the server that has to acknowledge
    // the child's command.
    EXPECT_TRUE(waitFor([&] { return child.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    EXPECT_EQ(received, QStringList{command});
}

TEST_F(ServerFixture, PeerOfAnotherUserIsDroppedUnheard)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a peer under another uid";
    // The stranger cannot be expected to reach this program where it was
    // built (a clone under a private home): it runs a copy from a folder it
    // can reach, and the server listens there too.
    const QString shared = folderOthersCanReach();
    if (shared.isEmpty())
        GTEST_SKIP() << "no folder here that another user can reach";
    QTemporaryDir stage(shared + QStringLiteral("/pellor-stranger-XXXXXX"));
    ASSERT_TRUE(stage.isValid());
    // QTemporaryDir creates its folder for the owner alone. 0711 lets the stranger pass through to
    // names it is given, without being able to list them.
    ASSERT_EQ(::chmod(QFile::encodeName(stage.path()).constData(), 0711), 0);
    const QString program = stage.filePath(QStringLiteral("peer"));
    ASSERT_TRUE(QFile::copy(childProgram(), program));
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);
    const QString strangerTemp = stage.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(strangerTemp));
    ASSERT_EQ(::chown(QFile::encodeName(strangerTemp).constData(), kStranger, kStranger), 0);

    const QString runtime = stage.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkdir(runtime));
    // The folder must be private while the server chooses its path, since a runtime folder open to
    // others is passed over for the fallback. It is opened further down, after listen() has
    // succeeded.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    {
        const EnvironmentValue runtimeDir("XDG_RUNTIME_DIR", runtime);
        // The assignment destroys the server that SetUp() made, so the handler has to be set again
        // on the new one.
        server = std::make_unique<DdeServer>(kApp, kTopic);
        server->setExecuteHandler([this](const QString &s) { received << s; });
        ASSERT_TRUE(server->listen());
    }
    const QString path = server->socketPath();
    ASSERT_TRUE(path.startsWith(runtime + QLatin1Char('/'))) << path.toStdString();
    // Open the doors that the folder and socket modes keep shut, so that only
    // the peer check stands between the stranger and the handler.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0711), 0);
    // On Linux, connecting to a Unix socket needs write permission on its file.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), strangerTemp);
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(strangerTemp);
    // Runs in the child between fork and exec. The group has to change first, because after
    // setuid() the process no longer has the right to change it. _exit() ends the child without
    // running the exit handlers copied from the test program.
    child.setChildProcessModifier([] {
        if (::setgid(kStranger) != 0 || ::setuid(kStranger) != 0)
            ::_exit(3);
    });
    child.start(program, childArgs({QStringLiteral("raw"), path, QStringLiteral("op:/etc/shadow")}));
    if (!child.waitForStarted(5000))
        GTEST_SKIP() << "another user cannot run a program from " << shared.toStdString() << ": "
                     << child.errorString().toStdString();
    EXPECT_TRUE(waitFor([&] { return child.state() == QProcess::NotRunning; }, 20000));
    const QByteArray out = child.readAllStandardOutput();
    // "connected" proves that the stranger got past the file permissions, so the missing
    // acknowledgement comes from the server and not from a connection that failed.
    EXPECT_EQ(pellor::test::ddeChildSaid(out), (QByteArrayList{"connected", "no-ack"}))
        << out.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_TRUE(received.isEmpty());
    // The stage folder is a local and is removed when this body ends, whereas the server is a
    // member of the fixture and would otherwise outlive it.
    server.reset(); // before its folder goes
}

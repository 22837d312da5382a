#include "platform/ftp/FtpSession.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace pellor::platform {

namespace {

// A request that waits on the server longer than this has lost it.
constexpr long kConnectSeconds = 20;
constexpr long kReplySeconds = 30;
constexpr long kStalledSeconds = 30;

// libcurl is loaded when FTP is first used, not linked: it brings some
// twenty libraries that every start would otherwise load and relocate.
struct CurlApi
{
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_reset) easy_reset = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    bool loaded = false;
};

const CurlApi &curlLib()
{
    static const CurlApi api = [] {
        CurlApi a;
        QLibrary library(QStringLiteral("curl"), 4);
        if (!library.load())
            return a;
        const auto find = [&library](auto &slot, const char *name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(library.resolve(name));
            return slot != nullptr;
        };
        a.loaded = find(a.global_init, "curl_global_init") && find(a.easy_init, "curl_easy_init")
            && find(a.easy_cleanup, "curl_easy_cleanup") && find(a.easy_reset, "curl_easy_reset")
            && find(a.easy_setopt, "curl_easy_setopt") && find(a.easy_perform, "curl_easy_perform")
            && find(a.easy_getinfo, "curl_easy_getinfo") && find(a.easy_strerror, "curl_easy_strerror")
            && find(a.slist_append, "curl_slist_append") && find(a.slist_free_all, "curl_slist_free_all");
        if (a.loaded)
            a.global_init(CURL_GLOBAL_DEFAULT);
        return a;
    }();
    return api;
}

QString curlErrorText(CURLcode code)
{
    if (!curlLib().loaded)
        return QStringLiteral("FTP needs the libcurl library (libcurl.so.4), which could not be loaded.");
    return QString::fromUtf8(curlLib().easy_strerror(code));
}

// A host name or address, nothing that could change the URL around it.
bool isPlainHost(const QString &host)
{
    if (host.isEmpty())
        return false;
    for (QChar c : host)
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u':' || c == u'[' || c == u']'))
            return false;
    return true;
}

QString hostOf(QString url)
{
    url = url.trimmed();
    if (url.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        url = url.mid(6);
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    QString line = QString::fromUtf8(data, qsizetype(size * count));
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    static_cast<FtpReplyLines *>(user)->add(line);
    return size * count;
}

QByteArray encodedPath(const QString &name)
{
    return QUrl::toPercentEncoding(name, "/");
}

struct Slist
{
    curl_slist *list = nullptr;
    ~Slist() { curlLib().slist_free_all(list); }
    void add(const QString &text) { list = curlLib().slist_append(list, text.toUtf8().constData()); }
};

} // namespace

struct FtpSession::Request
{
    QByteArray path;           // after the host's "/", percent-encoded
    QStringList quote;         // after the change to the current folder
    bool noBody = false;
    bool upload = false;
    bool opening = false;      // only open() may reach a server while closed
    const QByteArray *source = nullptr; // upload
    QByteArray *sink = nullptr;         // download or listing
    qint64 limit = 0;                   // the most the sink may hold; 0: no limit
    bool overLimit = false;
    const FtpProgress *progress = nullptr;
    std::atomic<bool> *abort = nullptr;

    // Worker side.
    qint64 sent = 0;
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    FtpReplyLines replies;
    QString entryPath;
};

namespace {

size_t onWrite(char *data, size_t size, size_t count, void *user)
{
    auto *request = static_cast<FtpSession::Request *>(user);
    const qint64 n = qint64(size * count);
    if (request->limit > 0 && request->sink->size() + n > request->limit) {
        request->overLimit = true;
        return 0; // stops the transfer
    }
    request->sink->append(data, qsizetype(n));
    return size * count;
}

size_t onRead(char *buffer, size_t size, size_t count, void *user)
{
    auto *request = static_cast<FtpSession::Request *>(user);
    const qint64 left = request->source->size() - request->sent;
    const qint64 n = std::min<qint64>(left, qint64(size * count));
    memcpy(buffer, request->source->constData() + request->sent, size_t(n));
    request->sent += n;
    return size_t(n);
}

} // namespace

bool FtpOutcome::connectionLost() const
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_PARTIAL_FILE:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_LOGIN_DENIED:
        return true;
    default:
        return false;
    }
}

FtpSession::FtpSession() = default;

FtpSession::~FtpSession() { releaseHandle(); }

FtpSession &FtpSession::shared()
{
    static FtpSession session;
    return session;
}

FtpLimits &FtpSession::limits()
{
    static FtpLimits limits;
    return limits;
}

bool FtpSession::IsSafeCommandText(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

void FtpSession::releaseHandle()
{
    if (m_curl)
        curlLib().easy_cleanup(static_cast<CURL *>(m_curl));
    m_curl = nullptr;
}

void FtpSession::close()
{
    m_open = false;
    m_dir.clear();
    m_site.password.clear(); // kept no longer than the session needs it
    if (m_busy) {
        // The running request stops at its next turn and frees the handle.
        m_abort = true;
        m_closeWhenDone = true;
        return;
    }
    releaseHandle();
}

FtpOutcome FtpSession::perform(Request &request)
{
    // One request at a time on the one handle: a second one asked for from
    // the event loop of the first waits for it.
    while (m_busy) {
        QEventLoop pause;
        QTimer::singleShot(5, &pause, &QEventLoop::quit);
        pause.exec();
    }
    FtpOutcome outcome;
    if (!m_open && !request.opening) {
        outcome.code = CURLE_COULDNT_CONNECT;
        outcome.errorText = QStringLiteral("Not connected");
        return outcome;
    }
    if (!isPlainHost(m_site.host)) {
        outcome.code = CURLE_URL_MALFORMAT;
        outcome.errorText = curlErrorText(CURLE_URL_MALFORMAT);
        return outcome;
    }
    const auto unsafe = [](const QString &command) { return !IsSafeCommandText(command); };
    if (std::any_of(request.quote.cbegin(), request.quote.cend(), unsafe) || unsafe(m_dir)) {
        outcome.code = CURLE_BAD_FUNCTION_ARGUMENT;
        outcome.errorText = QStringLiteral("A name holds a control character.");
        return outcome;
    }
    if (!curlLib().loaded) {
        outcome.code = CURLE_FAILED_INIT;
        outcome.errorText = curlErrorText(CURLE_FAILED_INIT);
        return outcome;
    }
    if (!m_curl)
        m_curl = curlLib().easy_init();
    auto *curl = static_cast<CURL *>(m_curl);
    if (!curl) {
        outcome.code = CURLE_FAILED_INIT;
        outcome.errorText = curlErrorText(CURLE_FAILED_INIT);
        return outcome;
    }
    m_busy = true;
    m_abort = false;
    request.abort = &m_abort;

    // Options go back to their defaults; the live connection stays.
    curlLib().easy_reset(curl);
    const QByteArray url = "ftp://" + m_site.host.toUtf8() + ':' + QByteArray::number(m_site.port) + '/' + request.path;
    const QByteArray user = m_site.user.toUtf8();
    const QByteArray password = m_site.password.toUtf8();
    curlLib().easy_setopt(curl, CURLOPT_URL, url.constData());
    curlLib().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curlLib().easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curlLib().easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curlLib().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curlLib().easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curlLib().easy_setopt(curl, CURLOPT_TRANSFERTEXT, 1L);
    curlLib().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curlLib().easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kReplySeconds);
    curlLib().easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curlLib().easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    curlLib().easy_setopt(curl, CURLOPT_BUFFERSIZE, 512L * 1024);
    curlLib().easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, 2L * 1024 * 1024);
    curlLib().easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curlLib().easy_setopt(curl, CURLOPT_HEADERDATA, &request.replies);
    curlLib().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curlLib().easy_setopt(curl, CURLOPT_XFERINFODATA, &request);
    curlLib().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION,
                     +[](void *user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) -> int {
                         auto *r = static_cast<Request *>(user);
                         r->done = r->upload ? qint64(ulnow) : qint64(dlnow);
                         r->total = r->upload ? qint64(ultotal) : qint64(dltotal);
                         return r->abort->load() ? 1 : 0;
                     });

    // The server's folder first, so a connection made again starts where the user was.
    Slist quote;
    if (!m_dir.isEmpty())
        quote.add(QStringLiteral("CWD ") + m_dir);
    for (const QString &command : std::as_const(request.quote))
        quote.add(command);
    if (quote.list)
        curlLib().easy_setopt(curl, CURLOPT_QUOTE, quote.list);

    if (request.noBody)
        curlLib().easy_setopt(curl, CURLOPT_NOBODY, 1L);
    if (request.sink) {
        curlLib().easy_setopt(curl, CURLOPT_WRITEFUNCTION, onWrite);
        curlLib().easy_setopt(curl, CURLOPT_WRITEDATA, &request);
    }
    if (request.upload) {
        curlLib().easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curlLib().easy_setopt(curl, CURLOPT_READFUNCTION, onRead);
        curlLib().easy_setopt(curl, CURLOPT_READDATA, &request);
        curlLib().easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.source->size()));
    }

    // The transfer runs on a worker; this thread's event loop goes on meanwhile.
    std::atomic<bool> finished{false};
    CURLcode code = CURLE_OK;
    QEventLoop waiting;
    std::thread worker([&] {
        code = curlLib().easy_perform(curl);
        finished = true;
        QMetaObject::invokeMethod(&waiting, "quit", Qt::QueuedConnection);
    });
    QTimer ticker;
    if (request.progress && *request.progress) {
        QObject::connect(&ticker, &QTimer::timeout, [&request] { (*request.progress)(request.done, request.total); });
        ticker.start(50);
    }
    if (QCoreApplication::instance()) {
        while (!finished)
            waiting.exec();
    }
    worker.join();
    ticker.stop();

    outcome.code = int(code);
    outcome.errorText = curlErrorText(code);
    curlLib().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.reply);
    outcome.transferred = request.upload ? request.sent : (request.sink ? request.sink->size() : 0);
    outcome.overLimit = request.overLimit;
    if (!request.replies.replies.isEmpty())
        outcome.replyText = request.replies.replies.constLast();
    if (request.replies.multi)
        outcome.replyText = request.replies.open;
    if (!outcome.replyText.isEmpty())
        m_lastReply = outcome.replyText;
    if (request.noBody && !m_dir.size()) {
        char *entry = nullptr;
        if (curlLib().easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
            request.entryPath = QString::fromUtf8(entry);
    }
    // A PWD among the commands tells where the server now is.
    for (const QString &reply : std::as_const(request.replies.replies))
        if (const QString folder = FtpFolderOfReply(reply); !folder.isEmpty())
            request.entryPath = folder;
    if (outcome.ok() && request.progress && *request.progress)
        (*request.progress)(outcome.transferred, outcome.transferred);

    m_busy = false;
    if (m_closeWhenDone) {
        m_closeWhenDone = false;
        releaseHandle();
        if (outcome.ok()) {
            outcome.code = CURLE_ABORTED_BY_CALLBACK;
            outcome.errorText = curlErrorText(CURLE_ABORTED_BY_CALLBACK);
        }
    }
    return outcome;
}

FtpOutcome FtpSession::open(const FtpSite &site)
{
    close();
    m_site = site;
    m_site.host = hostOf(site.host);
    Request request;
    request.noBody = true;
    request.opening = true;
    FtpOutcome outcome = perform(request);
    if (!outcome.ok()) {
        m_site.password.clear();
        releaseHandle();
        return outcome;
    }
    m_open = true;
    // A folder named with control characters could never be sent back in a
    // command: the session then works where the login left it.
    m_dir = IsSafeCommandText(request.entryPath) ? request.entryPath : QString();
    return outcome;
}

FtpOutcome FtpSession::changeDir(const QString &path)
{
    Request request;
    request.noBody = true;
    request.quote = {QStringLiteral("CWD ") + path, QStringLiteral("PWD")};
    FtpOutcome outcome = perform(request);
    // The server's own name for where it went, unless that name holds control
    // characters: then the path it was sent to, which it accepted.
    if (outcome.ok() && !request.entryPath.isEmpty() && m_open)
        m_dir = IsSafeCommandText(request.entryPath) ? request.entryPath : path;
    return outcome;
}

FtpOutcome FtpSession::list(std::vector<FtpEntry> &entries)
{
    entries.clear();
    QByteArray listing;
    Request request;
    request.sink = &listing;
    request.limit = limits().listing;
    FtpOutcome outcome = perform(request);
    if (outcome.overLimit)
        listing.truncate(listing.lastIndexOf('\n') + 1); // whole lines only
    if (outcome.ok() || outcome.overLimit)
        entries = ParseFtpListing(listing);
    return outcome;
}

FtpOutcome FtpSession::command(const QStringList &commands)
{
    Request request;
    request.noBody = true;
    request.quote = commands;
    return perform(request);
}

FtpOutcome FtpSession::download(const QString &name, QByteArray &data, const FtpProgress &progress)
{
    data.clear();
    if (!IsSafeCommandText(name) || name.isEmpty() || name.endsWith(u'/')) {
        FtpOutcome outcome;
        outcome.code = CURLE_REMOTE_FILE_NOT_FOUND;
        outcome.errorText = curlErrorText(CURLE_REMOTE_FILE_NOT_FOUND);
        return outcome;
    }
    Request request;
    request.path = encodedPath(name);
    request.sink = &data;
    request.limit = limits().download;
    request.progress = &progress;
    return perform(request);
}

FtpOutcome FtpSession::upload(const QString &name, const QByteArray &data, const FtpProgress &progress)
{
    if (!IsSafeCommandText(name) || name.isEmpty() || name.endsWith(u'/')) {
        FtpOutcome outcome;
        outcome.code = CURLE_UPLOAD_FAILED;
        outcome.errorText = curlErrorText(CURLE_UPLOAD_FAILED);
        return outcome;
    }
    Request request;
    request.path = encodedPath(name);
    request.upload = true;
    request.source = &data;
    request.progress = &progress;
    return perform(request);
}

} // namespace pellor::platform

// The web engine's side of DesignEdit, in the component loaded on first use.

#include "platform/webview/DesignEdit.h"
#include "platform/webview/engine/DesignScript.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QBuffer>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <memory>

namespace {

using namespace pellor::platform;

// Runs an HTML editing control on a web engine page. The document is loaded through a URL scheme
// of its own, and a script injected into this world reports the page's state through a web channel
// to Bridge. The view keeps the last report and answers status queries from it; commands go the
// other way as page actions or script calls, and only reading the HTML back waits for the page.
// Between LoadDocument and the page's first report, commands do nothing and queries give empty or
// unsupported answers.
constexpr quint32 kWorld = QWebEngineScript::ApplicationWorld;

// The document and the files it names are served under a scheme of the
// design view's own: a file URL would let the engine judge the document by
// its name, and the design copy's ".tmp" shows as plain text. Schemes are
// fixed before the engine starts, which is when this component is loaded.
const QByteArray kScheme = QByteArrayLiteral("pellor-design");
// Set by a static initialiser, so it runs as the library is loaded. It reads kScheme, which must
// stay defined above it: statics of one file are initialised in order.
const bool kSchemeRegistered = [] {
    QWebEngineUrlScheme scheme(kScheme);
    // Path syntax means a URL with no host or port, just as designUrl builds it: /site/x.tmp
    // becomes pellor-design:/site/x.tmp.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local access lets the document show file URLs too, which the Image command inserts for
    // pictures outside its folder.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
    return true;
}();

// Serves the file that the URL's path names. Relative names in the document resolve against its
// own path, so img/a.png in /site/x.tmp arrives here as /site/img/a.png.
class LocalFiles final : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QString path = job->requestUrl().path();
        // The engine reads the file after this function has returned, so the job owns it: it lives
        // as long as the request and goes with it, also when the request fails.
        auto *file = new QFile(path, job);
        if (!QFileInfo(path).isFile() || !file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The design copy is always written as UTF-8, whatever charset the
        // page itself names (it was read in its own encoding before).
        const QByteArray mime = path.endsWith(QLatin1String(".tmp"))
                                    ? QByteArrayLiteral("text/html;charset=utf-8")
                                    : QMimeDatabase().mimeTypeForFile(path).name().toLatin1();
        job->reply(mime, file);
    }
};

// Built from its parts, not parsed from text, so a # or ? in a file name stays in the path. The
// page compares the URL it is asked to load with this one.
QUrl designUrl(const QString &path)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setPath(path);
    return url;
}

// Whatever the document names on the network stays there: a design view
// shows files that came from anywhere, and a fetch would tell their server.
class LocalOnly final : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    // Asked for the requests of the profile's pages, pictures and style sheets included. The list
    // names what may pass; other schemes, such as http and https, are blocked.
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString scheme = info.requestUrl().scheme();
        if (scheme != QString::fromLatin1(kScheme) && scheme != QLatin1String("file") && scheme != QLatin1String("data")
            && scheme != QLatin1String("blob") && scheme != QLatin1String("qrc"))
            info.block(true);
    }
};

// One profile for every design view: no disk cache, no cookies kept, and one
// renderer shared by all (each further view then costs a few megabytes).
QWebEngineProfile *designProfile()
{
    // The application object owns the profile. The pointer turns null when the profile is deleted,
    // so it never dangles.
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(qApp); // off the record
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        // The profile does not take ownership of the interceptor or the handler, so both are made
        // its children.
        profile->setUrlRequestInterceptor(new LocalOnly(profile));
        profile->installUrlSchemeHandler(kScheme, new LocalFiles(profile));
        // The web channel's client code goes ahead of the design script in one source, so what it
        // defines is there when the design script starts.
        QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        QString source;
        if (channelScript.open(QIODevice::ReadOnly))
            source = QString::fromUtf8(channelScript.readAll());
        QWebEngineScript script;
        script.setName(QStringLiteral("pellor-design"));
        script.setSourceCode(source + QString::fromUtf8(kDesignScript));
        // Must be the world that the channel and the runJavaScript calls use: each world has its
        // own globals, and window.__pellor would not be found from another.
        script.setWorldId(kWorld);
        // At this point the document has been parsed, but its pictures may still be loading.
        script.setInjectionPoint(QWebEngineScript::DocumentReady);
        script.setRunsOnSubFrames(false);
        profile->scripts()->insert(script);
    }
    return profile;
}

class DesignPage final : public QWebEnginePage
{
public:
    explicit DesignPage(QObject *parent)
        : QWebEnginePage(designProfile(), parent)
    {
        QWebEngineSettings *s = settings();
        // This stops the page's own scripts, which belong to the main world; the design script
        // runs in the application world and is not affected.
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    }

    QUrl allowed; // the one document this page may load

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        // A refresh tag or a clicked link would replace the document being
        // edited; only the load the host asked for goes through.
        if (!isMainFrame)
            return false;
        if (!allowed.isEmpty() && url == allowed) {
            // The permit is good for one load. A document that refreshes to its own address
            // matches the URL but finds the permit gone, and is refused.
            allowed.clear();
            return true;
        }
        return false;
    }
};

// The object the page's script sees as "host". Its public slots can be called over the channel and
// pass each call to the function the view has set. Q_OBJECT in a .cpp file is why the .moc file is
// included at the end.
class Bridge final : public QObject
{
    Q_OBJECT
public:
    std::function<void(const QVariantMap &)> onReady, onStatus;
    std::function<void(int)> onUserEvent;

public slots:
    void ready(const QVariantMap &status)
    {
        if (onReady)
            onReady(status);
    }
    void status(const QVariantMap &status)
    {
        if (onStatus)
            onStatus(status);
    }
    void userEvent(int kind)
    {
        if (onUserEvent)
            onUserEvent(kind);
    }
};

class EngineDesignEdit final : public QWebEngineView, public DesignEdit
{
public:
    explicit EngineDesignEdit(QWidget *parent)
        : QWebEngineView(parent)
        , m_page(new DesignPage(this))
    {
        setPage(m_page);
        auto *channel = new QWebChannel(this);
        channel->registerObject(QStringLiteral("host"), &m_bridge);
        // Bound to kWorld, so the channel is offered to the design script and not to scripts of
        // the page.
        m_page->setWebChannel(channel, kWorld);
        // Events reach the host between its calls, never inside a channel
        // call: a synchronous read started there would never finish.
        m_bridge.onReady = [this](QVariantMap status) {
            // The HTML and the format names are taken out of the map before it is kept, so
            // m_status holds no second copy of the document.
            m_loadedHtml = status.take(QStringLiteral("html")).toString();
            m_formats = status.take(QStringLiteral("formats")).toStringList();
            take(status);
            later([this] {
                if (m_events.documentComplete)
                    m_events.documentComplete();
            });
        };
        m_bridge.onStatus = [this](const QVariantMap &status) {
            // The report is stored at once and the event sent later, so the handler reads the
            // newest state even if another report has come in between.
            take(status);
            later([this] {
                if (m_events.displayChanged)
                    m_events.displayChanged();
            });
        };
        m_bridge.onUserEvent = [this](int kind) {
            later([this, kind] {
                // Kind 0 is a mouse press, and other values count as a key. The handler is looked
                // up on delivery, so one set in the meantime is the one called.
                const auto &event = kind == 0 ? m_events.mouseDown : m_events.keyPress;
                if (event)
                    event();
            });
        };
        // Turns off the engine's own menu and sends the request to contextMenu.
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, &EngineDesignEdit::contextMenu);
        // The engine puts the focus on a widget inside the view, so the view's descendants are
        // checked too. The widget losing focus is not looked at: a move within the view reports
        // focus again.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && (now == this || isAncestorOf(now)) && m_events.gotFocus)
                m_events.gotFocus();
        });
    }

    QWidget *widget() override { return this; }

    // True means only that the load has been asked for; documentComplete tells when the document
    // can be read and edited.
    bool LoadDocument(const QString &path) override
    {
        QFileInfo file(path);
        if (!file.isFile() || !file.isReadable())
            return false;
        m_path = file.absoluteFilePath();
        // Taken back before the new load, so the host is not given the old document's HTML or
        // dirty state while the new one is on its way.
        m_loaded = false;
        m_loadedHtml.clear();
        m_status.clear();
        const QUrl url = designUrl(m_path);
        // Must be set before load(), because acceptNavigationRequest refuses a URL that is not
        // announced here.
        m_page->allowed = url;
        m_page->load(url);
        return true;
    }

    QString DocumentHTML() override
    {
        // An empty string is also what comes back when the page does not answer in time, so empty
        // does not prove an empty document.
        if (!m_loaded)
            return QString();
        return run(QStringLiteral("window.__pellor.html()")).toString();
    }

    QString LoadedHTML() const override { return m_loaded ? m_loadedHtml : QString(); }

    bool IsDirty() const override { return m_status.value(QStringLiteral("dirty")).toBool(); }

    int QueryStatus(int command) const override
    {
        if (!m_loaded)
            return StatusNotSupported;
        // Asked of the clipboard itself: it can change without the page sending a report.
        if (command == decmd::Paste) {
            const QMimeData *data = QApplication::clipboard()->mimeData();
            return data && (data->hasText() || data->hasHtml() || data->hasImage()) ? StatusEnabled : StatusDisabled;
        }
        // A command the last report does not list counts as not supported.
        return m_statusOf.value(command, StatusNotSupported);
    }

    QVariant ExecCommand(int command, int option, const QVariant &input) override
    {
        if (!m_loaded)
            return QVariant();
        switch (command) {
        // The Get commands answer from the last report, without a call to the page.
        case decmd::GetBlockFmt:
            return m_status.value(QStringLiteral("block")).toString();
        case decmd::GetFontName:
            return m_status.value(QStringLiteral("fontName")).toString();
        case decmd::GetFontSize:
            return m_status.value(QStringLiteral("fontSize")).toInt();
        case decmd::GetForeColor:
            return m_status.value(QStringLiteral("fore")).toInt();
        case decmd::GetBackColor:
            return m_status.value(QStringLiteral("back")).toInt();
        case decmd::GetBlockFmtNames:
            return m_formats;
        case decmd::Copy: return trigger(QWebEnginePage::Copy);
        case decmd::Cut: return trigger(QWebEnginePage::Cut);
        case decmd::Paste: return trigger(QWebEnginePage::Paste);
        case decmd::Undo: return trigger(QWebEnginePage::Undo);
        case decmd::Redo: return trigger(QWebEnginePage::Redo);
        case decmd::SelectAll: return trigger(QWebEnginePage::SelectAll);
        case decmd::InsertTable: {
            const auto param = input.canConvert<InsertTableParam>() ? input.value<InsertTableParam>()
                                                                     : InsertTableParam();
            // Without a row and a column there is no table: 0 rows by 3 columns sends nothing and
            // returns an invalid value, as a cancelled prompt does below.
            if (param.NumRows <= 0 || param.NumCols <= 0)
                return QVariant();
            return exec(command, tableHtml(param));
        }
        case decmd::Hyperlink: {
            QString url = input.toString();
            // Only the don't-prompt option together with an address skips the question. Otherwise
            // the host is asked, with the given address as a start; no handler or an empty answer
            // cancels the command.
            if (option != OptionDontPrompt || url.isEmpty()) {
                url = m_events.askHyperlink ? m_events.askHyperlink(url) : QString();
                if (url.isEmpty())
                    return QVariant();
            }
            return exec(command, url);
        }
        case decmd::Image: {
            QString picture = input.toString();
            if (option != OptionDontPrompt || picture.isEmpty()) {
                picture = m_events.askPicture ? m_events.askPicture() : QString();
                if (picture.isEmpty())
                    return QVariant();
            }
            // A picture beside the document is named as the page names its own.
            const QString relative = QDir(QFileInfo(m_path).absolutePath()).relativeFilePath(picture);
            return exec(command, QFileInfo(picture).isAbsolute() && !relative.startsWith(QLatin1String(".."))
                                     ? relative : QUrl::fromLocalFile(picture).toString());
        }
        default:
            return exec(command, input);
        }
    }

    void PasteHTML(const QString &html) override
    {
        // Sent as command -1 by the same route as the others, so a paste keeps its place among
        // them.
        if (m_loaded)
            exec(-1, html);
    }

    QString SelectionType() const override
    {
        return m_loaded ? m_status.value(QStringLiteral("selType")).toString() : QString();
    }

    // Meant to be called from within the showContextMenu event: contextMenu empties both lists
    // before raising it and reads them right after.
    void SetContextMenu(const QStringList &texts, const QList<int> &states) override
    {
        m_menuTexts = texts;
        m_menuStates = states;
    }

    void SetShowBorders(bool on) override
    {
        // Kept even before a document is loaded; the first report of each load applies it.
        m_borders = on;
        applyStyle();
    }
    void SetShowDetails(bool on) override
    {
        m_details = on;
        applyStyle();
    }
    void SetFocus() override { setFocus(); }
    void setEvents(Events events) override { m_events = std::move(events); }

private:
    // Runs fn from the event loop, after the current call has returned. The view is the timer's
    // context, so a call still waiting when the view is deleted is dropped.
    void later(std::function<void()> fn)
    {
        QTimer::singleShot(0, this, std::move(fn));
    }

    void take(const QVariantMap &status)
    {
        // Read before the flag is raised. The flag must be up before applyStyle runs, since that
        // does nothing on an unloaded view, and a newly loaded document has no style sheet from
        // the view yet.
        const bool first = !m_loaded;
        m_loaded = true;
        m_status = status;
        m_statusOf.clear();
        const QVariantMap codes = status.value(QStringLiteral("status")).toMap();
        // Script objects have text keys, so an entry "5": 3 becomes the number 5 with status 3.
        for (auto it = codes.cbegin(); it != codes.cend(); ++it)
            m_statusOf.insert(it.key().toInt(), it.value().toInt());
        if (first)
            applyStyle();
    }

    QVariant trigger(QWebEnginePage::WebAction action)
    {
        // The true returned below says the action was handed to the page, not that it changed
        // anything.
        m_page->triggerAction(action);
        return true;
    }

    QVariant exec(int command, const QVariant &input)
    {
        // Commands go in order with the reads after them; the page answers
        // with a new status when the command has changed anything.
        const QString call = QStringLiteral("window.__pellor.exec(%1, %2)")
                                 .arg(command)
                                 .arg(jsValue(input));
        // The input was filled in last, so a %1 inside pasted text is not mistaken for a
        // placeholder. Nothing waits here, and true means only that the call was sent.
        m_page->runJavaScript(call, kWorld);
        return true;
    }

    // Writes a value as a script literal: null for an invalid one, bare digits for the three
    // number types, and a quoted string for the rest, so a boolean goes over as "true" in quotes.
    static QString jsValue(const QVariant &value)
    {
        if (!value.isValid())
            return QStringLiteral("null");
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double)
            return value.toString();
        QString text = value.toString();
        QString out = QStringLiteral("\"");
        for (const QChar c : text) {
            if (c == u'"' || c == u'\\')
                out += u'\\' + QString(c);
            else if (c.unicode() < 0x20 || c == QChar(0x2028) || c == QChar(0x2029))
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
        return out + u'"';
    }

    // Runs a script in the editing world and waits for its answer. The
    // answer's state is shared with the callback, which may come after a
    // time-out has given up on it.
    QVariant run(const QString &script)
    {
        struct Answer
        {
            QVariant value;
            bool done = false;
            QEventLoop loop;
        };
        auto answer = std::make_shared<Answer>();
        m_page->runJavaScript(script, kWorld, [answer](const QVariant &v) {
            answer->value = v;
            answer->done = true;
            answer->loop.quit();
        });
        // Waiting is skipped if the answer is already there: its quit() would have come before
        // exec() and been lost, leaving the loop to run until the time-out.
        if (!answer->done) {
            // Gives up after 10 seconds; the value is then still invalid and reads as an empty
            // string.
            QTimer::singleShot(10000, &answer->loop, &QEventLoop::quit);
            // User input is held back, but timers and channel messages still run, so events put
            // off by later() can reach the host during this wait.
            answer->loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        return answer->value;
    }

    void applyStyle()
    {
        if (!m_loaded)
            return;
        // An adopted sheet is the page's look only: it never shows in the HTML.
        QString css;
        // The sheet is put together from both flags each time and replaces no markup. Outlines
        // take up no room, so switching them on does not shift the layout.
        if (m_borders)
            css += QStringLiteral("table, td, th { outline: 1px dotted #808080; }");
        if (m_details)
            css += QStringLiteral("div, span, form, p { outline: 1px dashed #c0c0c0; }");
        m_page->runJavaScript(QStringLiteral("window.__pellor.style(%1)").arg(jsValue(css)), kWorld);
    }

    void contextMenu(const QPoint &at)
    {
        if (!m_loaded)
            return;
        // Emptied first, so a host that sets no menu for this click gets none, not the previous
        // one.
        m_menuTexts.clear();
        m_menuStates.clear();
        if (m_events.showContextMenu)
            m_events.showContextMenu(at.x(), at.y());
        if (m_menuTexts.isEmpty())
            return;
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("designContextMenu"));
        // popup() returns at once while the menu stays open, so the menu must outlive this
        // function and delete itself when closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (int i = 0; i < m_menuTexts.size(); ++i) {
            // An empty text is a separator but still uses up its index: for Cut, empty, Paste the
            // host is told 0 or 2, the places in its own list.
            if (m_menuTexts[i].isEmpty()) {
                menu->addSeparator();
                continue;
            }
            QAction *item = menu->addAction(m_menuTexts[i]);
            // Only state 2 disables an item. A list shorter than the texts gives 0 for the rest,
            // which leaves them enabled.
            item->setEnabled(m_menuStates.value(i) != 2);
            connect(item, &QAction::triggered, this, [this, i] {
                later([this, i] {
                    if (m_events.contextMenuAction)
                        m_events.contextMenuAction(i);
                });
            });
        }
        menu->popup(mapToGlobal(at));
    }

    DesignPage *m_page;
    Bridge m_bridge;
    Events m_events;
    QString m_path;
    QString m_loadedHtml;
    bool m_loaded = false;
    bool m_borders = false;
    bool m_details = false;
    // The last report whole, with its command codes unpacked into m_statusOf; take() replaces both
    // together.
    QVariantMap m_status;
    QHash<int, int> m_statusOf;
    QStringList m_formats;
    QStringList m_menuTexts;
    QList<int> m_menuStates;
};

} // namespace

// C linkage keeps the exported name plain, so it can be looked up by that text. The parent widget
// owns the returned view.
extern "C" Q_DECL_EXPORT pellor::platform::DesignEdit *pellorCreateDesignEdit(QWidget *parent)
{
    return new EngineDesignEdit(parent);
}

#include "DesignEditEngine.moc"

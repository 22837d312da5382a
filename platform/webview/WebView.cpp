#include "platform/webview/WebView.h"

#include "platform/components/ComponentFactory.h"
#include "platform/webview/EngineComponent.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QTextBrowser>
#include <QTimer>

#include <memory>

// The toolkit's own setter of the context that every OpenGL user shares: the
// application object calls it at its start when Qt::AA_ShareOpenGLContexts
// is set before it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace pellor::platform {

namespace {

using Factory = WebView *(*)(QWidget *);

// Shows local pages as rich text: what help needs when the engine is missing.
class TextWebView final : public QTextBrowser, public WebView
{
public:
    explicit TextWebView(QWidget *parent)
        : QTextBrowser(parent)
    {
        setOpenLinks(true);
        setOpenExternalLinks(false);
    }

    QWidget *widget() override { return this; }
    QUrl url() const override { return m_url; }
    void setLoadFinished(std::function<void(bool)> handler) override { m_loadFinished = std::move(handler); }
    void toPlainText(const std::function<void(const QString &)> &receiver) const override
    {
        receiver(QTextBrowser::toPlainText());
    }

    void load(const QUrl &url) override
    {
        m_url = url;
        const bool found = url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile();
        if (found) {
            setSource(url, QTextDocument::HtmlResource);
        } else {
            // What a browser shows for a page it cannot reach, so the view is never blank.
            setHtml(QStringLiteral("<h3>This page cannot be found</h3><p>%1</p>")
                        .arg(url.toDisplayString().toHtmlEscaped()));
        }
        // A browser reports its load after the call returns; so does this one.
        QTimer::singleShot(0, this, [this, found] {
            if (m_loadFinished)
                m_loadFinished(found);
        });
    }

private:
    QUrl m_url;
    std::function<void(bool)> m_loadFinished;
};

// What the application object does at its start for the engine, done the
// first time the engine is needed. Without a context the engine draws
// without OpenGL, as it does on a screen that has none.
void shareOpenGlContexts()
{
    if (QOpenGLContext::globalShareContext() || !qGuiApp)
        return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    auto *context = new QOpenGLContext(qGuiApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        delete context;
        return;
    }
    qt_gl_set_global_share_context(context);
    QObject::connect(context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
}

Factory engineFactory() { return reinterpret_cast<Factory>(engineFunction(webViewFactorySymbol)); }

} // namespace

WebView *createWebView(QWidget *parent)
{
    if (Factory factory = engineFactory())
        if (WebView *view = factory(parent))
            return view;
    return new TextWebView(parent);
}

bool webEngineAvailable() { return engineFactory() != nullptr; }

QFunctionPointer engineFunction(const char *symbol)
{
    // Only from the program's own folders, and only a library no other user
    // can have changed: loading it runs its code. Loaded once, found each time.
    static const bool shared = (shareOpenGlContexts(), true);
    Q_UNUSED(shared);
    return ComponentFactory::resolve(kWebEngineLibrary, symbol);
}

} // namespace pellor::platform

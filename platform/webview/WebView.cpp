#include "platform/webview/WebView.h"

#include "platform/paths/AppPaths.h"

#include <QFileInfo>
#include <QLibrary>
#include <QTextBrowser>
#include <QTimer>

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

Factory engineFactory()
{
    static const Factory factory = [] () -> Factory {
        QStringList places{AppPaths::componentsFolder()};
#ifdef PELLOR_COMPONENTS_BUILD_DIR
        places << QStringLiteral(PELLOR_COMPONENTS_BUILD_DIR); // programs run from the build tree
#endif
        for (const QString &place : std::as_const(places)) {
            QLibrary component(place + QStringLiteral("/pellor_webengine.so"));
            if (!component.load())
                continue;
            if (auto f = reinterpret_cast<Factory>(component.resolve(webViewFactorySymbol)))
                return f; // the library stays loaded for the rest of the run
        }
        return nullptr;
    }();
    return factory;
}

} // namespace

WebView *createWebView(QWidget *parent)
{
    if (Factory factory = engineFactory())
        if (WebView *view = factory(parent))
            return view;
    return new TextWebView(parent);
}

bool webEngineAvailable() { return engineFactory() != nullptr; }

} // namespace pellor::platform

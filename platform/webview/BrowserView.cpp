#include "platform/webview/BrowserView.h"

#include "platform/components/ComponentFactory.h"
#include "platform/webview/WebView.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QTimer>

namespace pellor::platform {

namespace {

using Factory = BrowserView *(*)(QWidget *);

// Local pages as rich text, for a program whose web engine cannot be loaded.
class TextBrowserView final : public QTextBrowser, public BrowserView
{
public:
    explicit TextBrowserView(QWidget *parent)
        : QTextBrowser(parent)
    {
        setOpenLinks(true);
        connect(this, &QTextBrowser::highlighted, this, [this](const QUrl &link) {
            if (m_status)
                m_status(link.toDisplayString());
        });
        connect(this, &QTextBrowser::sourceChanged, this, [this] { finishSoon(); });
    }

    QWidget *widget() override { return this; }
    void navigate(const QString &address) override
    {
        const QUrl url = addressToUrl(address);
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
            setSource(url); // reports through sourceChanged
            return;
        }
        m_shown = url;
        setHtml(QStringLiteral("<h3>This page cannot be shown</h3><p>%1</p>").arg(url.toDisplayString().toHtmlEscaped()));
        finishSoon();
    }
    void goBack() override { backward(); }
    void goForward() override { forward(); }
    void stop() override {}
    void reload() override { QTextBrowser::reload(); }
    bool busy() const override { return m_busy; }
    QString locationName() const override
    {
        const QString title = documentTitle();
        return title.isEmpty() ? locationUrl().toDisplayString() : title;
    }
    QUrl locationUrl() const override { return source().isEmpty() ? m_shown : source(); }
    void setStatusTextChange(std::function<void(const QString &)> handler) override { m_status = std::move(handler); }
    void setDownloadComplete(std::function<void()> handler) override { m_complete = std::move(handler); }

private:
    // A browser reports its load after the call returns; so does this one.
    void finishSoon()
    {
        m_busy = true;
        QTimer::singleShot(0, this, [this] {
            m_busy = false;
            if (m_complete)
                m_complete();
        });
    }

    QUrl m_shown;
    bool m_busy = false;
    std::function<void(const QString &)> m_status;
    std::function<void()> m_complete;
};

Factory engineFactory()
{
    // Only from the program's own folders, and only a library no other user
    // can have changed: loading it runs its code. Loaded once, found each time.
    return reinterpret_cast<Factory>(ComponentFactory::resolve(kWebEngineLibrary, browserViewFactorySymbol));
}

} // namespace

BrowserView *createBrowserView(QWidget *parent)
{
    if (Factory factory = engineFactory())
        if (BrowserView *view = factory(parent))
            return view;
    return new TextBrowserView(parent);
}

} // namespace pellor::platform

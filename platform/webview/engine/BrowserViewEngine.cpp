// The web engine's side of BrowserView: the preview browser's page view.

#include "platform/webview/BrowserView.h"

#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Puts a QWebEngineView behind the BrowserView interface and keeps a busy flag of its own beside
// the engine's load signals. The navigation calls raise the flag before the engine has started,
// and loadFinished lowers it, after a failed load too, before the completion handler runs, so that
// handler finds the view idle. Hovered links go to the status handler. Either handler may be
// unset.
class EngineBrowserView final : public QWebEngineView, public pellor::platform::BrowserView
{
public:
    explicit EngineBrowserView(QWidget *parent)
        : QWebEngineView(parent)
    {
        connect(this, &QWebEngineView::loadStarted, this, [this] { m_busy = true; });
        connect(this, &QWebEngineView::loadFinished, this, [this](bool) {
            m_busy = false;
            if (m_complete)
                m_complete();
        });
        // The engine sends an empty link when the pointer leaves one, so the handler gets empty
        // text and can clear its display.
        connect(page(), &QWebEnginePage::linkHovered, this, [this](const QString &link) {
            if (m_status)
                m_status(link);
        });
    }

    QWidget *widget() override { return this; }
    void navigate(const QString &address) override
    {
        const QUrl url = pellor::platform::addressToUrl(address);
        // An address that gives no valid URL leaves the page and the busy flag as they were.
        if (!url.isValid())
            return;
        m_busy = true; // from the call on, as a browser control is, not once the engine starts
        setUrl(url);
    }
    void goBack() override
    {
        // With nothing to go back to no load would start, and no loadFinished would come to lower
        // the flag.
        if (!history()->canGoBack())
            return;
        m_busy = true;
        back();
    }
    void goForward() override
    {
        if (!history()->canGoForward())
            return;
        m_busy = true;
        forward();
    }
    void stop() override
    {
        QWebEngineView::stop();
        // Lowered here, without waiting for a signal from the engine.
        m_busy = false;
    }
    void reload() override
    {
        m_busy = true;
        QWebEngineView::reload();
    }
    bool busy() const override { return m_busy; }
    QString locationName() const override
    {
        const QString name = title();
        return name.isEmpty() ? url().toDisplayString() : name;
    }
    QUrl locationUrl() const override { return url(); }
    void setStatusTextChange(std::function<void(const QString &)> handler) override { m_status = std::move(handler); }
    void setDownloadComplete(std::function<void()> handler) override { m_complete = std::move(handler); }

private:
    bool m_busy = false;
    std::function<void(const QString &)> m_status;
    std::function<void()> m_complete;
};

} // namespace

extern "C" Q_DECL_EXPORT pellor::platform::BrowserView *pellorCreateBrowserView(QWidget *parent)
{
    return new EngineBrowserView(parent);
}

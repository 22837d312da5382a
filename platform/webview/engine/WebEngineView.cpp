// The web engine's side of WebView, built as a component that is loaded the
// first time a page is shown.

#include "platform/webview/WebView.h"

#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

class EngineWebView final : public QWebEngineView, public pellor::platform::WebView
{
public:
    explicit EngineWebView(QWidget *parent)
        : QWebEngineView(parent)
    {
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (m_loadFinished)
                m_loadFinished(ok);
        });
    }

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override { setUrl(url); }
    QUrl url() const override { return QWebEngineView::url(); }
    void setLoadFinished(std::function<void(bool)> handler) override { m_loadFinished = std::move(handler); }
    void toPlainText(const std::function<void(const QString &)> &receiver) const override
    {
        page()->toPlainText(receiver);
    }

private:
    std::function<void(bool)> m_loadFinished;
};

} // namespace

extern "C" Q_DECL_EXPORT pellor::platform::WebView *pellorCreateWebEngineView(QWidget *parent)
{
    return new EngineWebView(parent);
}

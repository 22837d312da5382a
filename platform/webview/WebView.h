#pragma once
// A browser pane for the windows that show pages: help, and later the preview
// and the design view.
//
// Offers: a view made inside a parent widget, loading a URL, telling when a
// page has loaded, and handing back the text it shows. The full web engine
// lives in a component that is loaded the first time a view is made, so a
// program that never shows a page never maps the engine's libraries (they
// would add tens of milliseconds to every start). Where the component cannot
// be loaded, the view is a rich-text browser that shows local pages.
// Does not offer: scripts in pages, downloads, navigation history.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace pellor::platform {

class WebView
{
public:
    virtual ~WebView() = default;

    // The view's widget; it belongs to the parent given at creation and
    // takes this object with it when it goes.
    virtual QWidget *widget() = 0;
    // Starts loading a page; a missing local file shows the browser's own
    // error page and reports a failed load.
    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    // Called once per finished load (false: the page could not be loaded).
    virtual void setLoadFinished(std::function<void(bool ok)> handler) = 0;
    // Calls back with the text the view shows, at once or once the engine has it.
    virtual void toPlainText(const std::function<void(const QString &)> &receiver) const = 0;
};

// Makes a view inside parent.
WebView *createWebView(QWidget *parent);

// Whether views are made by the full web engine (loads the component once).
bool webEngineAvailable();

// The web engine component's library (pellor_webengine.so in the program's
// components folder) that every engine-backed view is made by.
inline const QString kWebEngineLibrary = QStringLiteral("pellor_webengine");

// The name of the function the component exports; it takes the parent
// widget and returns a new WebView.
inline constexpr const char *webViewFactorySymbol = "pellorCreateWebEngineView";

} // namespace pellor::platform

#pragma once
// The browser control of the preview window: a page view that navigates as a
// browser does, with its history, and reports what it is doing.
//
// Offers: navigating to an address as typed (a local path, or an address the
// engine completes the way a browser's address box does), back, forward,
// stop, reload, whether a page is loading, the page's name and address, and
// the events a browser window shows: status text and a finished download.
// Pages run their own scripts (previewing them is the job). The engine lives
// in the web-engine component, loaded the first time a view is made; without
// it the view is a rich-text browser for local pages.
// Does not offer: downloads, printing, a search page.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace pellor::platform {

class BrowserView
{
public:
    virtual ~BrowserView() = default;

    // The view's widget; it belongs to the parent given at creation and
    // takes this object with it when it goes.
    virtual QWidget *widget() = 0;

    // Starts loading the address: a whole local path is the file, anything
    // else is read as a browser reads its address box.
    virtual void navigate(const QString &address) = 0;
    // Each of these does nothing when there is nothing to do.
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;

    // A page is loading.
    virtual bool busy() const = 0;
    // The page's name: its title, else its address.
    virtual QString locationName() const = 0;
    virtual QUrl locationUrl() const = 0;

    // The text a browser shows in its status bar (a link under the mouse,
    // what is loading), "" when there is none.
    virtual void setStatusTextChange(std::function<void(const QString &)> handler) = 0;
    // Called once each time a page has loaded or failed to load.
    virtual void setDownloadComplete(std::function<void()> handler) = 0;
};

// Makes a view inside parent.
BrowserView *createBrowserView(QWidget *parent);

// The address a typed text stands for.
inline QUrl addressToUrl(const QString &address)
{
    if (address.startsWith(u'/'))
        return QUrl::fromLocalFile(address);
    return QUrl::fromUserInput(address);
}

// The name of the function the component exports; it takes the parent
// widget and returns a new BrowserView.
inline constexpr const char *browserViewFactorySymbol = "pellorCreateBrowserView";

} // namespace pellor::platform

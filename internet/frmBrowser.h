#pragma once
// The preview browser: a window beside the documents that shows web pages
// and previews documents as pages. It holds the browser control and the
// timer that shows "Working..." as its caption while a page loads; the
// frame around it owns the browser toolbar, the address box and the window
// tab, and listens to the signals below.

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QComboBox;

namespace pellor::platform {
class BrowserView;
}

class frmBrowser : public QWidget
{
    Q_OBJECT
public:
    // Makes the control and starts at "about:blank".
    explicit frmBrowser(QWidget *parent = nullptr);

    // The browser control; it fills the window.
    pellor::platform::BrowserView *brwWebBrowser = nullptr;
    // Watches the control while a page loads: 5 ms, off at start.
    QTimer timTimer;
    // Set while the address box is rewritten, so that its Click does not navigate.
    bool mbDontNavigateNow = false;

    // Runs a browser toolbar key ("Back", "Forward", "Refresh", "Home",
    // "Search", "Stop"), showing the window and starting the timer.
    Q_INVOKABLE void DoAction(const QString &sKey);
    // Shows the window (and its frame in the document area).
    void showWindow();

signals:
    // The text the control wants in the status bar.
    void StatusTextChange(const QString &text);
    // A page has loaded (or failed to).
    void DownloadComplete();
    // The window is closing; its tab goes with it.
    void closing();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void timTimer_Timer();
    void layOut();

    bool m_closed = false;
};

namespace pellor::internet {

// The address a saved document is previewed at: its project's preview
// address from the first line of "web.inf" in its folder, followed by "/"
// and the file's name; the file itself when there is no such line.
QString PreviewAddress(const QString &file);

// Records a visited address at the top of the address box's list: most
// recent first, no two equal entries (compared exactly). The flag is held
// while the list changes, so that the box's Click does not navigate.
void UpdateAddress(QComboBox *cmbAddress, const QString &address, bool &mbDontNavigateNow);

} // namespace pellor::internet

#pragma once
// A small modal window that shows one local help page: the licence agreement
// from the about box, the language options' help. The browser inside is made
// with the window, so nothing of it costs anything until help is first asked for.

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>

class QPushButton;
namespace pellor::platform {
class WebView;
}

class frmQuickHelp : public QDialog
{
    Q_OBJECT
public:
    explicit frmQuickHelp(QWidget *parent = nullptr);
    ~frmQuickHelp() override;

    // Shows the page at Docpath (a local file path) modally, with MYNAME as the
    // caption unless it is empty ("Quick Help" then). Returns when the user closes it.
    Q_INVOKABLE void ShowDoc(const QString &Docpath, const QString &MYNAME);
    // Loads the page and sets the caption without showing the window; ShowDoc's first half.
    void loadDoc(const QString &Docpath, const QString &MYNAME);

    // The page the browser was sent to.
    QUrl currentUrl() const { return m_url; }
    // Whether the page asked for last has finished loading.
    bool isLoaded() const { return m_loaded; }
    // True when the browser is the full web engine, false for the rich-text fallback.
    static bool hasWebEngine();
    // Calls back with the text the browser shows once the page has loaded
    // (at once for the fallback); for tests and for copying.
    void pageText(const std::function<void(const QString &)> &receiver) const;

    QWidget *wb = nullptr;      // the browser
    QWidget *picMain = nullptr; // the strip under it
    QPushButton *cmdClose = nullptr;

signals:
    // The browser finished loading a page (ok false: it showed its own error page).
    void pageLoaded(bool ok);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Resize();
    pellor::platform::WebView *m_view = nullptr; // belongs to wb
    QUrl m_url;
    bool m_loaded = false;
};

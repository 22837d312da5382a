#pragma once
// The splash window shown while the frame builds its interface.

#include <QElapsedTimer>
#include <QWidget>

class QLabel;

class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(const QString &appDataFolder, QWidget *parent = nullptr);
    ~frmSplash() override;

    QLabel *lblInfo = nullptr;
    QLabel *lblMember = nullptr;
    QLabel *imgHead = nullptr;

    // Shows the window and draws it now: the start keeps the event loop busy
    // from here on. A platform that drew it while showing it is not made to
    // draw it twice.
    void showDrawn();

    // Shows one load phase in the status line. The start keeps the event
    // loop busy, so the line is drawn here and now; a phase that follows the
    // last one drawn within a screen's frame is drawn with the next.
    void setInfo(const QString &info);
    // Every phase shown so far, in order.
    QStringList infoHistory() const { return m_history; }

    // The window that PutSplashInfo writes to while it exists.
    static frmSplash *current();

private:
    static frmSplash *s_current;
    QStringList m_history;
    QElapsedTimer m_lastDrawn;
    bool m_drawn = false;

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

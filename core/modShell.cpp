#include "core/modShell.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

namespace pellor {

namespace {

std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> f;
    return f;
}

// Ignores close requests that come from the window system (close button,
// window-manager shortcuts); the program's own close() still works.
class CloseBoxBlocker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QUrl ShellOpenUrl(const QString &target)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return {};
    // A scheme has at least two letters, so "C:" of an old-style path is none.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(t).hasMatch())
        return QUrl(t, QUrl::TolerantMode);
    if (t.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + t, QUrl::TolerantMode);
    const QFileInfo info(target);
    if (!info.exists())
        return {};
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

int ShellOpen(const QString &target, QWidget *owner)
{
    const QUrl url = ShellOpenUrl(target);
    if (!url.isValid() || url.isEmpty())
        return ShellFileNotFound;
    const bool started = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    return started ? ShellStarted : ShellNoAssociation;
}

void SetShellOpener(std::function<bool(const QUrl &)> f) { opener() = std::move(f); }

void RemoveCloseMenu(QWidget *form)
{
    if (!form)
        return;
    if (!form->findChild<CloseBoxBlocker *>(QString(), Qt::FindDirectChildrenOnly)) {
        form->installEventFilter(new CloseBoxBlocker(form));
    }
    const bool visible = form->isVisible();
    form->setWindowFlags((form->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                        & ~Qt::WindowCloseButtonHint);
    if (visible)
        form->show(); // changing the flags hides a shown window
}

} // namespace pellor

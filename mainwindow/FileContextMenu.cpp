#include "mainwindow/FileContextMenu.h"

#include "core/modShell.h"
#include "documents/DocumentSlots.h"
#include "platform/Twips.h"
#include "platform/prompt/Prompt.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>

#include <cmath>

namespace pellor::mainwindow {

namespace {

using platform::MsgBox;

// Twips arrive as fractional numbers; halves round to even before the
// integer division, as the classic conversion did.
int twipsToPixels(double twips)
{
    return static_cast<int>(std::nearbyint(twips)) / platform::kTwipsPerPixel;
}

void renameFile(const QString &path)
{
    const QFileInfo info(path);
    const std::optional<QString> answer = platform::PromptService::instance().inputText(
        QStringLiteral("New name for \"%1\":").arg(info.fileName()), QStringLiteral("Rename"), info.fileName());
    if (!answer)
        return;
    const QString name = answer->trimmed();
    if (name.isEmpty() || name == info.fileName())
        return;
    if (name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String("..")) {
        MsgBox(QStringLiteral("\"%1\" is not a valid file name.").arg(name), platform::vbExclamation);
        return;
    }
    const QString target = info.dir().filePath(name);
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        MsgBox(QStringLiteral("\"%1\" already exists.").arg(name), platform::vbExclamation);
        return;
    }
    if (!QFile::rename(path, target))
        MsgBox(QStringLiteral("\"%1\" could not be renamed to \"%2\".").arg(info.fileName(), name),
               platform::vbExclamation);
}

void trashFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (MsgBox(QStringLiteral("Move \"%1\" to the trash?").arg(name), platform::vbYesNo | platform::vbQuestion)
        != platform::vbYes)
        return;
    // Qt's trash on Linux is the user's freedesktop trash folder, with the
    // .trashinfo record that lets a file manager restore the file.
    if (!QFile::moveToTrash(path))
        MsgBox(QStringLiteral("\"%1\" could not be moved to the trash.").arg(name), platform::vbExclamation);
}

} // namespace

QPoint FileContextMenu::screenPoint(QWidget *control, double xTwips, double yTwips)
{
    const QPoint client(twipsToPixels(xTwips), twipsToPixels(yTwips));
    if (!control)
        return client;
    // The client area of a list or tree is its viewport, where its mouse events land.
    QWidget *area = control;
    if (auto *scroll = qobject_cast<QAbstractScrollArea *>(control))
        area = scroll->viewport();
    return area->mapToGlobal(client);
}

bool FileContextMenu::show(QWidget *owner, const QString &path, const QPoint &globalPos)
{
    if (path.isEmpty())
        return false;

    QMenu menu(owner);
    QAction *openNow = menu.addAction(QStringLiteral("&Open Now"));
    menu.addSeparator();
    QAction *openDefault = menu.addAction(QStringLiteral("Open &With Default Application"));
    QAction *openFolder = menu.addAction(QStringLiteral("Open Containing &Folder"));
    QAction *copyPath = menu.addAction(QStringLiteral("&Copy Path"));
    menu.addSeparator();
    QAction *rename = menu.addAction(QStringLiteral("&Rename..."));
    QAction *trash = menu.addAction(QStringLiteral("Move to &Trash"));

    QAction *chosen = menu.exec(globalPos);
    if (!chosen)
        return false;
    if (chosen == openNow) {
        OpenDocumentFile(path);
        return false;
    }
    if (chosen == openDefault)
        ShellOpen(path, owner);
    else if (chosen == openFolder)
        ShellOpen(QFileInfo(path).absolutePath(), owner);
    else if (chosen == copyPath)
        QGuiApplication::clipboard()->setText(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    else if (chosen == rename)
        renameFile(path);
    else if (chosen == trash)
        trashFile(path);
    // A desktop entry ran: whatever it changed, the caller's listing refreshes.
    return true;
}

} // namespace pellor::mainwindow

// The frame's side of the documents: their commands, closing them in bulk,
// and the menu items that act on the active document.

#include "mainwindow/frmMain.h"

#include "core/EditorSettings.h"
#include "core/modFile.h"
#include "documents/DocumentSlots.h"
#include "documents/frmAskSave.h"
#include "documents/frmDoc.h"
#include "documents/frmPic.h"
#include "platform/editor/CodeEditor.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

bool frmMain::Close_All_Windows()
{
    // The save prompt lists every changed document; Cancel (or a save that
    // did not go through) closes nothing.
    if (AskSave() == 2)
        return false;
    ClosingAllWindows = true;
    for (frmDoc *doc : AllDocuments()) {
        doc->Changed = false; // answered for at the prompt: no second question
        doc->Unload();
    }
    ClosingAllWindows = false;
    for (const char *name : {"frmBrowser", "frmPic"})
        if (QWidget *window = findChild<QWidget *>(QString::fromLatin1(name)))
            window->close();
    return true;
}

QAction *frmMain::standardToolbarButton(const QString &key) const
{
    return tBar ? tBar->findChild<QAction *>(QStringLiteral("tBar_") + key) : nullptr;
}

QList<QToolBar *> frmMain::frameToolbars() const { return findChildren<QToolBar *>(Qt::FindDirectChildrenOnly); }

void frmMain::setDocumentHooks(pellor::documents::DocumentHooks hooks)
{
    createNewDocument = std::move(hooks.createNewDocument);
    updateActiveText = std::move(hooks.updateActiveText);
    designExecCommand = std::move(hooks.designExecCommand);
}

void frmMain::wireDocuments()
{
    RegisterDocumentCommands(*this);
    // New documents take the stored editor settings; the hidden default
    // window's editor holds the current options.
    documentServices().showImage = [this](const QString &file) { return pictureViewer()->ShowImage(file); };
    documentServices().loadEditorSettings = [](pellor::platform::CodeEditor *editor) { LoadEditorSettings(editor); };
    CurrentOptionsEditor = []() -> pellor::platform::CodeEditor * {
        const frmDoc *options = DefaultDocumentWindow();
        return options ? options->rt : nullptr;
    };
}

void frmMain::focusActiveChild()
{
    // A dialog that just closed may leave no window active; without a window
    // manager to choose one, the keys would go nowhere.
    const QWidget *active = QApplication::activeWindow();
    if ((!active || !active->isVisible()) && isVisible())
        activateWindow();
    if (FocusActiveDocument())
        return;
    if (QMdiSubWindow *child = mdiArea->activeSubWindow()) {
        child->setFocus();
        if (QWidget *inner = child->widget())
            inner->setFocus();
    }
}

void frmMain::mnuReopen_Click()
{
    using namespace pellor::platform;
    QMdiSubWindow *child = mdiArea->activeSubWindow();
    QWidget *window = child ? child->widget() : nullptr;
    if (!window)
        return;
    const QString caption = window->windowTitle();
    if (caption.toLower().contains(QLatin1String("> new document"))
        && !pellor::GetLastPart(caption, QStringLiteral("\\")).contains(u'.')) {
        MsgBox(QStringLiteral("Kindly save the document atleast once, before trying this operation"), vbInformation,
               QStringLiteral("Not Saved"));
        return;
    }
    auto *doc = qobject_cast<frmDoc *>(window);
    if (!doc || window->objectName().toLower() != QLatin1String("frmdoc"))
        return; // the preview browser and the picture viewer are not reopened
    if (doc->Ftp)
        return;
    if (MsgBox(QStringLiteral("If you reopen this document, the changes you made after the last save will be lost. "
                              "Do you want to continue?"),
               vbYesNo | vbQuestion)
        != vbYes)
        return;
    const QString file = doc->Filename;
    doc->Changed = false;
    // The autosave copy holds the changes the user just chose to drop: left
    // behind, the reopened file would offer them back.
    doc->DelAutosaveFile();
    if (!doc->Unload())
        return;
    OpenDocumentFile(file);
}

pellor::documents::frmPic *frmMain::pictureViewer()
{
    auto *viewer = findChild<pellor::documents::frmPic *>(QStringLiteral("frmPic"));
    if (!viewer) {
        viewer = new pellor::documents::frmPic(this);
        viewer->setZoomMenu(menu(QStringLiteral("mnuZoom")));
    }
    return viewer;
}

bool frmMain::documentMenuAction(const QString &name, int index)
{
    if (name == QLatin1String("mnuZ")) {
        // The item's caption is the zoom: "&200%" shows twice the natural size.
        if (const QAction *item = menuItem(name, index)) {
            QString caption = item->text();
            caption.remove(u'&').remove(u'%');
            bool ok = false;
            const double perc = caption.trimmed().toDouble(&ok);
            if (ok)
                pictureViewer()->ZoomCustom(perc);
        }
        return true;
    }
    frmDoc *doc = ActiveDocument();
    if (name == QLatin1String("mnuReopen")) {
        mnuReopen_Click();
        return true;
    }
    static const QHash<QString, int> bookmarkCommands = {
        {QStringLiteral("mnuBM"), pellor::platform::CmdBookmarkToggle},
        {QStringLiteral("mnuBMP"), pellor::platform::CmdBookmarkPrevious},
        {QStringLiteral("mnuBMN"), pellor::platform::CmdBookmarkNext},
        {QStringLiteral("mnuBMU"), pellor::platform::CmdBookmarkClearAll},
    };
    if (const auto command = bookmarkCommands.constFind(name); command != bookmarkCommands.cend()) {
        if (doc)
            doc->rt->ExecuteCmd(*command);
        return true;
    }
    if (name == QLatin1String("mnuComment")) {
        if (doc)
            doc->CommentBlock();
        return true;
    }
    if (name == QLatin1String("mnuUncomment")) {
        if (doc)
            doc->UncommentBlock();
        return true;
    }
    return false;
}

// The frame's side of the documents: their commands, closing them in bulk,
// and the menu items that act on the active document.

#include "mainwindow/frmMain.h"

#include "core/EditorSettings.h"
#include "documents/DocumentSlots.h"
#include "documents/frmAskSave.h"
#include "documents/frmDoc.h"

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

void frmMain::wireDocuments()
{
    RegisterDocumentCommands(*this);
    // New documents take the stored editor settings; the hidden default
    // window's editor holds the current options.
    documentServices().loadEditorSettings = [](pellor::platform::CodeEditor *editor) { LoadEditorSettings(editor); };
    CurrentOptionsEditor = []() -> pellor::platform::CodeEditor * {
        const frmDoc *options = DefaultDocumentWindow();
        return options ? options->rt : nullptr;
    };
}

bool frmMain::documentMenuAction(const QString &name)
{
    frmDoc *doc = ActiveDocument();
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

// The frame's side of the documents: closing them in bulk.

#include "mainwindow/frmMain.h"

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

#include "panes/frmWelcome.h"

#include "documents/DocumentSlots.h"

// The welcome page itself (tips, templates, project creation) comes with the
// workspace panes. Until then a start without a file gets what the page's
// "show at start" option off gives: one new untitled text document.
void frmWelcome::ShowNewProj(bool Explicit)
{
    if (Explicit)
        return; // the "new_project" command needs the page itself
    CreateNewDocument(QStringLiteral("Txt"));
}

// The frame's side of the documents: closing them in bulk.

#include "mainwindow/frmMain.h"

bool frmMain::Close_All_Windows()
{
    // No document window can be open before the documents work lands; with
    // documents this asks the save prompt about every changed one.
    return true;
}

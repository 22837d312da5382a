#include "panes/frmWelcome.h"

// The welcome page and project creation come with the workspace panes; until
// then start-up goes straight on to the frame.
void frmWelcome::ShowNewProj(bool) {}

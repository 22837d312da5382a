#include "automation/modPlugins.h"

// The plug-in host and the script runner fill these menus; until they exist
// the menus keep their "none found" items.
void LoadPlugins(frmMain &) {}
void LoadScripts(frmMain &) {}
void LoadMenuScripts(frmMain &) {}

#pragma once
// Plug-in and script menus of the frame.

class frmMain;

// Fills the Plug-ins menu from the plug-ins folder.
void LoadPlugins(frmMain &frame);
// Fills Plug-ins > Scripts from the scripts folder.
void LoadScripts(frmMain &frame);
// Fills the Edit menu's script items.
void LoadMenuScripts(frmMain &frame);

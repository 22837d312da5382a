#pragma once
// Plug-in and script menus of the frame.

class frmMain;

// Fills the Plug-ins menu from the plug-ins folder.
void LoadPlugins(frmMain &frame);
// Fills Plug-ins > Scripts with the "*.vbs" files of the scripts folder
// ("No Scripts Found", disabled, when there is none).
void LoadScripts(frmMain &frame);
// Fills the Edit menu's script items with the "*.evbs" files ("Edit Menu
// Scripts", disabled, when there is none).
void LoadMenuScripts(frmMain &frame);

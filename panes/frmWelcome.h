#pragma once
// The welcome page.

class frmWelcome
{
public:
    // Shows the welcome page modally when asked explicitly or when its
    // show-at-start option is on; otherwise opens a new untitled document.
    static void ShowNewProj(bool Explicit = false);
};

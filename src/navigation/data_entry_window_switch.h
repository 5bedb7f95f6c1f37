#pragma once
// The main window and the data-entry form take turns on the screen: a data-entry screen shows the form
// (TGUIform.ShowDataEntryWindow), a menu screen the main window (TGUIform.HideDataEntryWindow); both are
// members of TGUIform (services/gui_form.h).

struct TDEWindowSwitch
{
    // The receive path showed the user-prompt window or the report window; the next show of the
    // data-entry form hides that window and clears the flag.
    bool UserPromptShowing = false;
    bool ReportWindowShowing = false;
    // The data-entry form took the screen from a main window that was showing: the window is off the
    // screen, but for the program it is still the visible main window.
    bool MainWindowOffScreen = false;
};
extern TDEWindowSwitch DEWindowSwitch;

class TGUIform;
// The main window's own visible state, which the switch leaves as it was: shown on the screen, or only
// moved off it by the data-entry form.
bool MainWindowLogicallyVisible(const TGUIform& form);

void ResetDEWindowSwitchForTests();

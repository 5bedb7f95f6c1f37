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
};
extern TDEWindowSwitch DEWindowSwitch;

void ResetDEWindowSwitchForTests();

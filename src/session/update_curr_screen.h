#pragma once
// State that the current-screen refresh (TGUIform::UpdateCurrScreen) reads and writes besides the
// planes and the family switches. Several of these are the main window's session state that the data
// arrival, the idle step machine and the host message protocol also use; they live here until their
// owners are built.
#include <string>

struct TCurrScreenRefreshState
{
    bool SubWindowArriving = false;               // the host is drawing a sub-window
    bool ConvertDoubleLineCharsToSingle = false;  // [Connection]
    bool AssumeDEAfterMenuTrigGone = false;
    int TermMode = 0;
    bool NewCursorPos_pending = false;
    std::string LastDETrigger;                 // the text of the last data-entry-end trigger
    bool NorbreckTestDatabaseSeen = false;  // the CR for the test database went out once this run
    std::string SpecialFieldsFileName;      // named by the host's "(@LDD," marker
    std::string LastSpecialFieldsFileName;  // the name that last raised SpecialFieldsPending
    bool SpecialFieldsPending = false;
};
extern TCurrScreenRefreshState CurrScreenRefresh;

void ResetCurrScreenRefreshForTests();

#pragma once
// The lookup model and the lookup panel of the data-entry form as the idle step machine reads and sets
// them (the lookup reader and the panel are not built yet).
#include <string>

struct TLookupModel
{
    // A lookup rectangle was taken from the screen and holds (set by a family's lookup hint).
    bool LookupRectKnown = false;
    // The lookup rectangle including its frame, and the first and last rows of selectable records.
    int LKPtRow = 0, LKPbRow = 0, LKPlCol = 0, LKPrCol = 0, LKPWidth = 0;
    int LKPFirstRow = 0, LKPLastRow = 0;
    // Show LKPupBtn and LKPdownBtn on the panel.
    bool LKPUpDownBtnsWanted = false;
    // [Keys] LookupScrollButtonsUsed: the panel has its scroll buttons.
    bool LookupScrollButtonsUsed = false;
    // The colour class of the panel's normal records (application type 1).
    unsigned char LookupPanelAttr = 47;
    // The panel's state (1 list, 2 a menu shown as a lookup) and whether it shows a choice's details.
    int LookupPanelState = 0;
    bool LookupDetailsShown = false;
    // The inside of the lookup rectangle as last read (rows joined), for the Quesk family's change test.
    std::string SavedLookupRegion;
};
extern TLookupModel LookupModel;

// UpdateLookupRegionCopy: the inside of the lookup rectangle changed (the saved copy is refreshed).
bool UpdateLookupRegionCopy();
// TDataEntryForm.LKPUpdateHilite, LKPUpdateDetails: the panel follows the host's highlight; the details
// follow the screen.
void LKPUpdateHilite();
void LKPUpdateDetails();
// The form's LookupEndTimer is running (a lookup is about to finish).
bool LookupEndTimerEnabled();
// The lookup panel is visible.
bool LookupPanelVisible();
// TDataEntryForm.LookupPanelHide: hides the panel; the reason is only logged.
void LookupPanelHide(int reason);
// TDataEntryForm.LookupPanelKeyDown: a key while the lookup panel is shown (it may set the form's
// EatNextKeyPress).
void LookupPanelKeyDown(int& key, unsigned shift);
// LookupPanel is brought in front of the form's other controls.
void LookupPanelBringToFront();
// Hides LKPupBtn and LKPdownBtn.
void HideLKPUpDownBtns();

void ResetLookupModelForTests();

#pragma once
// The lookup model (the host's browse list as read from the screen) and the lookup panel of the
// data-entry form that shows it: one clickable label per record over the host's browse window; a choice
// goes back to the host as the cursor keys that move the host's highlight onto it, then Enter.
#include "platform/app/timer.h"
#include "services/records/current_screen.h"

#include <memory>
#include <string>

// One choice of the lookup panel.
struct TChoicesType
{
    int LabelNdx = 0;  // component index of its Choice label on the data-entry form
    int Row = 0;       // screen row
    int Col = 0;       // screen column where its text starts
    int Len = 0;       // not set by the lookup reader
    int Reserved = 0;
    std::string Str;  // the text, frame characters blanked
    bool Used = false;
};

// The model holds 22 choices; the panel has 20 labels. A host window may be taller: rows past the
// table are not read and choices past the labels are not shown (each logged once per lookup).
constexpr int LKPChoiceCount = 22;
constexpr int LKPLabelCount = 20;

struct TLookupModel
{
    TChoicesType LKPChoices[LKPChoiceCount + 1];  // 1-based
    // A lookup rectangle was taken from the screen and holds (set by a family's lookup hint).
    bool LookupRectKnown = false;
    // The lookup rectangle including its frame, and the first and last rows of selectable records.
    int LKPtRow = 0, LKPbRow = 0, LKPlCol = 0, LKPrCol = 0, LKPWidth = 0;
    int LKPFirstRow = 0, LKPLastRow = 0;
    int LKPServerSelected = 0;  // the choice the host highlights
    int LKPSelected = 0;        // the choice highlighted on the panel
    unsigned char LookupKind = 0;  // 0 until the first lookup was shown, then 1
    bool LKPDetailsShown = false;  // the panel shows a choice's details
    // Between a lookup start and its end: the panel is not refreshed meanwhile.
    bool LookupInProgress = false;
    // The browse rectangle the browse box detectors found (frame included), and the inside of it as
    // last read.
    int LookupTRow = 0, LookupBRow = 0, LookupLCol = 0, LookupRCol = 0;
    TScreenPlane LookupRegionCopy;
    // The lookup on the panel was read from the terminal screen, not from the host message protocol's
    // browse window: its keys go out as the key map's sequences.
    bool RawScreenLookup = false;
    // A host window taller than the table or the labels was logged for this lookup.
    bool ChoicesClampLogged = false;

    // Show LKPupBtn and LKPdownBtn on the panel.
    bool LKPUpDownBtnsWanted = false;
    // The colour classes of the panel's normal and highlighted records (application type 1).
    unsigned char LookupPanelAttr = 47;
    unsigned char LookupPanelHiliteAttr = 31;
    // The panel's layout.
    int LKPRowCount = 0;
    int LKPMarginX = 10, LKPMarginY = 5;
    int LKPShownGeometry[4] = {};  // LKPtRow, LKPlCol, LKPRowCount, LKPWidth at the last layout
    // The host's details window, found by the data-entry form's build pass.
    int DetailsTRow = 0, DetailsBRow = 0, DetailsLCol = 0, DetailsRCol = 0;

    // The main window's WaitForLookupTimer and the form's LookupEndTimer, made disabled on first use.
    std::unique_ptr<pf::TTimer> WaitForLookupTimer;
    std::unique_ptr<pf::TTimer> LookupEndTimer;
};
extern TLookupModel LookupModel;

// UpdateLookupRegionCopy: the inside of the browse rectangle changed (the saved copy is refreshed).
bool UpdateLookupRegionCopy();
// The inside of the browse rectangle copied into LookupRegionCopy.
void SaveLookupRegionCopy();
// LookupScreenChanged: the screen under the lookup is no longer the lookup's screen (Kelmar family).
bool LookupScreenChanged();
// The timers' events, and the timers themselves (made disabled with their intervals on first use).
void WaitForLookupTimerTimer();
void LookupEndTimerTimer();
pf::TTimer& WaitForLookupTimer();
pf::TTimer& LookupEndTimer();
// The form's LookupEndTimer is running (a lookup is about to finish).
bool LookupEndTimerEnabled();

// TDataEntryForm.LookupPanelShow: shows or refreshes the panel from the lookup model.
void LookupPanelShow();
// TDataEntryForm.LKPUpdateHilite, LKPUpdateDetails: the panel follows the host's highlight; the details
// follow the screen.
void LKPUpdateHilite();
void LKPUpdateDetails();
// TDataEntryForm.LKPShowLookupDetails: the details view of the host's details window.
void LKPShowLookupDetails();
// TDataEntryForm.LKPSelect: moves the host's highlight to a choice, then Enter when asked.
void LKPSelect(int choice, bool withEnter);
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
// While a lookup read from the terminal screen is on the panel, the controls of what the field finders
// took for fields inside its box (the host's highlight in reverse video) stay hidden under it.
void HideFieldsUnderLookupPanel();
// A browse is active for the panel's clicks and keys: the host message protocol's full-screen browse
// or active browse pop-up, or a lookup read from the terminal screen.
bool LookupBrowseActive();

// The panel's event handlers (choice n is 1..20; y within the control).
void LKPLabelNavXClick(int labelNo);
void LKPLabelNavXDblClick(int labelNo);
void LKPChoiceXMouseMove(int labelNo);
void LKPScrollDnBtnClick();
void LKPScrollUpBtnClick();
void LKPScrollPgDnBtnClick();
void LKPScrollPgUpBtnClick();
void LKPupBtnClick();
void LKPdownBtnClick();
void LeftArrowSpdBtnClick();
void RightArrowSpdBtnClick();
void CancelSpdBtnClick();

// One key of the panel to the host: a key message of the host message protocol while the protocol is
// in charge, else the key map's sequence of the key through the send path.
void LKPSendKey(int virtualKey);

// The panel's widgets on the data-entry form (made on first use; null without a form).
class QWidget;
class TLabelNav;
class QAbstractButton;
namespace pf {
class THtmlView;
}

struct TLookupPanelControls
{
    QWidget* LookupPanel = nullptr;
    TLabelNav* Choice[LKPLabelCount + 1] = {};  // 1-based
    QAbstractButton *DetailsBtn = nullptr, *SelectBtn = nullptr;
    QWidget* LKPScrollPanel = nullptr;
    QAbstractButton *LKPScrollPgUpBtn = nullptr, *LKPScrollUpBtn = nullptr, *LKPScrollDnBtn = nullptr,
                    *LKPScrollPgDnBtn = nullptr;
    QAbstractButton *LKPupBtn = nullptr, *LKPdownBtn = nullptr;
    QAbstractButton *LeftArrowSpdBtn = nullptr, *RightArrowSpdBtn = nullptr, *CancelSpdBtn = nullptr;
    // The title area shown in place of the first choice while [Application] UseLKPhtmlTitle is on.
    pf::THtmlView* LKPhtmlTitle = nullptr;
};
TLookupPanelControls* LookupControls();

void ResetLookupModelForTests();

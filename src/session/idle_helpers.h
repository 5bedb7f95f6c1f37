#pragma once
// The idle helpers (session/idle_helpers.cpp): the TGUIform routines that do one family-specific or
// housekeeping job each for the idle step machine - the e-mail start (I-2), the deferred menu-end triggers
// (I-5), the Haskin and Marlisk toolbars (I-9) and the Kelmar classifier (I-47, I-48) - and their state.
#include <array>
#include <string>

struct TIdleHelpers
{
    // A deferred menu-end trigger found the Hanvor quick-code line; never cleared again (step I-48).
    bool HanvorMenuSeen = false;
    // The Haskin toolbar buttons exist, and row 23 (80 columns) as last used to show them.
    bool HaskinToolbarBuilt = false;
    std::string HaskinRow23Text;
};
extern TIdleHelpers IdleHelpers;

// One of the data-entry form's 12 toolbar slots as the Haskin family sets it up.
struct THaskinSlot
{
    const char* Caption;
    const char* Hint;
    const char* Glyph;   // below AppDir
    const char* Code;    // sent followed by a carriage return
    int Margin;          // added to the caption's width
    const char* Marker;  // shown while row 23 contains it; null: no marker shows it
};
constexpr int HaskinSlotCount = 9;  // slots 1 to 9; 10 to 12 stay empty
const std::array<THaskinSlot, HaskinSlotCount>& HaskinSlots();
// Which of slots 1 to 8 row 23 shows ([0] unused, [9] always false: no marker shows it).
std::array<bool, HaskinSlotCount + 1> HaskinSlotsShown(const std::string& row23);

// The toolbar file a Marlisk host message names: AppDir, the message less its last four characters,
// ".txt". Empty when the message names no toolbar (no "TOOLBAR" in it) or when that name does not lie
// inside the application folder (pf::IsInsideFolder: no "..", links followed); a refusal is logged.
std::string MarliskToolbarFile(const std::string& msg);

// The Hanvor menu's quick-code line is on the model: FrameVert " Quick Code:" at column 25 of row 18.
bool HanvorQuickCodeLineShown();

void ResetIdleHelpersForTests();

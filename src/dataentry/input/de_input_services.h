#pragma once
// What the screen hand-offs and the idle helpers ask of the data-entry form's input side: its type-ahead
// ring, its key handler and its toolbar slots.
#include <cstdint>
#include <string>

class QFont;

// The type-ahead ring (TDataEntryForm.QueueKeys fills it while a screen is being updated): 100 slots, a
// write index and a read index that both return to 0 after slot 99.
constexpr int TypeAheadSlots = 100;
struct TTypeAheadSlot
{
    uint8_t Used = 0;
    uint16_t Key = 0;   // virtual key
    uint8_t Shift = 0;  // pf::TShiftState
};
struct TTypeAhead
{
    // [Application] KeyStrokeQueuing (forced off with TypeAheadMode): the ring is in use.
    bool KeyStrokeQueuing = false;
    TTypeAheadSlot Slots[TypeAheadSlots];
    int WriteNdx = 0;
    int ReadNdx = 0;
};
extern TTypeAhead TypeAhead;

// TDataEntryForm.FormKeyDown: the form's key handler.
void DEFormKeyDown(int& key, unsigned shift);

// The form's 12 toolbar slots (1 to 12) on its Toolbar panel; a click on a slot's button
// (TDataEntryForm.DEtoolbarBtnClick) sends the slot's send text.
// Creates the 12 buttons: owned by the form, on Toolbar, hidden, 100 pixels wide, Tag = slot, in the
// font of ToolBarBtnFontLabel, clicks going to DEtoolbarBtnClick, hints shown.
void DECreateToolbarButtons();
// The font of the form's ToolBarBtnFontLabel.
QFont DEToolBarBtnFont();
// Sets up a slot: caption, hint, glyph file (a program-style name), send text and width.
void DESetToolbarSlot(int slot, const std::string& caption, const std::string& hint, const std::string& glyph,
                      const std::string& sendText, int width);
void DESetToolbarButtonVisible(int slot, bool visible);
// TDataEntryForm.updateDEtoolbar: fills the slots from a toolbar file.
void DEupdateDEtoolbar(const std::string& fileName);

void ResetTypeAheadForTests();

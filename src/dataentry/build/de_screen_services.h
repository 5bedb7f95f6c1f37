#pragma once
// What the session asks of the data-entry form when the host screen changes.

// TDataEntryForm.Mode132Char / Mode80Char: the form switches its width and sets ScreenCols (de_layout.cpp).
void DEMode132Char();
void DEMode80Char();
// The data-entry form's Lookup button.
void SetDELookupButtonEnabled(bool enabled);
// Frees the data-entry form's menu timer (QadrikMenuTimer) of an existing form.
void FreeDEMenuTimer();

// Flags of the data-entry build pass that the screen refresh sets.
struct TDEScreenFlags
{
    bool InhibitDropDowns = false;  // the host asked for no drop-down buttons ("(@DD-@)")
};
extern TDEScreenFlags DEScreenFlags;

void ResetDEScreenFlagsForTests();

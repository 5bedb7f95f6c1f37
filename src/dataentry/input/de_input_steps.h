#pragma once
// What the idle step machine's steps I-1 to I-24 and the main window's initialisation ask of the
// data-entry form's input side (not built yet; dataentry/input/de_input_steps.cpp).
#include <string>

// TDataEntryForm.DequeueKeysWhenNotInEditField: replays the type-ahead ring while no field has the focus.
void DEDequeueKeysWhenNotInEditField();
// The form's field focus state: the field last entered in block mode (recorded when a field edit takes
// the focus; 0 none) and whether the host cursor stands in an edit region.
struct TDEFieldFocus
{
    int BlockFieldRow = 0;
    int BlockFieldCol = 0;
    bool InEditRegion = false;
};
extern TDEFieldFocus DEFieldFocus;

// TDataEntryForm.ActivateCRP, after a combo box dropped down or closed up.
void DEActivateCRP();
// TDataEntryForm.MakeComponentActive: the field control of that index gets the focus.
void DEMakeComponentActive(int index);
// TDataEntryForm.CUIcursorIn: the host cursor is in the field control of that index.
bool DECUIcursorIn(int index);
// The form's cursor follow-up while no field control has the focus (the queued keys, the caret, the
// host cursor's new position).
void DECursorFollowUp();
// TDataEntryForm.updateDEmenu and updateDEformPopupMenu: the form's menu and pop-up menu from a file.
void DEupdateDEmenu(const std::string& fileName);
void DEupdateDEformPopupMenu(const std::string& fileName);
// TDataEntryForm.AtStartOfBevel: an input field of the current screen starts at (row, col).
bool DEAtStartOfBevel(int row, int col);

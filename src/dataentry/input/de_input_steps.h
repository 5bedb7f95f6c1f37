#pragma once
// What the idle step machine's steps I-1 to I-24 and the main window's initialisation ask of the
// data-entry form's input side (dataentry/input/de_input_steps.cpp; the menus from files in
// dataentry/input/user_menus.cpp).
#include "dataentry/input/de_input_state.h"

#include <string>

class QWidget;

// TDataEntryForm.DequeueKeysWhenNotInEditField: replays the type-ahead ring while no field has the focus.
void DEDequeueKeysWhenNotInEditField();

// TDataEntryForm.ActivateCRP, after a combo box dropped down or closed up.
void DEActivateCRP();
// TDataEntryForm.MakeComponentActive: field n (1-based in InputFields.Bevels) gets the focus
// (dataentry/input/de_focus.h).
void DEMakeComponentActive(int n);
// TDataEntryForm.DequeueKeys: replays the type-ahead ring into the control up to the first Tab, Enter or
// Esc; true when it ended with one of them (the host is moving on).
bool DEDequeueKeys(QWidget* target);
// TDataEntryForm.SendUpdates: sends the active field (mode 0 unconditionally, 1 only when modified);
// true when something was sent.
bool DESendUpdates(int mode, bool extra);
// The Insert key is toggled on (overtype), as the key handling keeps it (DEKeys.InsertToggledOn,
// flipped by every Insert press the form's key preview sees; dataentry/input/de_keys.cpp).
bool DEInsertToggledOn();
// TDataEntryForm.CUIcursorIn: the host cursor is in the field control of that index.
bool DECUIcursorIn(int index);
// The form's cursor follow-up while no field control has the focus (the queued keys, the caret, the
// host cursor's new position).
void DECursorFollowUp();
// TDataEntryForm.updateDEmenu and updateDEformPopupMenu: the form's menu and pop-up menu from a file
// ("HIDE" and "DEFAULT" for the menu bar too; user_menus.h).
void DEupdateDEmenu(const std::string& fileName);
void DEupdateDEformPopupMenu(const std::string& fileName);
// TDataEntryForm.AtStartOfBevel: an input field of the current screen starts at (row, col).
bool DEAtStartOfBevel(int row, int col);

#pragma once
// The access check that guards the raw terminal view, shared by the main window's and the data-entry
// form's raw terminal switches.

// AccessPasswordEntry := the access-password prompt's current entry; when that is not an accepted
// support password the prompt is shown modally (TGUIform.LowLevelPWDformShowModal). True when the entry
// is then an accepted password.
bool RawTermAccessCheck();

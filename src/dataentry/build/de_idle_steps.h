#pragma once
// What the idle step machine's steps I-1 to I-24 ask of the data-entry form's building and display (not
// built yet; dataentry/build/de_idle_steps.cpp).

// TDataEntryForm.LoadIniVariables2: the form's settings re-read on the host's configuration reload.
void DELoadIniVariables2();
// The form follows the resized menu browser (window state, or size and place), its layout is recomputed
// and, when it is visible, rebuilt; the window keys are written (only when the form exists).
void DEFormFollowBrowseForm();
// After the form's own resize: its layout is recomputed, the browser follows, the window keys are
// written and the form is rebuilt.
void DEFormResizeFollowUp();
// DateEdit1 hidden.
void DEHideDateEdit1();
// SBthumb hidden and SBpanel shown; SBthumb placed for a position 0.0 to 1.0 (below 0: hidden) and
// SBpanel shown.
void DEShowSBpanel();
void DEPlaceSBthumb(double position);

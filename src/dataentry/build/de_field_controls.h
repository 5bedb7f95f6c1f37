#pragma once
// What the screen recognisers ask of the data-entry form's controls: edit boxes for input fields, their
// colours and enabled state, and the panels that show drawn boxes.

// TDataEntryForm.CreateNewEditControl: a further edit box; its component index, -1 when none was made.
int DECreateNewEditControl();
// The colour of the edit box with this component index.
void DESetEditControlColor(int editNdx, unsigned color);
// TDataEntryForm.NormalColorForBevel: the colour of field n's edit box when it has no focus.
unsigned DENormalColorForBevel(int n);
// TDataEntryForm.NoteFieldTableCleared: told each time a finder empties the input-field table.
void DENoteFieldTableCleared();
// TDataEntryForm.HideBevel: hides field slot n's controls (its combo goes back to the pool).
void DEHideBevel(int n);
// Enables or disables field n's edit box, and its special control when it has one.
void DESetFieldControlsEnabled(int n, bool enabled);
// TDataEntryForm.BackgroundHTMLViewer is visible.
bool DEBackgroundHTMLViewerVisible();
// Hides TDataEntryForm.CursorBtn.
void DEHideCursorBtn();
// Hides SBpanel when it is visible and sits on display panel k; true when it did.
bool DEHideSBpanelOnPanel(int k);
// Releases display panel k: hides it, and OKBtn (clearing its shown flag) and IndexSearchBtnPanel when
// they sit on it.
void DEReleasePanel(int k);

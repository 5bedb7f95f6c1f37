#pragma once
// What the windowed-terminal packets ask of the custom forms (not built yet;
// customforms/cde_coded_screens.cpp). Forms are numbered as in CDEForms (0 the main custom form).

// SaveCDEFormGeometry: the form's geometry is kept as the form's own.
void CDESaveFormGeometry(int ndx);
// TCDEForm.Push: the form is pushed before the screen under it is saved.
void CDEPushForm(int ndx);
// TGUIform.ShowCodedScreen: the screen saved under a numeric code is shown.
void ShowCodedScreen(int code);
// TGUIform.SaveCodedScreen: the screen in front (a custom form's when the flag is set) is saved under a
// numeric code.
void SaveCodedScreen(bool customForm, int code);

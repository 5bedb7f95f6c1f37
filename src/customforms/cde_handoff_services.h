#pragma once
// What the screen hand-offs ask of the custom forms: form ndx of the stack CDEForms (0 the main custom
// form, 1 to 20 sub-forms; the index of the one in front is in cde_idle_services.h).

// The form exists and is visible; its rectangle on the desktop (zero when it does not exist).
bool CDEFormVisible(int ndx);
void CDEFormRect(int ndx, int& left, int& top, int& width, int& height);
// The form holds a web-browser element.
bool CDEFormHoldsWebBrowser(int ndx);
void CDEEnableForm(int ndx);
void CDECloseForm(int ndx);
void CDEHideForm(int ndx);
// CDEFormNdx := ndx.
void CDESetFormInFrontIndex(int ndx);
// ClosingAllSubForms: set while the sub-forms are closed together.
void CDESetClosingAllSubForms(bool closing);

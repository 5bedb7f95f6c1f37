#pragma once
// What the idle step machine's steps I-1 to I-24 ask of the custom forms (not built yet;
// customforms/cde_idle_steps.cpp).
#include <string>

// Custom sub-form n (1 to 20): its screen cleared, hidden.
void CDEHideSubForm(int n);
// TCDEForm.DoIdleLoop: the custom form in front runs its own idle routine.
void CDEDoIdleLoop();
// The custom form in front reloads its planning calendars (both kinds); its combo-box lists.
void CDEReloadCalendars();
void CDEReloadComboBoxLists();
// The main custom form (created when missing: index 0, geometry saved, resize handler set) converts a
// text file to a spreadsheet file.
void CDEConvertTextFileToXLS(const std::string& textFile, const std::string& xlsFile);
// Host touch commands wait in the touch-command queue.
bool TouchCommandsQueued();
// TCDEForm.UpdateCustomScreen on the custom form in front when it exists and is enabled; a disabled form
// logs "SkipUpdate-CDEformDisabled-" with its index.
void CDEUpdateCustomScreen();

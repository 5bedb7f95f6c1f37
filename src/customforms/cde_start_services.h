#pragma once
// What the session start asks of the custom forms for the Halbek family's intro screen (not built yet;
// customforms/cde_start_services.cpp). Forms are numbered as in CDEForms (0 the main custom form).
#include <string>

// Creates the custom form ndx when it does not exist yet: its geometry saved, a single border.
void CDECreateFormIfMissing(int ndx);
void CDESetFormCaption(int ndx, const std::string& caption);
// TCDEForm.ReadCustomScreenFile: the form reads a custom screen file (a program-style name).
void CDEReadCustomScreenFile(int ndx, const std::string& fileName);
void CDEShowForm(int ndx);

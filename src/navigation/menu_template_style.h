#pragma once
// What the data-entry form asks of the menu template sets and the HTML pop-up (not built yet;
// navigation/menu_template_style.cpp).
#include <string>

// The style-sheet file name (in the runfiles folder) of the active menu template set; empty while none
// is chosen.
std::string MenuTemplateStyleSheetName();

// The HTML pop-up's (THTMLpop1Form) saved offsets from the data-entry form's top-left corner, in pixels.
void HTMLPop1FormSavedOffsets(int& top, int& left);

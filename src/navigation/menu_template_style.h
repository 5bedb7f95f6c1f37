#pragma once
// What the data-entry form asks of the menu template sets (navigation/menu_template_sets.cpp) and the
// HTML pop-up (not built yet; navigation/menu_template_style.cpp).
#include <string>

// The style-sheet file name (in the runfiles folder) of the active menu template set; empty while none
// is chosen, and for an active set above the five held in memory.
std::string MenuTemplateStyleSheetName();

// The HTML pop-up's (THTMLpop1Form) saved offsets from the data-entry form's top-left corner, in pixels.
void HTMLPop1FormSavedOffsets(int& top, int& left);

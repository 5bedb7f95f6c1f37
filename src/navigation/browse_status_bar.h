#pragma once
// The menu browser's status bar, as the screen refresh writes to it.
#include <string>

// The text of a panel of the browser's status bar; empty when there is none.
std::string BrowseStatusPanelText(int panel);
void SetBrowseStatusPanelText(int panel, const std::string& text);
// TBrowseForm.doKelmarStatusBar: refreshes the Kelmar family's status bar.
void doKelmarStatusBar();

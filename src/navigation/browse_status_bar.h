#pragma once
// The menu browser's status bar, as the screen refresh writes to it.
#include <string>

// The text of a panel of the browser's status bar (StatusBar1, at the bottom); empty when there is none.
std::string BrowseStatusPanelText(int panel);
void SetBrowseStatusPanelText(int panel, const std::string& text);
// A panel of the browser's second status bar (StatusBar2, above the first).
void SetBrowseStatusBar2PanelText(int panel, const std::string& text);
// TBrowseForm.doKelmarStatusBar: refreshes the Kelmar family's status bar.
void doKelmarStatusBar();

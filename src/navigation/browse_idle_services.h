#pragma once
// What the idle step machine asks of the menu browser and the HTML pages.
#include <string>

// The menu browser is visible; it is visible and can take the focus; give it the focus.
bool BrowseFormVisible();
bool BrowseFormFocusable();
void BrowseFormSetFocus();
// The browser's rectangle on the desktop (zero when it does not exist).
void BrowseFormRect(int& left, int& top, int& width, int& height);
// TBrowseForm.SetFieldActive: "r" row "c" column, the field of the HTML data-entry page.
void BrowseSetFieldActive(const std::string& text);
// The Kelmar family's status bar shows a text.
bool KelmarStatusBarShowsText();
// MakeHTMLDataEntry: the current data-entry screen shown as an HTML page.
void MakeHTMLDataEntry();

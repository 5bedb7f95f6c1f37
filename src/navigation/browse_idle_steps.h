#pragma once
// What the idle step machine's steps I-1 to I-24 and the main window's initialisation ask of the menu
// browser and the HTML pop-up (not built yet; navigation/browse_idle_steps.cpp).
#include <string>

// TBrowseForm.updateBrowseToolbar, updateBrowserMenu and updateBrowseFormPopupMenu: the browser's
// toolbar, menu and pop-up menu from a file.
void BrowseUpdateBrowseToolbar(const std::string& fileName);
void BrowseUpdateBrowserMenu(const std::string& fileName);
void BrowseUpdateBrowseFormPopupMenu(const std::string& fileName);
// The HTML pop-up gets the focus when it exists, is visible and is not the active form.
void FocusHTMLpop1FormWhenShown();

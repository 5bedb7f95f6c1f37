#pragma once
// What the idle step machine's steps I-1 to I-24 and the main window's initialisation ask of the menu
// browser and the HTML pop-up (not built yet; navigation/browse_idle_steps.cpp).
#include <string>
#include <vector>

// TBrowseForm.updateBrowseToolbar, updateBrowserMenu and updateBrowseFormPopupMenu: the browser's
// toolbar, menu and pop-up menu from a file.
void BrowseUpdateBrowseToolbar(const std::string& fileName);
void BrowseUpdateBrowserMenu(const std::string& fileName);
void BrowseUpdateBrowseFormPopupMenu(const std::string& fileName);
// The HTML pop-up gets the focus when it exists, is visible and is not the active form.
void FocusHTMLpop1FormWhenShown();
// TBrowseForm.ShowMenuActionKeys1Click: the menu action keys shown or hidden, [Menus] ShowActionKeys
// written, the menu page rebuilt.
void BrowseShowMenuActionKeys1Click();
// The browser's field pop-up and menu-screen pop-up take the data-entry form's configured items: per
// position 0..24 its caption and visibility; a click on a configured item of the field pop-up goes to
// DEPopupXClick(position), one of the menu-screen pop-up to the browser's own handler.
struct TBrowsePopupItem
{
    std::string Caption;
    bool Visible = false;
};
void BrowseSetFieldPopupItems(const std::vector<TBrowsePopupItem>& items);
void BrowseSetMenuPopupItems(const std::vector<TBrowsePopupItem>& items);

/*
 * Takes the idle steps' requests for the browser's toolbar, menus and pop-ups and passes a name
 * for each to NotYetBuilt. File names and item lists are ignored, and with no return values a
 * caller cannot tell that nothing changed.
 */
#include "navigation/browse_idle_steps.h"

#include "services/not_yet_built.h"

void BrowseUpdateBrowseToolbar(const std::string&)
{
    NotYetBuilt("TBrowseForm.updateBrowseToolbar");
}

void BrowseUpdateBrowserMenu(const std::string&)
{
    NotYetBuilt("TBrowseForm.updateBrowserMenu");
}

void BrowseUpdateBrowseFormPopupMenu(const std::string&)
{
    NotYetBuilt("TBrowseForm.updateBrowseFormPopupMenu");
}

void FocusHTMLpop1FormWhenShown()
{
    NotYetBuilt("THTMLpop1Form focus");
}

void BrowseShowMenuActionKeys1Click()
{
    NotYetBuilt("TBrowseForm.ShowMenuActionKeys1Click");
}

void BrowseSetFieldPopupItems(const std::vector<TBrowsePopupItem>&)
{
    NotYetBuilt("TBrowseForm field pop-up items");
}

void BrowseSetMenuPopupItems(const std::vector<TBrowsePopupItem>&)
{
    NotYetBuilt("TBrowseForm.MenuPopupMenu items");
}

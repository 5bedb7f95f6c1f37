/*
 * Answers the idle step machine's questions about the menu browser with fixed values, after naming
 * each request to NotYetBuilt. Callers see a browser that is neither visible nor focusable, with
 * an empty rectangle and no status text.
 */
#include "navigation/browse_idle_services.h"

#include "services/not_yet_built.h"

bool BrowseFormVisible()
{
    NotYetBuilt("TBrowseForm.Visible");
    return false;
}

bool BrowseFormFocusable()
{
    NotYetBuilt("TBrowseForm.CanFocus");
    return false;
}

void BrowseFormSetFocus()
{
    NotYetBuilt("TBrowseForm.SetFocus");
}

void BrowseFormRect(int& left, int& top, int& width, int& height)
{
    NotYetBuilt("TBrowseForm.BoundsRect");
    left = top = width = height = 0;
}

void BrowseSetFieldActive(const std::string&)
{
    NotYetBuilt("TBrowseForm.SetFieldActive");
}

bool KelmarStatusBarShowsText()
{
    NotYetBuilt("TBrowseForm.Kelmar status bar");
    return false;
}

void MakeHTMLDataEntry()
{
    NotYetBuilt("MakeHTMLDataEntry");
}

/*
 * Reports each status bar request to NotYetBuilt and keeps no text, so reading a panel gives an
 * empty string even after a write.
 */
#include "navigation/browse_status_bar.h"

#include "services/not_yet_built.h"

std::string BrowseStatusPanelText(int)
{
    NotYetBuilt("TBrowseForm.StatusBar");
    return std::string();
}

void SetBrowseStatusPanelText(int, const std::string&)
{
    NotYetBuilt("TBrowseForm.StatusBar");
}

void SetBrowseStatusBar2PanelText(int, const std::string&)
{
    NotYetBuilt("TBrowseForm.StatusBar2");
}

void doKelmarStatusBar()
{
    NotYetBuilt("TBrowseForm.doKelmarStatusBar");
}

#include "dataentry/build/de_handoff_services.h"

#include "services/not_yet_built.h"

TDEHandoffState DEFormState;

void DEFormShow()
{
    NotYetBuilt("TDataEntryForm.Show");
}

void DEFormHide()
{
    NotYetBuilt("TDataEntryForm.Hide");
}

void DEFormSetPosition(int, int)
{
    NotYetBuilt("TDataEntryForm.Left and Top");
}

void DEHideBackgroundHTMLViewer()
{
    NotYetBuilt("TDataEntryForm.BackgroundHTMLViewer.Hide");
}

void DERefreshBackgroundHTMLViewer()
{
    NotYetBuilt("TDataEntryForm.BackgroundHTMLViewer.Refresh");
}

void DESetBackgroundHTMLViewerActiveFrame(const std::string&)
{
    NotYetBuilt("TDataEntryForm.BackgroundHTMLViewer.ActiveFrame");
}

void DEBackgroundHTMLViewerGoToHistory(int)
{
    NotYetBuilt("TDataEntryForm.BackgroundHTMLViewer.HistoryIndex");
}

void DEShowMenuInDEform()
{
    NotYetBuilt("TDataEntryForm.ShowMenuInDEform");
}

void DEmqLoadEmbeddedMenu()
{
    NotYetBuilt("TDataEntryForm.mqLoadEmbeddedMenu");
}

bool DEMenuSWpanelVisible()
{
    NotYetBuilt("TDataEntryForm.MenuSWpanel.Visible");
    return false;
}

bool DEHybridMenuViewerVisible()
{
    NotYetBuilt("TDataEntryForm hybrid menu viewer visible");
    return false;
}

void DEHideHybridMenuViewer()
{
    NotYetBuilt("TDataEntryForm hybrid menu viewer hide");
}

void DERemoveMainMenu()
{
    NotYetBuilt("TDataEntryForm.Menu := nil");
}

void DERestoreDEPanel1Layout()
{
    NotYetBuilt("TDataEntryForm.DEPanel1 saved layout");
}

std::string DEEditControlText(int)
{
    NotYetBuilt("TDataEntryForm edit control text");
    return std::string();
}

std::string DESpecialControlText(int)
{
    NotYetBuilt("TDataEntryForm special control text");
    return std::string();
}

void ResetDEFormStateForTests()
{
    DEFormState = TDEHandoffState{};
}

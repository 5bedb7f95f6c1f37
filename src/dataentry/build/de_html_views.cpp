#include "dataentry/build/de_html_views.h"

#include "services/not_yet_built.h"

void DECheckTopViewer()
{
    NotYetBuilt("TDataEntryForm.CheckTopViewer");
}

void DESetBackgroundViewerEnabled(bool)
{
    NotYetBuilt("TDataEntryForm.BackgroundHTMLViewer.Enabled");
}

void DEShowBackgroundViewerOnPanel(int)
{
    NotYetBuilt("TDataEntryForm.BackgroundHTMLViewer.Show");
}

bool DELoadBackgroundViewerFile(const std::string&)
{
    NotYetBuilt("TDataEntryForm.BackgroundHTMLViewer.LoadFromFile");
    return false;
}

bool DEBackgroundPageHasElement(const std::string&)
{
    NotYetBuilt("TDataEntryForm.BackgroundHTMLViewer element");
    return false;
}

void DEEnableActiveControlTimer()
{
    NotYetBuilt("TDataEntryForm.ActiveControlTimer");
}

void DEShowMenuSWpanel(int, int, int, int, bool)
{
    NotYetBuilt("TDataEntryForm.MenuSWpanel.Show");
}

void DELoadMenuSWpanelFile(const std::string&)
{
    NotYetBuilt("TDataEntryForm.LoadFile");
}

void DELoadMenuSWpanelOutlinePage()
{
    NotYetBuilt("TDataEntryForm.LoadFile");
}

void DEBringMenuSWpanelToFront()
{
    NotYetBuilt("TDataEntryForm.MenuSWpanel.BringToFront");
}

void DEActivateSWHTML()
{
    NotYetBuilt("TDataEntryForm.SWHTML active");
}

void DETemplateClick(int)
{
    NotYetBuilt("TDataEntryForm.TemplateClick");
}

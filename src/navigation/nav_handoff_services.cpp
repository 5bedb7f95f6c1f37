/*
 * Answers the calls made to the menu browser and the pop-up windows with fixed results, and holds
 * the shared MenuPages record. Apart from the reset, each call passes a text naming it to
 * NotYetBuilt; those with a result then return null, false, -1 or an empty string. Arguments are
 * not read, so a caller's page name or position has no effect here.
 */
#include "navigation/nav_handoff_services.h"

#include "services/not_yet_built.h"

TMenuPages MenuPages;

// Null means there is no window to post keys to, so callers must test the result.
QWidget* BrowseFormWindow()
{
    NotYetBuilt("TBrowseForm window");
    return nullptr;
}

void BrowseFormEnable()
{
    NotYetBuilt("TBrowseForm.Enabled");
}

void BrowseFrameViewerSetNoBorder(bool)
{
    NotYetBuilt("TBrowseForm.FrameViewer fvNoBorder");
}

void BrowseFormShow()
{
    NotYetBuilt("TBrowseForm.Show");
}

void BrowseFormHide()
{
    NotYetBuilt("TBrowseForm.Hide");
}

void BrowseFormSetPosition(int, int)
{
    NotYetBuilt("TBrowseForm.Left and Top");
}

void BrowseLoadFile(const std::string&)
{
    NotYetBuilt("TBrowseForm.LoadFile");
}

void BrowseWebBrowserNavigate(const std::string&)
{
    NotYetBuilt("TBrowseForm.EmbeddedWB.Navigate");
}

void BrowseWebBrowserLoadFrame(const std::string&, const std::string&)
{
    NotYetBuilt("TBrowseForm.EmbeddedWB frame");
}

void BrowseWebBrowserDetachPageEvents()
{
    NotYetBuilt("TBrowseForm.EmbeddedWB page events off");
}

void BrowseFrameViewerLoadFrame(const std::string&, const std::string&)
{
    NotYetBuilt("TBrowseForm.FrameViewer frame");
}

void BrowseFrameViewerRefresh()
{
    NotYetBuilt("TBrowseForm.FrameViewer.Refresh");
}

void BrowseFrameViewerSetActiveFrame(const std::string&)
{
    NotYetBuilt("TBrowseForm.FrameViewer.ActiveFrame");
}

void BrowseFrameViewerGoToHistory(int)
{
    NotYetBuilt("TBrowseForm.FrameViewer.HistoryIndex");
}

void BrowseFrameViewerGoBack()
{
    NotYetBuilt("TBrowseForm.FrameViewer.GoBack");
}

void BrowseFrameViewerClearNoBorder()
{
    NotYetBuilt("TBrowseForm.FrameViewer.fvOptions");
}

int BrowseFormHistoryNdxToLoad(const std::string&)
{
    NotYetBuilt("TBrowseForm.HistoryNdxToLoad");
    // -1 is also the value of PendingHistoryNdx for no entry, so the result can be stored there as
    // it stands.
    return -1;
}

bool HTMLPop1FormVisible()
{
    NotYetBuilt("THTMLpop1Form.Visible");
    return false;
}

bool PopForm1Visible()
{
    NotYetBuilt("TPopForm1.Visible");
    return false;
}

void PopForm1HandleRegion(int, int, int, int)
{
    NotYetBuilt("TPopForm1.HandleRegion");
}

std::string HTMLPop1FormCurrentPage()
{
    NotYetBuilt("THTMLpop1Form.CurrentFile");
    return std::string();
}

void HTMLPop1FormStartCloseTimer()
{
    NotYetBuilt("THTMLpop1Form.ClosePendingTimer");
}

bool HTMLPop1FormCloseTimerRunning()
{
    NotYetBuilt("THTMLpop1Form.ClosePendingTimer.Enabled");
    // Together with the false from HTMLPop1FormVisible this tells a caller that the pop-up is
    // neither open nor closing.
    return false;
}

void HTMLPop1FormHandleRegion(THostCell, THostCell, THostCell, THostCell, QWidget*, const std::string&, bool)
{
    NotYetBuilt("THTMLpop1Form.HandleRegion");
}

void ResetMenuPagesForTests()
{
    // Assigning a fresh record restores the defaults written in the struct, among them -1 for
    // PendingHistoryNdx, where plain zeroing would leave entry 0.
    MenuPages = TMenuPages{};
}

void HTMLPop1FormClose()
{
    NotYetBuilt("THTMLpop1Form.Close");
}

void HTMLPop1FormCheckRegionChanged()
{
    NotYetBuilt("THTMLpop1Form.CheckRegionChanged");
}

void HTMLPop1FormShowCentered(int, int, QWidget*, const std::string&, bool)
{
    NotYetBuilt("THTMLpop1Form.ShowCentered");
}

void PopForm1DecideToHide()
{
    NotYetBuilt("TPopForm1.DecideToHide");
}

void buildCVpopupMenu()
{
    NotYetBuilt("TGUIform.buildCVpopupMenu");
}

void HandleJovikPrinterPropertyWindow(const std::string&, int, int, int, int)
{
    NotYetBuilt("TGUIform.HandleJovikPrinterPropertyWindow");
}

void BuildJovikSubMenufooter(const std::string&, const std::string&, const std::string&, bool)
{
    NotYetBuilt("TGUIform.BuildJovikSubMenufooter");
}

#pragma once
// What the screen hand-offs ask of the menu browser and the HTML pop-up (its visibility, focus and place
// for the idle steps are in browse_idle_services.h), and the menu-page state they read.
#include <string>

class QWidget;

struct TMenuPages
{
    bool UseIEforMenus = false;  // menu pages in the browser's embedded web browser, not its frame viewer
    std::string HTMLmenuFile;    // the generated menu page to show
    int PendingHistoryNdx = -1;  // a page of the viewer's history to return to; -1 none
};
extern TMenuPages MenuPages;

// The menu browser's window, null while it is not built (keys are posted to it).
QWidget* BrowseFormWindow();
void BrowseFormEnable();
// The frame viewer's border round its frames: off for the generated menu pages (on for the Jovik
// family's).
void BrowseFrameViewerSetNoBorder(bool noBorder);
void BrowseFormShow();
void BrowseFormHide();
void BrowseFormSetPosition(int left, int top);
// TBrowseForm.LoadFile: the page into the frame viewer.
void BrowseLoadFile(const std::string& fileName);
// The embedded web browser: go to a page; load a page into one named frame.
void BrowseWebBrowserNavigate(const std::string& fileName);
void BrowseWebBrowserLoadFrame(const std::string& fileName, const std::string& frame);
// Takes the before-navigate and navigate-complete handlers off the embedded web browser, so that no page
// event arrives while the session ends.
void BrowseWebBrowserDetachPageEvents();
// The frame viewer: load a page into one named frame; refresh; make a frame active; go to entry n of
// its history.
void BrowseFrameViewerLoadFrame(const std::string& fileName, const std::string& frame);
void BrowseFrameViewerRefresh();
void BrowseFrameViewerSetActiveFrame(const std::string& frame);
void BrowseFrameViewerGoToHistory(int ndx);
// The frame viewer goes back one page of its history.
void BrowseFrameViewerGoBack();
// The frame viewer's pages get their border again (its fvNoBorder option cleared).
void BrowseFrameViewerClearNoBorder();
// TBrowseForm.HistoryNdxToLoad: the entry of the viewer's history that holds the page; -1 when none.
int BrowseFormHistoryNdxToLoad(const std::string& page);

// The stay-on-top HTML pop-up (THTMLpop1Form): visible; the page it shows (a program-style name); start
// its close timer.
bool HTMLPop1FormVisible();
std::string HTMLPop1FormCurrentPage();
void HTMLPop1FormStartCloseTimer();
// The screen-region pop-up window (TPopForm1) is visible.
bool PopForm1Visible();
// TPopForm1.HandleRegion: that rectangle of the host screen, copied, shown over the data-entry form in the
// screen-region window (created on first use).
void PopForm1HandleRegion(int topRow, int leftCol, int bottomRow, int rightCol);
// Its close timer runs (the pop-up is being closed).
bool HTMLPop1FormCloseTimerRunning();
// A host cell as the HTML pop-up's region arguments give it: column, then row.
struct THostCell
{
    int Col = 0, Row = 0;
    bool operator==(const THostCell&) const = default;
};
// THTMLpop1Form.HandleRegion: the page in the pop-up laid over the owner's host cells from windowTopLeft
// to windowBottomRight; the region cells are the host pop-up the window stands for.
void HTMLPop1FormHandleRegion(THostCell regionTopLeft, THostCell regionBottomRight, THostCell windowTopLeft,
                              THostCell windowBottomRight, QWidget* owner, const std::string& fileName,
                              bool movable);

void ResetMenuPagesForTests();

// THTMLpop1Form.Close.
void HTMLPop1FormClose();
// THTMLpop1Form.CheckRegionChanged: the pop-up closes itself when the host region under it changed.
void HTMLPop1FormCheckRegionChanged();
// THTMLpop1Form.ShowCentered: the pop-up (made when missing) shows a page, centred over a window; movable
// lets the user drag it.
void HTMLPop1FormShowCentered(int height, int width, QWidget* centreOn, const std::string& page, bool movable);
// TPopForm1.DecideToHide: the screen-region window closes itself when the region under it changed.
void PopForm1DecideToHide();
// TGUIform.buildCVpopupMenu: the pop-up menu the host asked for.
void buildCVpopupMenu();
// TGUIform.HandleJovikPrinterPropertyWindow: the host's printer/property window as a pop-up page.
void HandleJovikPrinterPropertyWindow(const std::string& title, int topRow, int bottomRow, int leftCol,
                                      int rightCol);
// TGUIform.BuildJovikSubMenufooter: the footer page of the Jovik sub-menus from two prompt lines; the input
// text becomes the page's text input unless suppressInput.
void BuildJovikSubMenufooter(const std::string& line1, const std::string& line2, const std::string& inputText,
                             bool suppressInput);

#pragma once
// The Jovik family's pop-ups and menus (screen/jovik_popups.cpp): the line-drawn box around the host
// cursor becomes an HTML pop-up laid over it. Numbered menus become pages of links that send the item's
// number, text pop-ups text pages, and three titled dialogs pages of their own. The layout test itself is
// TGUIform::JovikcornersMatched.
#include "navigation/nav_handoff_services.h"

#include <functional>
#include <string>

class QWidget;

// The Jovik input colour: a pop-up's own input cells carry it in CurrScreenAttribs.
constexpr unsigned char JovikInputAttr = 62;
constexpr int JovikMaxPopupLines = 25;
constexpr int JovikMenuRows = 25;
constexpr int JovikMenuCols = 12;

struct TJovikMenuItem
{
    std::string Text;  // page text: host text already escaped for the page
    std::string Key;   // the item's number, sent followed by a carriage return
};

struct TJovikPopups
{
    // The inner text of each line of the last pop-up found, between its side borders ([0] unused).
    std::string JovikPopupLines[JovikMaxPopupLines + 1];
    // The lines of the pop-up last shown as a standard menu.
    std::string JovikPrevPopupLines[JovikMaxPopupLines + 1];
    int JovikPopupLineCount = 0;
    int JovikPopupWidth = 0;  // inner width: right column - left column - 1
    std::string JovikLastPopupTitle;
    // The items of a standard menu by item row and column, 1-based; cleared before each build.
    TJovikMenuItem JovikMenuItems[JovikMenuRows + 1][JovikMenuCols + 1];
};
extern TJovikPopups JovikPopups;

// The HTML pop-up and the footer builder as the recogniser uses them; null means the real one (tests
// stand in a pop-up that remembers what it was asked to show).
struct TJovikPopupNeighbours
{
    std::function<bool()> PopupVisible;
    std::function<std::string()> PopupPage;
    std::function<void(THostCell regionTopLeft, THostCell regionBottomRight, THostCell windowTopLeft,
                       THostCell windowBottomRight, QWidget* owner, const std::string& fileName,
                       bool movable)>
        ShowOverRegion;
    std::function<void()> StartCloseTimer;
    std::function<void(const std::string& line1, const std::string& line2, const std::string& inputText,
                       bool suppressInput)>
        BuildFooter;
};
extern TJovikPopupNeighbours JovikPopupNeighbours;

// TDataEntryForm.CheckForJovikpopupWindow: the Jovik family's pop-up recogniser, when Jovikapp is on.
void DECheckForJovikpopupWindow();
// TDataEntryForm.newCheckForJovikpopupWindow: finds the active pop-up and shows or closes its HTML page.
void DEnewCheckForJovikpopupWindow();

// TDataEntryForm.FindActivePopup: the box around the host cursor. Found with its rows, columns and title
// (empty when the top border holds no plain title); fills JovikPopupLines. Each failed step is logged.
struct TJovikPopupBox
{
    bool Found = false;
    std::string Title;
    int TopRow = 0, BottomRow = 0, LeftCol = 0, RightCol = 0;
};
TJovikPopupBox DEFindActivePopup();

// JovikPopupRowDiff: JovikPopupLines against JovikPrevPopupLines. A pop-up whose only change is typing in
// its own input cells counts as the same.
struct TJovikRowDiff
{
    int DiffCount = 0;
    bool InputOnly = false;
    bool Same = false;
    int DiffRow = 0;
};
TJovikRowDiff JovikPopupRowDiff(int topRow, int leftCol);

// TDataEntryForm.HandleJovikstandardMenu: a numbered menu as a page of links over the box.
void DEHandleJovikstandardMenu(bool skipBuild, bool footerOnRow23, const std::string& title, int topRow,
                               int bottomRow, int leftCol, int rightCol);
// TDataEntryForm.HandleJoviktextPopup: the pop-up's lines above the cursor as a text page over the box.
void DEHandleJoviktextPopup(bool skipBuild, const std::string& title, int topRow, int bottomRow, int leftCol,
                            int rightCol);

// TDataEntryForm.PrepareJovikSubMenuFooter: hands the prompt rows of a sub-menu's footer to the footer
// builder; the first input-colour run of the prompt row is the input text. secondRow 0: none; noPrompt
// when the rows hold a notice rather than a prompt.
void DEPrepareJovikSubMenuFooter(int promptRow, int secondRow, int firstCol, int width, bool noPrompt);

void ResetJovikPopupsForTests();

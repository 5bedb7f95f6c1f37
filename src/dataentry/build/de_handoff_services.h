#pragma once
// What the screen hand-offs ask of the data-entry form (its show, hide, size and focus for the idle steps
// are in de_idle_services.h), and the form's state they set.
#include "services/records/input_fields.h"

#include <string>

struct TDEHandoffState
{
    bool HTMLClickPending = false;         // a menu-page click was sent; others wait for a new screen
    bool MenuSWpanelClosePending = false;  // MenuSWpanel closes at the next chance
    bool HTMLinputFieldExists = false;     // the page just loaded into an HTML view holds a text input
    int BevelCountPrev = 0;                // the build pass's layout marker; -1 forces a full rebuild
    tBevels PrevBevels[MaxBevels + 1];     // the field table as the last pass left it (1-based)
};
extern TDEHandoffState DEFormState;

// Shows or hides the form; moves it (desktop pixels).
void DEFormShow();
void DEFormHide();
void DEFormSetPosition(int left, int top);

// BackgroundHTMLViewer, the menu page view inside the form: hide it; refresh it; make a frame active;
// go to entry n of its history.
void DEHideBackgroundHTMLViewer();
void DERefreshBackgroundHTMLViewer();
void DESetBackgroundHTMLViewerActiveFrame(const std::string& frame);
void DEBackgroundHTMLViewerGoToHistory(int ndx);
// TDataEntryForm.ShowMenuInDEform: the menu page shown inside the form.
void DEShowMenuInDEform();
// TDataEntryForm.mqLoadEmbeddedMenu: places the embedded menu panel of the host message protocol.
void DEmqLoadEmbeddedMenu();
// MenuSWpanel, the form's menu sub-window panel, is visible.
bool DEMenuSWpanelVisible();

// The Trequa hybrid menu viewer: visible; hidden; shown with a page loaded; the form's main menu removed;
// DEPanel1 aligned to the top and shortened so the fields below the menu stay in view, and given no
// alignment with its saved top, left, width and height back.
bool DEHybridMenuViewerVisible();
void DEHideHybridMenuViewer();
void DEShowHybridMenuViewer(const std::string& page);
void DERemoveMainMenu();
void DEAlignDEPanel1ToTop();
void DERestoreDEPanel1Layout();

// The current text of an input field's edit box (by its component index) and of field n's special
// control.
std::string DEEditControlText(int editNdx);
std::string DESpecialControlText(int n);

void ResetDEFormStateForTests();

#pragma once
// What the idle step machine asks of the data-entry form: its build pass and button bar, the cursor
// follow-up, the controls the steps show, hide or size, and where the form stands on the desktop.
#include <string>

// The form is visible; it is visible and can take the focus; give it the focus.
bool DEFormVisible();
bool DEFormFocusable();
void DEFormSetFocus();
// The form's rectangle on the desktop (zero when it does not exist).
void DEFormRect(int& left, int& top, int& width, int& height);
// Where the form draws the host screen: DEPanel's position in the form and the screen offsets.
void DEPanelPlacement(int& panelLeft, int& panelTop, int& screenLeftOffset, int& screenTopOffset);

// TDataEntryForm.SetupDEbtns: the function-key button bar for the current screen.
void DESetupDEbtns();
// TDataEntryForm.UpdateDisplay: the build pass over the current-screen model.
void DEUpdateDisplay();
// TDataEntryForm.NewCursorPos: the form follows the host cursor (1-based row and column).
void DENewCursorPos(int row, int col);
// The function-key buttons enabled on the form.
int DEFunctionKeyButtonCount();
// TDataEntryForm.BuildMenuSubWindow, TDataEntryForm.ReceiveMenuSubWindow.
void DEBuildMenuSubWindow();
void DEReceiveMenuSubWindow();
// Hides MenuSWpanel and puts the default mouse cursor back.
void DEHideMenuSWpanel();
// Stops the form's menu timer (the Wynd NT menus).
void DEStopMenuTimer();

// IndexSearchBtnPanel's width, -1 while it is hidden; its search button's width.
int DEIndexSearchPanelWidth();
int DEIndexSearchButtonWidth();
void DESetIndexSearchButtonWidth(int width);
// The display panel IndexSearchBtnPanel sits on, 0 while it is hidden; hidden; put on display panel n
// aligned to its bottom, its search button 4 pixels narrower than the panel, and shown.
int DEIndexSearchBtnPanelParent();
void DEHideIndexSearchBtnPanel();
void DEShowIndexSearchBtnOnPanel(int panel);
// Hides OKBtn.
void DEHideOKBtn();

// The form's date and clock edits.
void DESetDateAndClockEdits(const std::string& date, const std::string& time);
// Panel n (numbered from 0) of the form's status bar DEStatusBar.
void DESetStatusPanelText(int panel, const std::string& text);

// TDataEntryForm.ShowEmbeddedHTML, and hiding EmbeddedPanel; the embedded view may be locked in place.
void DEShowEmbeddedHTML(const std::string& fileName, int topRow, int leftCol, int width, int height);
void DEHideEmbeddedPanel();
bool DEEmbeddedPanelVisible();
bool DEEmbeddedViewLocked();

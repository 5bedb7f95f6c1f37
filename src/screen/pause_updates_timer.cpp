// The quiet timer's handler: the host has been silent for the whole interval, so the screen is complete.
// It refreshes the model, lets the windows over the host screen decide whether they still hold, and
// recognises the Jovik family's fixed layout and its prompts before the idle machine hands the screen on.
#include "screen/pause_updates_timer.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_idle_services.h"
#include "navigation/nav_handoff_services.h"
#include "platform/fs/app_folder.h"
#include "screen/jovik_popups.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "session/idle_step.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/update_curr_screen.h"
#include "settings/msg_form_follow.h"

#include <string>
#include <vector>

TPopupDetection PopupDetection;

namespace {

using std::to_string;

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

// Columns a to b (1-based) of the terminal's row r contain `text`; a row past the terminal has nothing.
bool TerminalSliceContains(int r, int a, int b, const std::string& text)
{
    const std::string row = TerminalRowText(r);
    if (static_cast<int>(row.size()) < a) return false;
    return row.substr(a - 1, b - a + 1).find(text) != std::string::npos;
}

bool DataEntryFormVisible()
{
    const TDataEntryForm* form = DataEntryForm();
    return form && form->isVisible();
}

// The HTML pop-up shows exactly this page of the program's folder.
bool PopupShows(const std::string& page)
{
    return HTMLPop1FormVisible() && HTMLPop1FormCurrentPage() == pf::AppDir() + page;
}

void ShowPage(const std::string& page, bool movable)
{
    HTMLPop1FormShowCentered(150, 300, BrowseFormWindow(), pf::AppDir() + page, movable);
}

const char* const PrinterPropertyPage = "\\runfiles\\JovikPrinterProperty.htm";
const char* const PasswordPage = "\\runfiles\\Jovikpassword.htm";
const char* const MainMenuPage = "\\runfiles\\JovikmainMenuPopupMain.htm";
const char* const AuthCodePage = "\\runfiles\\JovikAuthorizationCode.htm";

// The Varnel family waits one longer interval for a settled data-entry screen that shows no underlined
// cell yet; true when it did (the handler returns at once).
bool VarnelPostponed(TGUIform& form)
{
    TSessionTimers& t = SessionTimers;
    if (!Families.VarnelWorld || t.usePauseUpdatesInterval2 || CurrScreenRefresh.TermMode == 1 ||
        !DataEntryFormVisible())
        return false;
    form.UpdateCurrScreen();
    for (int r = 1; r <= Screen.ScreenRows && r <= MaxScreenRows; ++r)
        for (int c = 1; c <= Screen.ScreenCols && c <= MaxScreenCols; ++c)
            if (Screen.CurrScreenXAttribs(r, c) & XAttrUnderline) return false;
    Log("UsePauseUpdatesInterval2:=True");
    t.PauseUpdatesTimer->SetInterval(t.ReactionDelay2);
    t.usePauseUpdatesInterval2 = true;
    t.PauseUpdatesTimer->SetEnabled(true);
    return true;
}

// One notice of the Jovik main menu in columns 43 to 78 of row 20.
void JovikNotice(const std::vector<std::string>& texts, const char* alreadyTag, const char* showTag,
                 bool& noNotice)
{
    bool matched = false;
    for (const std::string& text : texts)
        matched = matched || TerminalSliceContains(20, 43, 78, text);
    if (!matched) return;
    noNotice = false;
    if (PopupShows(MainMenuPage)) {
        Log(alreadyTag);
        return;
    }
    Log(showTag);
    DEPrepareJovikSubMenuFooter(20, 21, 43, 36, true);
    ShowPage(MainMenuPage, false);
}

void JovikFullLayout()
{
    TPopupDetection& s = PopupDetection;
    // The printer/property window.
    if (TerminalRowContains(8, "Printer/Property Designations"))
        HandleJovikPrinterPropertyWindow("Printer/property Designations", 9, 21, 3, 38);
    else if (PopupShows(PrinterPropertyPage))
        HTMLPop1FormStartCloseTimer();
    // The password prompt.
    if (TerminalSliceContains(21, 43, 77, "PASSWORD:")) {
        s.JovikPasswordPopupShown = true;
        ShowPage(PasswordPage, true);
    } else if (s.JovikPasswordPopupShown) {
        if (HTMLPop1FormVisible()) {
            Log("HTMLPop1Form.ClosePendingTimer.Enabled:=True6");
            HTMLPop1FormStartCloseTimer();
        }
        s.JovikPasswordPopupShown = false;
    }
    // The main menu's notices, each tested on its own.
    bool noNotice = true;
    JovikNotice({"CHANGE PRINTER "}, "ChangePrinterPopupAlreadyVisible", "ChangePrinterJovikmainMenuPopup",
                noNotice);
    JovikNotice({"This terminal will be released.", "System access has been restricted."},
                "JovikmainMenuPopupAlreadyVisible1", "JovikmainMenuPopup", noNotice);
    JovikNotice({"PROGRAM OR MODULE NOT FOUND."}, "JovikmainMenuPopupAlreadyVisible2", "JovikmainMenuPopup",
                noNotice);
    if (noNotice && PopupShows(MainMenuPage)) {
        Log("HTMLPop1Form.ClosePendingTimer.Enabled:=True9");
        HTMLPop1FormStartCloseTimer();
    }
}

void JovikPartialLayout(TGUIform& form)
{
    const TScreenPlane& chars = Screen.CurrScreenChars;
    int& termMode = CurrScreenRefresh.TermMode;
    const bool bottoms = chars(22, 2) == FrameBottomLeft && chars(22, 39) == FrameBottomRight &&
                         chars(22, 42) == FrameBottomLeft && chars(22, 79) == FrameBottomRight;
    if (bottoms && TerminalSliceContains(21, 43, 77, "SELECT:")) {
        DECheckForJovikpopupWindow();
        if (termMode == 1) {
            Pending.DataEntryScreenReady_Pending = true;
            termMode = 3;
        }
    } else {
        bool signOn = false;
        for (int r = 25; r >= 1 && !signOn; --r)
            signOn = TerminalSliceContains(r, 1, 80, "TO ENTER THE SYSTEM:");
        if (signOn) {
            Log("CopyRightScreen");
        } else if (termMode == 1) {
            if (DEFormState.MenuSWpanelClosePending) {
                DEFormState.MenuSWpanelClosePending = false;
                Log("MenuSWpanel.Hide2");
                DEHideMenuSWpanel();
            }
            form.DETriggerReceived();
            Log("DETriggerReceivedPend..:=True");
            CurrScreenRefresh.NewCursorPos_pending = true;
        } else {
            Log("TermMode<>BuildingNav");
            if (PopupDetection.JovikLayoutSeen) {
                Pending.DataEntryScreenReady_Pending = true;
                termMode = 3;
            }
        }
    }
    if (PopupShows(PrinterPropertyPage)) HTMLPop1FormStartCloseTimer();
}

}  // namespace

void TGUIform::PauseUpdatesTimerTimer()
{
    TSessionTimers& t = SessionTimers;
    Log("PauseUpdatesTimerTimer;Interval=" + to_string(t.PauseUpdatesTimer->Interval()));
    if (VarnelPostponed(*this)) return;
    t.UpdatesPaused = false;
    t.usePauseUpdatesInterval2 = false;
    UpdateCurrScreen();
    if (MSGformVisible()) MSGformDecideToHide();
    if (PopForm1Visible()) PopForm1DecideToHide();
    bool authCodeShown = false;
    if (HTMLPop1FormVisible()) {
        if (Families.Jovikapp) {
            authCodeShown = PopupShows(AuthCodePage);
            Log(std::string("JovikAuthCodePopupVisible") + (authCodeShown ? "True" : "False"));
        } else {
            HTMLPop1FormCheckRegionChanged();
        }
    }
    if (Families.CorvaneSwitch && PopupDetection.CVpopupMenuPending) buildCVpopupMenu();
    if (Families.Jovikapp && !authCodeShown) {
        const int n = JovikcornersMatched();
        Log("CornersMatched=" + to_string(n));
        if (n == 24) PopupDetection.JovikLayoutSeen = true;
        if (n >= 24)
            JovikFullLayout();
        else
            JovikPartialLayout(*this);
    }
    // Runs one more interval only when something above paused updates again.
    t.PauseUpdatesTimer->SetEnabled(t.UpdatesPaused);
}

void ResetPopupDetectionForTests()
{
    PopupDetection = TPopupDetection{};
}

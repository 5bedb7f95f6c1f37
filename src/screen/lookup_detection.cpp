// The lookup's life cycle (its triggers and timers) and the lookup reader: the host's browse list read
// from the screen into the lookup model, then shown in the lookup panel.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_paint.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_popups.h"
#include "platform/app/application.h"
#include "screen/browse_boxes.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "services/controls/panel_no_erase.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "session/idle_step.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/terminal_window.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {

using std::to_string;

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

// Undoes the disabling that HandleLookup does before it shows the panel. The terminal window gets
// the focus just when the main window really was disabled, so a call with everything enabled moves
// no focus.
void EnableWindows()
{
    if (TGUIform* gui = MainWindow(); gui && !gui->isEnabled()) {
        gui->setEnabled(true);
        if (Terminal1.Window) Terminal1.Window->setFocus();
    }
    if (TDataEntryForm* de = DataEntryForm(); de && !de->isEnabled()) de->setEnabled(true);
}

// A rectangle that lies on the planes with room inside its frame; anything else from the host or a
// recogniser is refused with a log line.
bool RectOnPlanes(int t, int b, int l, int r)
{
    // The box needs at least two rows and one column between its side borders: l=10, r=12 passes
    // with column 11 inside, r=11 is refused. The readers index the screen planes from these
    // numbers without testing them again, so this check has to come first.
    if (t >= 1 && b <= MaxScreenRows && l >= 1 && r <= MaxScreenCols && b > t && r > l + 1) return true;
    toLog("Bad_LookupRect=" + to_string(t) + "," + to_string(b) + "," + to_string(l) + "," + to_string(r));
    return false;
}

// The rectangle of a lookup on the terminal screen: the one a lookup hint gave, else the browse box a
// detector recorded (the generic browse box is looked for first when that form is configured).
bool RawScreenRect(int& t, int& b, int& l, int& r)
{
    TLookupModel& m = LookupModel;
    // A hint wins over a recorded browse box, even when both are present.
    if (m.LookupRectKnown) {
        t = m.LKPtRow, b = m.LKPbRow, l = m.LKPlCol, r = m.LKPrCol;
        return true;
    }
    // The generic detector runs just while no box is recorded, and its answer is taken from
    // LookupTRow below, not from valid.
    if (Families.UseGenericBrowseLookup && m.LookupTRow == 0) {
        bool valid = false;
        handleGenericBrowseLookup(valid);
    }
    if (m.LookupTRow < 1) return false;
    t = m.LookupTRow, b = m.LookupBRow, l = m.LookupLCol, r = m.LookupRCol;
    return true;
}

// Step 4: the rectangle of the host message protocol's browse; false to stop.
bool ProtocolRect(int& t, int& b, int& l, int& r)
{
    const THostMessages& mq = HostMessages;
    if (mq.mqFullScreenBrowse) {
        // The host is still busy with the full-screen browse. Reading is put off by setting the
        // pending flag again, and false makes HandleLookup leave without touching the panel.
        if (!mq.mqWaitingForKeyboardInput) {
            LatePending.HandleLookupPending = true;
            return false;
        }
        t = 2, b = 21, l = 1, r = 79;
        return true;
    }
    // The pop-up number comes from the host, so its range is tested before it indexes the table.
    if (mq.mqBrowsePopup < 1 || mq.mqBrowsePopup > MaxmqPopups || !mq.mqBrowseActive) return false;
    const TmqPopup& p = mqPopups.Popups[mq.mqBrowsePopup];
    t = p.BrowseTRow, b = p.BrowseBRow, l = p.BrowseLCol, r = p.BrowseRCol;
    return true;
}

// Steps 7 and 8: the choices of the rectangle.
void ReadChoices()
{
    TLookupModel& m = LookupModel;
    const TScreenPlane& chars = Screen.CurrScreenChars;
    const TScreenPlane& attribs = Screen.CurrScreenAttribs;
    // Records start below the heading. A horizontal frame line inside the box ends the heading:
    // with the box on rows 5 to 15 and a line on row 7, LKPFirstRow is 8 and LKPLastRow 14.
    // Without such a line the records start right under the top border.
    m.LKPFirstRow = m.LKPtRow + 1;
    for (int r = m.LKPtRow + 1; r <= m.LKPbRow - 1; ++r)
        if (chars(r, m.LKPlCol + 4) == FrameHoriz) {
            m.LKPFirstRow = r + 1;
            break;
        }
    m.LKPLastRow = m.LKPbRow - 1;
    // The top row's attribute is the measure of an ordinary row; a record row with another
    // attribute in the same column is taken as the host's selection.
    const unsigned char topAttr = attribs(m.LKPtRow, m.LKPlCol + 2);
    int k = 0;
    // Choices are numbered from the top border, not from the first record: with LKPtRow 5, row 5
    // is choice 1 and row 8 is choice 4. They are filled without gaps, which the panel relies on
    // when it places its labels.
    for (int r = m.LKPtRow; r <= m.LKPbRow; ++r) {
        std::string text;
        // Takes the cells between the side borders: LKPlCol 10 and LKPWidth 31 give columns 11 to
        // 39.
        for (int c = m.LKPlCol + 1; c <= m.LKPlCol + m.LKPWidth - 2 && c <= 80; ++c) {
            const unsigned char ch = chars(r, c);
            text += static_cast<char>(IsFrameChar(ch) ? ' ' : ch);
        }
        // A bottom border that is nothing but frame characters and blanks makes no choice; one
        // that carries text is kept as the last line.
        if (r == m.LKPbRow && text.find_first_not_of(' ') == std::string::npos) break;
        if (++k > LKPChoiceCount) {
            if (!m.ChoicesClampLogged) toLog("LKPChoicesFull-rows=" + to_string(m.LKPbRow - m.LKPtRow + 1));
            m.ChoicesClampLogged = true;
            break;
        }
        TChoicesType& choice = m.LKPChoices[k];
        choice.Str = text;
        choice.Row = r;
        choice.Col = m.LKPlCol;
        choice.Reserved = 0;
        choice.Used = true;
        // Heading rows are left out, as their colours may differ without meaning a selection. If
        // several rows differ, the lowest one wins.
        if (r >= m.LKPFirstRow && attribs(r, m.LKPlCol + 2) != topAttr) {
            m.LKPServerSelected = k;
            m.LKPSelected = k;
            toLog("LKPServerSelected6=" + to_string(k));
        }
    }
}

}  // namespace

// ---- triggers and timers ------------------------------------------------------------------------------

void TGUIform::DoLookupStart()
{
    LookupModel.LookupInProgress = true;
    toLog("DoLookupStart");
    toLog("DoLookupStart-done");
}

void TGUIform::DoLookupEnd()
{
    LookupModel.LookupInProgress = false;
    WaitForLookupTimer().SetEnabled(false);
    toLog("DoLookupEnd");
    // The screen is read only once the host has been quiet again.
    SessionTimers.UpdatesPaused = true;
    // Restarted on each call, so the full reaction delay runs again from the latest end of a
    // lookup.
    if (pf::TTimer* t = SessionTimers.PauseUpdatesTimer.get()) {
        t->SetInterval(SessionTimers.CurrReactionDelay);
        t->Restart();
    }
    // The lookup is not read here; the flag leaves that to a later step, after the pause.
    if (!Families.KelmarSwitch) LatePending.HandleLookupPending = true;
}

void TGUIform::DoLookupFinished()
{
    toLog("DoLookupFinished");
    if (pf::TTimer* t = SessionTimers.PauseUpdatesTimer.get()) t->SetEnabled(false);
    // The pause timer has just been stopped and can no longer end the pause, so the flag is
    // cleared by hand.
    SessionTimers.UpdatesPaused = false;
    WaitForLookupTimer().SetEnabled(false);
    LookupModel.LookupInProgress = false;
    WaitForLookupTimer().SetInterval(1000);
    EnableWindows();
    // Closing is requested through a flag; the panel stays up when this returns.
    if (LookupPanelVisible()) LatePending.LookupPanelClosePending = true;
}

// Ends the wait when no answer to a key or click has come in time, so LookupInProgress can't stay
// set for good. It switches itself off and so fires once per start.
void WaitForLookupTimerTimer()
{
    toLog("WaitForLookupTimerTimer");
    LookupModel.LookupInProgress = false;
    WaitForLookupTimer().SetEnabled(false);
}

// Fires once per start: it asks for the lookup to be read and ends the waiting state.
void LookupEndTimerTimer()
{
    LatePending.HandleLookupPending = true;
    LookupModel.LookupInProgress = false;
    LookupEndTimer().SetEnabled(false);
}

namespace {

// The timer is handed over stopped; the caller has to start it.
std::unique_ptr<pf::TTimer> MakeLookupTimer(int intervalMs, void (*handler)())
{
    auto t = std::make_unique<pf::TTimer>();
    t->SetEnabled(false);
    t->SetInterval(intervalMs);
    t->OnTimer = handler;
    return t;
}

}  // namespace

// Made on first use. The 3000 ms hold until a caller sets another interval: DoLookupFinished sets
// 1000, the panel 6000 after Enter and 500 after a click on a label without a record.
pf::TTimer& WaitForLookupTimer()
{
    std::unique_ptr<pf::TTimer>& t = LookupModel.WaitForLookupTimer;
    if (!t) t = MakeLookupTimer(3000, WaitForLookupTimerTimer);
    return *t;
}

pf::TTimer& LookupEndTimer()
{
    std::unique_ptr<pf::TTimer>& t = LookupModel.LookupEndTimer;
    if (!t) t = MakeLookupTimer(1000, LookupEndTimerTimer);
    return *t;
}

// Tests the pointer first, so that asking does not create the timer.
bool LookupEndTimerEnabled()
{
    return LookupModel.LookupEndTimer && LookupModel.LookupEndTimer->Enabled();
}

// ---- the reader ---------------------------------------------------------------------------------------

void TGUIform::HandleLookup()
{
    TLookupModel& m = LookupModel;
    toLog("HandleLookup");
    int t = 0, b = 0, l = 0, r = 0;
    const bool rawScreen = HostMessages.MQMsgRawMode;
    // On the terminal screen only a rectangle that a lookup hint or a browse box detector found is read;
    // the host message protocol gives its browse window itself.
    if (rawScreen && !RawScreenRect(t, b, l, r)) {
        toLog("mqMsgRawMode-exit-HandleLookup");
        return;
    }
    if (Families.AppTypeCode == 1) {
        // Capped at the plane's height, since DELastRow is a setting.
        const int last = std::min(FinderSettings.DELastRow, MaxScreenRows);
        for (int row = 1; row <= last; ++row)
            if (ModelRowContains(row, MaxScreenCols, "No Records Exist for this Browse Lookup")) {
                toLog("HandleLookup-bailout-noRecords");
                return;
            }
    }
    // ReadChoices marks just the rows it reaches, so after a box of 12 lines one of 8 would keep
    // four old records. Clearing before ProtocolRect also leaves no choice in use when that step
    // stops.
    for (TChoicesType& choice : m.LKPChoices)
        choice.Used = false;
    if (!rawScreen && !ProtocolRect(t, b, l, r)) return;
    if (!RectOnPlanes(t, b, l, r)) return;
    // Set once the rectangle is accepted; the panel uses it to decide whether a browse is active
    // and whether to hide the fields beneath.
    m.RawScreenLookup = rawScreen;
    m.ChoicesClampLogged = false;
    m.LKPtRow = t, m.LKPbRow = b, m.LKPlCol = l, m.LKPrCol = r;
    // Counts both borders: columns 10 to 40 give 31.
    m.LKPWidth = r - l + 1;
    toLog("Lookup1.tRow=" + to_string(t));
    toLog("Lookup1.bRow=" + to_string(b));
    toLog("Lookup1.lCol=" + to_string(l));
    toLog("Lookup1.rCol=" + to_string(r));
    if (MainWindowSettings.UseMarquenColorsInBrowse) {
        const TDEAppearance& a = DEAppearance;
        const TColor colour =
            a.DEColorByAttributes ? a.AttribColors[0] : a.AttribColors[Screen.CurrScreenAttribs(t, l + 2) & 127];
        if (TLookupPanelControls* c = LookupControls())
            static_cast<TPanelNoErase*>(c->LookupPanel)->SetColor(colour);
    }
    ReadChoices();
    // The panel takes over the input while it is up. LookupPanelHide, DoLookupFinished or the
    // handler below must enable the window again.
    if (Families.AppTypeCode != 1) setEnabled(false);
    m.LookupKind = 1;
    m.LKPDetailsShown = false;
    try {
        LookupPanelShow();
    } catch (const std::exception& e) {
        // A failed show must not leave the main window disabled. LookupPanelHide returns at once
        // if the panel never became visible, so the windows are enabled here before it is called.
        toLog(std::string("Bad_LookupPanelShow:") + e.what());
        if (Families.AppTypeCode != 1) EnableWindows();
        LookupPanelHide(5);
    }
}

// ---- the screen under the lookup ----------------------------------------------------------------------

bool LookupScreenChanged()
{
    if (!IdleMachine.InitThreadDone) return false;
    const std::string row25 = ModelRowText(25, 80);
    int n = 0, r = 0, c = 0;
    // Row 25 decides first: a browse prompt means the lookup still stands, other text means it is
    // gone. Just a blank row 25 leads on to the comparison of the cells.
    if (MatchBrowsePrompt(row25, n, r, c)) {
        toLog("BrowsePromptPresent");
        return false;
    }
    if (row25.find_first_not_of(' ') != std::string::npos) {
        toLog("NoBrowsePrompt");
        return true;
    }
    const TLookupModel& m = LookupModel;
    for (int row = 1; row <= 23; ++row)
        for (int col = 1; col <= 80; ++col) {
            // The box itself is left out, so a list that scrolls or moves its highlight does not
            // close the lookup.
            if (row >= m.LookupTRow && row <= m.LookupBRow && col >= m.LookupLCol && col <= m.LookupRCol) continue;
            if (Screen.CurrScreenChars(row, col) != Screen.LastBuiltScreenChars(row, col)) {
                toLog("TheScreenChangedCloseLookup");
                return true;
            }
        }
    return false;
}

// Tells whether the text inside the box's borders changed since the last copy, and takes a new
// copy when it did. A second call on the same screen therefore returns false.
bool UpdateLookupRegionCopy()
{
    TLookupModel& m = LookupModel;
    bool differs = false;
    for (int r = m.LookupTRow + 1; r <= m.LookupBRow - 1 && !differs; ++r)
        for (int c = m.LookupLCol + 1; c <= m.LookupRCol - 1; ++c)
            if (Screen.CurrScreenChars(r, c) != m.LookupRegionCopy(r, c)) {
                differs = true;
                break;
            }
    if (!differs) return false;
    SaveLookupRegionCopy();
    return true;
}

void SaveLookupRegionCopy()
{
    TLookupModel& m = LookupModel;
    for (int r = m.LookupTRow + 1; r <= m.LookupBRow - 1; ++r)
        for (int c = m.LookupLCol + 1; c <= m.LookupRCol - 1; ++c)
            m.LookupRegionCopy(r, c) = Screen.CurrScreenChars(r, c);
}

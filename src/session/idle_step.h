#pragma once
// The idle step machine (TGUIform::IdleStep): receive handlers, timers, host commands and forms only
// raise pending flags; one pass works them off in a fixed order on the main thread.
//
// A pass runs once per idle period of the event loop (TGUIform::AppIdle, the application's idle hook)
// and from IdleLoopTimer when no pass happened for IdleInterval ms; every pass restarts that timer.
// The order is the table IdleStepTable(): a row per step with its log marker ("I-1" ...); the markers
// are logged as each step is reached when logging is on and [Connection] idleLoopLogging is "True".
// Steps that need a complete screen wait until the quiet timer has cleared UpdatesPaused; a flag raised
// by a later step of a pass is worked off in the next pass.
//
// Tests run one pass at a time (TGUIform::IdleStep) on the fake clock and read the flags here.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TGUIform;
namespace pf {
class TPort;
}

// The pending flags and their arguments. The steps of this machine clear them.
struct TPendingFlags
{
    // I-1
    bool CDESubFormHideRequest[21] = {};  // custom sub-forms 1 to 20 ([0] unused)
    bool SSHConnectPending = false;
    int SSHBytesPending = 0;
    bool ComboActivatePending = false;
    bool ComponentActivatePending = false;
    int ComponentActivateIndex = 0;
    bool CaptureCUIpending = false;
    bool ExitRequestPending = false;
    // I-2
    bool CalendarTimeoutPending = false;
    double CalendarTimeoutDeadline = 0;  // ms
    bool ReActivateFieldPending = false;
    int ReActivateFieldIndex = 0;
    double ReActivateFieldDue = 0;  // ms
    // I-3
    bool ReloadCalsPending = false;
    bool ReloadCBlistsPending = false;
    bool XLSConvertPending = false;
    std::string XLSConvertTextFile, XLSConvertXLSFile;
    bool SettingsReloadPending = false;
    // I-5, I-6
    bool BrowseFormResized = false;
    bool DEFormResized = false;
    // I-10 to I-12: the target text ("0" data-entry form, "1" menu browser, "2" both) and the file
    bool ToolbarChangePending = false;
    std::string ToolbarChangeTarget, ToolbarChangeFile;
    bool MenuChangePending = false;
    std::string MenuChangeTarget, MenuChangeFile;
    bool DEPopupMenuChangePending = false;
    std::string DEPopupMenuFile;
    bool BrowsePopupMenuChangePending = false;
    std::string BrowsePopupMenuFile;
    bool menuTemplateChangePending = false;
    std::string menuTemplateNumber;
    // I-13
    bool ReleaseTerminalAsk = false;
    bool DisconnectAsk = false;
    bool QueskBrowseCheck = false;
    bool genericBrowseLookupPending = false;
    bool GenericBrowseLookupClosePending = false;
    // I-14: the file the host asked for, as the host named it
    bool OutgoingFileStart = false;
    bool OutgoingFileContinue = false;
    std::string OutgoingFileName;
    // I-17
    bool HideDateEditPending = false;
    bool selectItemPending = false;
    bool PacketFeedPending = false;
    bool ScrollThumbPending = false;
    double ScrollThumbPosition = -1;
    bool CorvaneOptionsCheck = false;  // the terminal status saw the cursor on row 22
    // I-23, I-24
    bool ProcessTunnelDataPending = false;
    bool CustomScreenUpdatePending = false;

    // Raised by the receive road and the timers for the steps from I-31 on.
    bool DataEntryScreenReady_Pending = false;
    bool UpdateDataEntryDisplay_pending = false;
    bool NavigationScreenReady_pending = false;
    bool GetUserIDPending = false;
    bool GetPasswordPending = false;
    bool UnibolScreenEndPending = false;
    // Raised by the data-entry hand-off for a Trimbel screen: step I-35 checks its prompt lines.
    bool TrimbelMsgCheckPending = false;
};
extern TPendingFlags Pending;

// ---- The steps I-31 to I-57 -------------------------------------------------------------------------

// A host dialog request (the host dialog packet): text, type, buttons and how the answer goes back.
struct THostDlgRequest
{
    std::string Text;
    int DlgType = 1;  // 1 warning, 2 error, 3 information, 4 confirmation
    bool Yes = false, No = false, OK = false, Cancel = false, Abort = false, Retry = false, Ignore = false,
         All = false;
    bool NumericAnswer = false;  // the answer as a number ("3") rather than a word ("OK")
    bool AnswerWithCR = false;   // a CR follows the answer
    bool CRInsteadOfAnswer = false;  // a single CR is sent in place of the answer
    bool CustomDialog = false;   // the request belongs to a custom form's dialog: no answer is sent
};

// The embedded HTML view the host asks the data-entry form to show.
struct TEmbeddedHTMLRequest
{
    std::string FileName;
    int TopRow = 0, LeftCol = 0, Width = 0, Height = 0;
};

// The pending flags of the steps from I-31 on, with their arguments. The steps clear them.
struct TLatePendingFlags
{
    // I-31
    bool ActiveControlRequest = false;
    // I-35: the Trimbel temporary terminal mode ends when its watched row holds the end text again.
    bool TKTempTermMode = false;
    int TKTempTermModeReturnRow = 0;      // the watched row
    std::string TKTempTermModeReturnStr;  // the end text
    bool TKTempTermModeEndPending = false;
    // I-36
    bool WinsockErrorPending = false;
    int LastWinsockError = 0;
    // I-38, I-40: the item lists are ";"-separated 1-based numbers.
    bool ShowMenuItemsPending = false;
    std::string ShowMenuItemsText;
    bool HideMenuItemsPending = false;
    std::string HideMenuItemsText;
    bool TelnetNegotiatePending = false;
    bool FirstImagePending = false;
    bool SecondImagePending = false;
    // I-41: what the host announced the screen to be for Pending.UnibolScreenEndPending: 1 menu,
    // 2 data entry.
    int UnibolScreenKind = 0;
    // I-44: the continue form closes when its watched text has left its watched row.
    bool ContinueFormShowing = false;
    int ContinueWatchedRow = 0;
    std::string ContinueWatchedText;
    bool LookupEndPending = false;
    bool MenuSubWindowBuildPending = false;
    bool MenuSubWindowReceivePending = false;
    // I-45
    bool mqNewPasswordPending = false;
    bool mqLoginPending = false;
    // I-46
    bool MQMsgBoxPending = false;
    bool MQmsg24Pending = false;
    bool MQmsg23Pending = false;
    // I-49
    bool ShowDLGpending = false;
    THostDlgRequest HostDlg;
    // The Tenzor message box (ESC "J" packet): shown with this caption, and answered with a single CR in
    // place of the button's answer.
    std::string HostDlgCaption;
    bool TenzorDlgPending = false;
    bool HostDlgShowing = false;  // a host dialog is on the screen
    int LastHostDlgType = 1;      // the type of the previous host dialog
    bool HalbekAbortPending = false;
    bool MenuModePending = false;
    bool ShowEmbeddedHTMLPending = false;
    TEmbeddedHTMLRequest EmbeddedHTML;
    bool HideEmbeddedHTMLPending = false;
    bool SendUserIDPending = false;
    bool LoginReplyPending = false;
    // I-50
    bool LookupPanelClosePending = false;
    // I-53
    bool HandleLookupPending = false;
    bool TrimbelMenuPending = false;
    bool SLFormHidePending = false;
    bool ModalTextMsgPending = false;
    // I-56
    bool FirstImageToFront = false;
    bool SecondImageToFront = false;
};
extern TLatePendingFlags LatePending;

// A flag that another thread sets; copied by value, so the bookkeeping below stays resettable by assignment.
class TSharedFlag
{
public:
    TSharedFlag(bool v = false) : v_(v) {}
    TSharedFlag(const TSharedFlag& other) : v_(other.v_.load()) {}
    TSharedFlag& operator=(const TSharedFlag& other)
    {
        v_ = other.v_.load();
        return *this;
    }
    TSharedFlag& operator=(bool v)
    {
        v_ = v;
        return *this;
    }
    operator bool() const { return v_.load(); }

private:
    std::atomic<bool> v_;
};

// The machine's own bookkeeping.
struct TIdleMachine
{
    int IdleInterval = 2000;  // ms, the idle timer's interval
    int LastSeenTriggerAvailCount = 0;
    bool ScreenRefreshed = false;  // step I-4 refreshed the model in this pass
    bool LogIdleSteps = false;     // per pass
    // The main window's initialisation step has run; the step may run on its own thread.
    TSharedFlag InitThreadDone{true};
    bool StartFinished = true;
    bool DastrelMenuSeen = false;
    int PassCount = 0;
    int mqMsgTimeutTimeInMS = 500;  // [Application] mqMsgTimeutTimeInMS, read with the main window
    // The window that comes back when the raw terminal ends or a menu page closes: 0 the data-entry form,
    // 1 the main window, 2 the menu browser, 3 the custom form.
    int ReturnForm = 0;

    // The file-upload transfer of step I-14.
    std::string TransferFolder;  // [Application] TransferFolder; empty: AppDir\transfer
    bool UploadOpen = false;
    std::string UploadPath;
    long long UploadTotal = 0;
    long long UploadSent = 0;
    long long UploadOffset = 0;
    const pf::TPort* UploadPort = nullptr;  // the port the transfer began on ...
    uint64_t UploadPortGeneration = 0;      // ... and its connection then: a new connection ends it

    // The steps from I-31 on.
    bool PassEnded = false;               // step I-54 ended the pass early
    int BrumelLastTriggerAvailCount = 0;  // TriggerAvailCount when the Brumel check last ran
    bool KelmarBannerSeen = false;        // the Kelmar welcome banner was on a screen once
    bool KelmarKeepAliveStarted = false;  // the keep-alive timer was started once this run
    bool ShowDateTimeInDE = false;        // [Borders] ShowDateTimeInDE
    // Called with the routine's name just before a step from I-31 on hands over to it (screen hand-offs,
    // recognisers, forms): tests follow the order of the hand-offs through it.
    std::function<void(const std::string& receiver)> OnHandOff;
};
extern TIdleMachine IdleMachine;

// One row of the fixed order: the step's marker and what it runs.
struct TIdleStepRow
{
    const char* Marker;
    void (*Run)(TGUIform& form);
};
const std::vector<TIdleStepRow>& IdleStepTable();

// Step I-14, the upload of a file the host asked for (session/file_upload.cpp).
void RunUploadStep(TGUIform& form);

// The steps I-31 to I-57 (session/idle_step_late.cpp), in the order of the table.
void StepI31(TGUIform& form);
void StepI35(TGUIform& form);
void StepI36(TGUIform& form);
void StepI38(TGUIform& form);
void StepI40(TGUIform& form);
void StepI41(TGUIform& form);
void StepI42(TGUIform& form);
void StepI43(TGUIform& form);
void StepI44(TGUIform& form);
void StepI45(TGUIform& form);
void StepI46(TGUIform& form);
void StepI47(TGUIform& form);
void StepI48(TGUIform& form);
void StepI49(TGUIform& form);
void StepI50(TGUIform& form);
void StepI51(TGUIform& form);
void StepI52(TGUIform& form);
void StepI53(TGUIform& form);
void StepI54(TGUIform& form);
void StepI56(TGUIform& form);
// Reads the settings of those steps (the idle machine's start).
void ReadLateIdleSettings();

// What those steps compute, without the windows.
// Step I-31's reply: the field id of the focused custom-form control framed for the host.
std::string ActiveControlReply(const std::string& fieldId);
// Step I-49's answer to a host dialog closed with modalResult (pf::TModalResult), framed for the host.
std::string HostDialogAnswer(const THostDlgRequest& request, int modalResult);
// Step I-42's date: in the program's short date format (FamilySettings.ShortDateFormat, written with
// the letters d, m and y of the settings) or, when that is empty, in the system's.
std::string ShortDateText(const std::string& programFormat, int year, int month, int day);
// The time of day in the system's short time format.
std::string ShortTimeText(int hour, int minute, int second);

// Step I-46: a Marquen message box on the current screen, found from its "Press  Enter" line.
struct TMarquenMsgBox
{
    bool Found = false;
    int PromptRow = 0;  // the row of the "Press  Enter" line
    int TopRow = 0, LeftCol = 0, RightCol = 0;
    std::string Message;  // the rows between the top edge and the prompt line, each followed by CR
};
// Searches rows 1 to lastRow of the current-screen model.
TMarquenMsgBox FindMarquenMsgBox(int lastRow);

struct TPixelRect
{
    int Left = 0, Top = 0, Width = 0, Height = 0;
};
// Where the data-entry form shows the host screen, in pixels.
struct TDEFormPlacement
{
    int Left = 0, Top = 0;            // the form's position on the desktop
    int CaptionHeight = 0;            // the system's caption height
    int PanelLeft = 0, PanelTop = 0;  // DEPanel in the form
    int ScreenLeftOffset = 0, ScreenTopOffset = 0;
    int RowHeight = 0, CharWidth = 0;
};
// The continue form's rectangle over a message box; formHeight is the form's height before.
TPixelRect MarquenMsgBoxRect(const TMarquenMsgBox& box, const TDEFormPlacement& de, int formHeight);
// The continue form centred over the bottom of a window.
TPixelRect ContinueFormAtBottomOf(const TPixelRect& window, int formWidth, int formHeight);
// The folder the host's upload requests are confined to.
std::string UploadFolder();
// The file a host-named upload request may read, or empty (with the reason in `why`) when the name is
// absolute, climbs out with "..", or names no regular file in the folder.
std::string ResolveUploadName(const std::string& hostName, std::string& why);
// A host-named toolbar or menu file: only a bare file name is accepted (no folder part, no drive, no
// "..", no "<APPDIR>" or "%%" that the menu reader would expand into a path); empty when refused.
std::string BareHostFileName(const std::string& hostName);

// Installs TGUIform::AppIdle as the application's idle hook and starts the idle timer (the main
// window's creation and the session start do this).
void StartIdleMachine(TGUIform& form);

// Resets the machine's bookkeeping and both sets of pending flags.
void ResetIdleMachineForTests();
void ResetLatePendingForTests();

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
#include <cstddef>
#include <cstdint>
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
    // I-9
    bool MarliskCheckPending = false;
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
};
extern TPendingFlags Pending;

// The machine's own bookkeeping.
struct TIdleMachine
{
    int IdleInterval = 2000;  // ms, the idle timer's interval
    int LastSeenTriggerAvailCount = 0;
    bool ScreenRefreshed = false;  // step I-4 refreshed the model in this pass
    bool LogIdleSteps = false;     // per pass
    bool InitThreadDone = true;    // the main window's initialisation step has run
    bool StartFinished = true;
    bool DastrelMenuSeen = false;
    int PassCount = 0;
    int mqMsgTimeutTimeInMS = 500;  // [Application] mqMsgTimeutTimeInMS, read with the main window

    // The file-upload transfer of step I-14.
    std::string TransferFolder;  // [Application] TransferFolder; empty: AppDir\transfer
    bool UploadOpen = false;
    std::string UploadPath;
    long long UploadTotal = 0;
    long long UploadSent = 0;
    long long UploadOffset = 0;
    const pf::TPort* UploadPort = nullptr;  // the port the transfer began on ...
    uint64_t UploadPortGeneration = 0;      // ... and its connection then: a new connection ends it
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
// The folder the host's upload requests are confined to.
std::string UploadFolder();
// The file a host-named upload request may read, or empty (with the reason in `why`) when the name is
// absolute, climbs out with "..", or names no regular file in the folder.
std::string ResolveUploadName(const std::string& hostName, std::string& why);
// A host-named toolbar or menu file: only a bare file name is accepted (no folder part, no drive, no
// ".."); empty when refused.
std::string BareHostFileName(const std::string& hostName);

// Installs TGUIform::AppIdle as the application's idle hook and starts the idle timer (the main
// window's creation and the session start do this).
void StartIdleMachine(TGUIform& form);

void ResetIdleMachineForTests();

#pragma once
// The entry of every host byte: the two receive handlers of the main window's ports
// (TGUIform::ApdTriggerAvail for "bytes are waiting", TGUIform::ApdTriggerData for "a string trigger
// matched"), the classification helpers the triggers call, and the state they leave for the idle step
// machine.
//
// The terminal is given the bytes as they enter the receive ring, before the rest of the handler and the
// string triggers look at the screen (mqTerminalPiece: only in raw mode and up to an "mqinit" marker;
// message bytes are never drawn). Otherwise these handlers never write the screen: they fill the receive
// ring, restart the quiet timer and raise pending flags.
//
// A full receive ring pauses the port (pf::TPort::SetReceivePaused): the bytes that do not fit stay in
// the port, the rest in the connection's buffers, until the reader has made room
// (ResumeReceiveWhenRoom, run by the idle step machine). A batch is the bytes actually taken from the
// port, and everything that counts bytes (the announced-update countdown, the logs, HostInputChunk)
// counts those.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TGUIform;

struct TDataArrivalState
{
    // The bytes of the current batch, exactly as many as were taken from the port.
    std::string HostInputChunk;
    int TriggerAvailCount = 0;  // counted modulo 1000000000, twice per routed batch
    int PrevTermMode = 0;
    int ReportWindowState = 0;  // 7 or 8 after a report-window start in system mode 1
    int ExpectedByteCount = 0;  // bytes still expected for an announced update (TermMode 3 or 10)
    std::vector<std::string> AutoResponseQueue;  // waiting for idle step I-1
    bool AutoResponsePending = false;
    bool MenuTriggerReceived = false;
    bool MenuTriggerSeen = false;
    std::string LastMenuEndTrigger;
    bool MenuEndTrigFound[9] = {};        // per menu-end trigger 1 to 8 ([0] unused), fired while deferred
    double mqInitialInputBufferTime = 0;  // ms; first non-empty network batch since the feed last ran
    double mqScreenUpdateTime = 0;        // ms
    int mqScreenUpdateInterval = 1500;    // [Application] mqScreenUpdateInterval
    int LogonTimeout = 0;                 // [Login] LogonTimeout, seconds, read on the first batch
    bool MarquenMenuStarting = false;
    bool UnibolStatusSeen = false;
    bool UserPromptArmed = false;
    bool UserPromptHidePending = false;
    bool ReportWindowHidePending = false;
    bool ShellPromptWatch = false;
    bool FieldAdvanceByColumns = false;
    bool ReceivePausedByRing = false;  // this road paused the port because the ring was full
    std::string LastPrydaMenuId;
    // The last copy-data block from the external emulator window when the host screen lives there
    // (AppTypeCode 5); the external input path takes it from here.
    uint32_t ExternalInputId = 0;
    std::string ExternalInput;
    bool ExternalInputPending = false;
    std::string AutoResponseString[5];  // [Keys] AutoResponseString1 to 4 ([0] unused), read with the window

    // Read and written here, owned by parts that are not built yet (the packet commands, the designer,
    // the data tunnel, the raw terminal view, the menu browser, the dialogs); they move to their owners
    // when those are built.
    bool pauseScreen = false;        // a host packet command holds the screen
    bool CDEDesignMode = false;      // the custom-form designer is active
    bool TunnelOpen = false;         // a data tunnel is open ...
    int TunnelType = 0;              // ... of this type
    std::string TunnelDataText;      // ... and the text it delivered last
    bool RawTermMode = false;        // the raw terminal view is shown
    bool BrowseModeToggled = false;  // the menu browser was switched in or out
    bool BrowseFormInUse = false;    // the menu browser shows the menus
    bool BrowserHasSentToServer = false;
    bool HTMLmenuPending = false;
    bool IgnoreNextDETrigger = false;
    bool CloseMainFormPending = false;
    // A real navigation (menu) trigger of the host arrived: the custom forms pass over a host's request
    // to show a form while a menu is expected; the commands that show one clear it.
    bool RealNavTriggerReceived = false;
    bool ComboDroppedDown = false;
    bool MenuInUnibolStatusScreen = false;
    bool OKDialogOKPressed = false;     // the OK dialog's OK button was pressed since the last batch
    bool WyndPasswordMsgShown = false;  // idle step I-15's message was shown since the last OK
    bool AutoHTMLmenu = false;          // [Menus] AutoHTMLmenu
    bool ShowMenuInBrowser = false;     // [Menus] ShowMenuInBrowser
    int TrequaHybridState = 0;  // Trequa hybrid screen: 0 none, 1 its menu shown, 2 pending, 3 exit pending
    bool TrequaNavHybrid = false;
    bool TrequaBrowseMarkerSeen = false;  // the host's "@@@" browse-list marker fired and is still on screen
    bool DEMenuPanelShown = false;  // the data-entry form's menu panel is marked shown
    int DEScreenState = 0;          // the data-entry form's screen state (3 becomes 2 on a trigger)
};
extern TDataArrivalState DataArrival;

// Routes both ports' receive events to the main window's handlers and the terminal's feed to Terminal1.
void AttachReceiveHandlers(TGUIform& form);
// Lets the port read on when this road paused it and the reader has made room in the ring.
void ResumeReceiveWhenRoom();

void ResetDataArrivalForTests();

#pragma once
// The screen hand-offs and the main window's message filter (session/screen_handoffs.cpp).
//
// TGUIform::AppMessage is the application-wide filter: it sees every message posted to any window of the
// program, turns F10 into a host key and handles the main window's own messages below. A message that
// came over the peer link from another program carries FromPeer; those that only the program itself may
// post are dropped then.
class TGUIform;

// The main window's messages.
constexpr unsigned wm_DataEntryScreenReady = 1324;
constexpr unsigned wm_NavScreenReady = 1325;
constexpr unsigned wm_SendUserID = 1326;
constexpr unsigned wm_UserPromptClosed = 1327;
constexpr unsigned wm_EnableScreen = 1330;
constexpr unsigned wm_GetPassword = 1337;
constexpr unsigned wm_OpenWinsockPort1 = 1339;
constexpr unsigned wm_CloseWinsockPort1 = 1340;
constexpr unsigned wm_GetUserID = 1341;

struct TScreenHandoffs
{
    int WinsockErrorCount = 0;  // Winsock port errors before the first connection; only grows
};
extern TScreenHandoffs ScreenHandoffs;

// Makes TGUIform::AppMessage the application's message filter (the main window's creation does this).
void InstallAppMessage(TGUIform& form);

// F10 arrives as a system key; the filter turns it into a host key, by what is in front.
struct TF10Facts
{
    bool SubFormBrowserTakesF10 = false;  // IESubformHandlesF10, a custom sub-form in front with a browser
    bool ExternalEmulator = false;        // application type 5
    bool RawTerminalData = true;          // MQMsgRawMode
    bool WyndDataEntryFormShown = false;  // WyndSwitch and the data-entry form visible
    int VisibleMemo = 0;                  // the protocol's visible memo editor, 0 none
    int ActiveFieldNdx = 0;
    bool WaitingForKeyboardInput = false;  // mqWaitingForKeyboardInput
};
enum class TF10Route {
    BrowserElement,       // not handled: the sub-form's browser element gets F10
    Swallowed,            // the external emulator's
    DataEntryKeyHandler,  // TDataEntryForm.FormKeyDown with F10
    HostSequence,         // the key map's sequence of function key 10, sent
    MemoIgnores,          // logged, nothing sent
    FieldLeaveMessage,    // the protocol's field-leave message with the field's text and F10
    KeyInputMessage,      // the protocol's key-input message with F10
};
TF10Route RouteF10(const TF10Facts& facts);
// What the filter does with F10 for these facts; Handled except for the browser element.
void F10AsHostKey(TGUIform& form, const TF10Facts& facts, bool& Handled);

// Where a window of innerWidth x innerHeight goes to stand centred over the rectangle given, at least at
// 1, 1.
struct TCentredPosition
{
    int Left = 0, Top = 0;
};
TCentredPosition CentredOver(int left, int top, int width, int height, int innerWidth, int innerHeight);

// A menu inside a Unibol data-entry screen: the first row of rows 1 to lastRow holding the top marker
// (236) and the first row at least two rows lower holding the bottom marker (234), with each marker's
// column.
struct TUnibolMenuBox
{
    bool Found = false;
    int TopRow = 0, BottomRow = 0, LeftCol = 0, RightCol = 0;
};
TUnibolMenuBox FindUnibolMenuBox(int lastRow);

void ResetScreenHandoffsForTests();

#pragma once
// Which link forms each HTML window of the program honours. The menu browser honours the whole link
// grammar (navigation/html_link_grammar.h); every other window a subset of it, fixed here once so that
// each window's handler runs the same grammar with its own rule.
#include <string>

enum class THtmlWindow {
    MenuBrowser,        // TBrowseForm.HotSpotTargetClick
    DEBackgroundView,   // TDataEntryForm.BackgroundHTMLViewerHotSpotTargetClick
    DEViewLinkClick,    // TDataEntryForm.SWHTMLHotSpotClick: header, footer, strip menus and others
    DEViewTargetClick,  // TDataEntryForm.SWHTMLHotSpotTargetClick
    PopupLinkClick,     // THTMLpop1Form.HTMLPop1ViewerHotSpotTargetClick
    PopupControlClick,  // THTMLpop1Form.HTMLPop1ViewerObjectClick
    CustomFormViewer,   // TCDEForm.HTMLViewerHotSpotClick
    MessageWindow,      // TMSGform.MSGViewerHotSpotClick
    HtmlViewerWindow,   // THTMLForm.HotSpotTargetClick
};
constexpr int HtmlWindowCount = 9;

// A click while HTMLClickPending is set (a send link of this screen went to the host already).
enum class TClickPendingRule {
    ThroughInBlockModes,  // ignored ("HTMLclick_ignored1") unless BlockMode, CorvaneSwitch or PrydaSwitch
    IgnoreEvery,          // ignored ("HTMLclick_ignored")
    NotTested,            // the window does not test it (or has its own busy test)
};

// A send link with no keys after "SEND=".
enum class TEmptySendRule {
    None,            // sent as it is: nothing goes to the host
    LinkEndsInSend,  // ignored ("HTMLclick_ignored2") when the first "SEND=" ends the link
    LinkIsSend,      // ignored ("HTMLclick_ignored2") when the link is "SEND=" and nothing else
    ClosesWindow,    // the window closes
};

// The steps a send link's keys go through; the keys are always taken after the first "SEND=" and have
// their "%20", "%3c" and "%3e" decoded and their key tokens expanded.
struct TSendLinkRule
{
    bool Honoured = false;
    bool CommandTokens = false;     // block-mode command tokens translated for the Unibol type
    bool BlockModeStop = false;     // in BlockMode nothing is sent
    bool UpdatedFields = false;     // "<OutputUpdatedFields>" sends the page's changed fields first
    bool FunctionKeyToken = false;  // one "<Fn>" token ("f" in either case) becomes the key's sequence
    bool ReplaceFx = false;         // TGUIform.ReplaceFx after the expansion
    bool ExtraCR = false;           // AppendExtraCRtoMenuAction appends a carriage return
    bool RowSelection = false;      // DastrelSwitch: the keys name a screen row
    bool MarkSent = false;          // BrowserHasSentToServer set; with WyndNT the menu timer restarted
    int QadrikMenuTimerMs = 0;      // the menu timer's interval for that restart
    bool CharDelay = false;         // MenuCharDelay paces the keys; BrowseFormInUse cleared after them
    bool CloseAfterSend = false;    // the window closes once the keys are out
    bool Hourglass = false;         // the busy cursor is shown when a send link is clicked
    std::string OutputLog;          // the tag the keys are logged with
    std::string RestartWording;     // what the message for a function key without a mapping says to restart
};

// Links to local files (no scheme, a drive letter, or "FILE:" anywhere).
enum class TExternalRule { NotHonoured, Anywhere, AtEndOnly };
struct TFileLinkRule
{
    bool Honoured = false;
    bool StripFilePrefix = true;                          // every "FILE:" is taken out of the path
    TExternalRule External = TExternalRule::NotHonoured;  // where "#EXTERNAL" opens the link with the shell
    bool ExpandExternal = true;  // the "#EXTERNAL" target is resolved against the page's folder
};

// The shared tail (TGUIform.parseHTMLhotSpotString).
enum class TTailRule {
    None,
    Always,               // for every link no earlier form took
    OnlyAfterFileAction,  // only once a local file was played, run or opened
    MailAndWebOnly,       // only its "MAILTO:" and "HTTP://" part
};

struct THtmlWindowRules
{
    THtmlWindow Window;
    std::string Name;      // the window's event, for logs and tests
    std::string ClickLog;  // the tag the click itself is logged with; empty: not logged
    TClickPendingRule Pending = TClickPendingRule::NotTested;
    TEmptySendRule EmptySend = TEmptySendRule::None;
    TSendLinkRule Send;
    bool WebModeStop = false;  // UseIE: the embedded web browser follows every later link itself
    TFileLinkRule Files;
    bool Execute = false;  // "EXECUTE:" links
    TTailRule Tail = TTailRule::None;
    bool TailAfterFileAction = false;  // the tail runs on after a local file action too
};

const THtmlWindowRules& HtmlWindowRules(THtmlWindow window);

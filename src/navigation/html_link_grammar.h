#pragma once
// The link grammar of the program's HTML windows: what a click on a link, a form submit or a click on a
// form control of a page means. Each routine here is pure: it takes the event as the view reports it,
// the page it happened on and the switches it depends on, and returns whether the event is consumed
// (Handled; false lets the view follow the link itself) and the actions that carry it out, in order.
// navigation/html_link_actions.h carries the actions out.
//
// Links that type into the host session, feed the packet matcher or run or open files ("SEND=",
// "EXECUTE:", "MSG:", ".EXE", ".WAV", ".MID", ".AVI", "#EXTERNAL", a control's ONCLICK "SEND", a form
// submit) act only for pages the program loaded from its own folders (PageFromOwnFolders). On any other
// page they are logged and consumed, except a submit, which the view then submits as a web page would.
// Mail and web links open only as mailto:, http: or https: URLs, handed to the desktop fully encoded.
// A local file path of more than 255 characters is refused, never cut.
#include "navigation/html_link_rules.h"
#include "platform/html/html_types.h"

#include <cstddef>
#include <string>
#include <vector>

// The page an event happened on.
struct THtmlPage
{
    std::string File;    // the page shown: the program-style file name it was loaded as, or its URL
    bool Local = false;  // the program loaded it from a file, not from a URL the user followed
    // The page's markup came from the host (a page the host sent or named, filled in by the program):
    // its send links act, but no link on it runs or opens a file ("EXECUTE:", "#EXTERNAL", ".EXE" and the
    // other file actions).
    bool HostText = false;
};

// The page was loaded by the program from the application folder or the HTML folder.
bool PageFromOwnFolders(const THtmlPage& page);

// What the grammar reads of the program's state; CurrentHtmlLinkSwitches takes it from the records.
struct THtmlLinkSwitches
{
    bool HTMLClickPending = false;
    bool BlockMode = false;
    bool CorvaneSwitch = false;
    bool PrydaSwitch = false;
    int AppTypeCode = 0;
    bool AppendExtraCRtoMenuAction = false;
    bool DastrelSwitch = false;
    int CursorRow = 0;
    bool WyndNT = false;
    int MenuCharDelay = 0;  // ms
    bool UseIE = false;
    bool HanvorSwitch = false;
};
THtmlLinkSwitches CurrentHtmlLinkSwitches();

enum class THtmlActionKind {
    Log,                   // Text: one log line (written while logging is on)
    ShowMessage,           // Text: a message box
    SendKeys,              // Text to the host as typed keys; Secret: traced as asterisks; Number: pause in ms
                           // after each character, 0: all at once
    ClearControl,          // FrameIndex, Name: the page's control emptied
    SetClickPending,       // HTMLClickPending set
    MarkSentToServer,      // BrowserHasSentToServer set
    ClearBrowseFormInUse,  // BrowseFormInUse cleared
    RestartQadrikMenuTimer,  // Number: the data-entry form's menu timer restarted with that interval
    PlaySound,               // Text: a sound file, played without waiting
    StartProgram,            // Text: a program, Params: its parameter text; failures logged only
    OpenDocument,            // Text: a file or URL opened with the desktop; failures logged only
    OpenUrl,                 // Text: a mailto: or web URL opened with the desktop; failures shown
    ExecuteFile,             // Text: a program or document, Params: its parameters (executeTheFile)
    FeedPacketMatcher,       // Text: each character handed to the packet matcher as if from the host
    ShowBusyCursor,          // the window's hourglass
    CloseWindow,             // the window closes
};

struct THtmlAction
{
    THtmlActionKind Kind = THtmlActionKind::Log;
    std::string Text;
    std::string Params;
    std::string Name;
    int FrameIndex = 0;
    int Number = 0;
    bool Secret = false;
};

struct THtmlOutcome
{
    bool Handled = false;
    std::vector<THtmlAction> Actions;
};

// A click on a link (THtmlLink.Href as written in the page) in one of the HTML windows, by that window's
// rule (html_link_rules.h).
THtmlOutcome HtmlLinkClick(THtmlWindow window, const pf::THtmlLink& link, const THtmlPage& page,
                           const THtmlLinkSwitches& switches);

// The shared tail of the grammar (TGUIform.parseHTMLhotSpotString) on a link: "#EXTERNAL", mail and web
// links, "MSG:". Handled is true when it acted; mailAndWebOnly leaves out all but the mail and web links.
THtmlOutcome HtmlHotSpotTail(const std::string& link, const THtmlPage& page, bool mailAndWebOnly = false);

// The menu browser's fields (TBrowseForm.OutputUpdatedFields): every changed single-line edit and every
// combo box of the active page, in page order, sent with its key tokens expanded. Handled is true when
// anything was sent.
THtmlOutcome HtmlUpdatedFields(const std::vector<pf::THtmlControl>& controls, const std::string& activeFrame,
                               const THtmlPage& page, const THtmlLinkSwitches& switches);

// The menu browser's form submit (TBrowseForm.SubmitEvent): the changed fields and the closing carriage
// return.
THtmlOutcome HtmlBrowserSubmit(const pf::THtmlSubmit& submit, const THtmlPage& page,
                               const THtmlLinkSwitches& switches);

// The data-entry HTML views' form submit: one data-tunnel packet of the submitted name=value entries
// joined by "^" (nothing for an empty submit). A name or value holding "^" or a control character is
// refused, logged "SWHTMLFormSubmit-refused:" with the name, and nothing is sent.
THtmlOutcome HtmlDataTunnelSubmit(const pf::THtmlSubmit& submit, const THtmlPage& page);

// A click on a form control with an ONCLICK attribute: in the menu browser and the data-entry background
// view an ONCLICK of "SEND" sends a
// radio button's value; in the HTML pop-up an ONCLICK holding "SEND=" sends the keys after it. Handled
// is true when the click sent (or was refused).
THtmlOutcome HtmlControlClick(THtmlWindow window, const pf::THtmlObjectClick& click, const THtmlPage& page,
                              const THtmlLinkSwitches& switches);

// A page variable: the value of the first control named exactly `name` on the active page, else on the
// page of the first frame; empty when neither has one.
std::string HtmlPageVariable(const std::vector<pf::THtmlControl>& controls, const std::string& activeFrame,
                             const std::string& name);

// A link name resolved against the folder of the page shown: a name with no scheme, no drive and not
// from the root is put after the page's folder; a leading "FILE:" (any case) stays in front.
std::string ExpandHtmlLinkName(const std::string& name, const std::string& pageFile);

// The name begins with a URL scheme of two characters or more ("http:", "FILE:"); one is a drive letter.
bool HtmlLinkHasScheme(const std::string& name);

// The longest local file path a link may name.
constexpr std::size_t HtmlLinkPathMax = 255;

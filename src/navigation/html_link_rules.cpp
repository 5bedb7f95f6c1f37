/*
 * Keeps one table of link rules for the program's HTML windows, built in code and looked up by
 * window. Small helpers make the send and file parts that several windows share, MakeRules puts
 * them into one array slot per THtmlWindow value and adjusts them, and HtmlWindowRules builds the
 * table on its first call and hands out references into it. A Send or Files part that a window
 * does not set keeps its default, Honoured false, so that link form is off there.
 */
#include "navigation/html_link_rules.h"

#include <array>

namespace {

// MakeRules copies these strings into the rules, so HtmlWindowRules must not be called from
// another file's static initialiser, where they may not be constructed yet.
const std::string QuillonWording = "Quillon";
const std::string ProgramWording = "this program";

// The browser's send link: every step.
TSendLinkRule BrowserSend()
{
    TSendLinkRule s;
    s.Honoured = true;
    s.CommandTokens = true;
    s.BlockModeStop = true;
    s.UpdatedFields = true;
    s.FunctionKeyToken = true;
    s.ExtraCR = true;
    s.RowSelection = true;
    s.MarkSent = true;
    s.QadrikMenuTimerMs = 1500;
    s.CharDelay = true;
    // The background view keeps this tag too, because it copies the browser's rule and does not
    // set its own.
    s.OutputLog = "1BrowserOutput=";
    s.RestartWording = QuillonWording;
    return s;
}

// The data-entry views' send link: command tokens, the escapes, the key tokens and one function-key
// token, sent at once.
TSendLinkRule DataEntryViewSend()
{
    TSendLinkRule s;
    s.Honoured = true;
    s.CommandTokens = true;
    s.FunctionKeyToken = true;
    s.Hourglass = true;
    s.OutputLog = "MenuSWOutput=";
    s.RestartWording = ProgramWording;
    return s;
}

TSendLinkRule PopupSend()
{
    TSendLinkRule s;
    s.Honoured = true;
    s.CommandTokens = true;
    s.ReplaceFx = true;
    s.Hourglass = true;
    s.OutputLog = "HTMLPop1Output=";
    s.RestartWording = ProgramWording;
    return s;
}

// Setting Honoured here means a window takes local file links only if its Files part comes from
// this helper. The pop-up control and the message window do not assign one, so they take none.
TFileLinkRule Files(bool stripFilePrefix, TExternalRule external, bool expandExternal)
{
    TFileLinkRule f;
    f.Honoured = true;
    f.StripFilePrefix = stripFilePrefix;
    f.External = external;
    f.ExpandExternal = expandExternal;
    return f;
}

std::array<THtmlWindowRules, HtmlWindowCount> MakeRules()
{
    // Window has no default value, so each slot must set it below; a new THtmlWindow value needs
    // HtmlWindowCount raised and a block here.
    std::array<THtmlWindowRules, HtmlWindowCount> rules;

    THtmlWindowRules& browser = rules[static_cast<int>(THtmlWindow::MenuBrowser)];
    browser.Window = THtmlWindow::MenuBrowser;
    browser.Name = "TBrowseForm.HotSpotTargetClick";
    browser.ClickLog = "HotSpotTargetClick";
    browser.Pending = TClickPendingRule::ThroughInBlockModes;
    browser.EmptySend = TEmptySendRule::LinkEndsInSend;
    browser.Send = BrowserSend();
    browser.WebModeStop = true;
    browser.Files = Files(true, TExternalRule::Anywhere, true);
    browser.Execute = true;
    browser.Tail = TTailRule::Always;

    // As the browser, but no updated fields, no row selection, a longer menu timer and no web mode.
    THtmlWindowRules& background = rules[static_cast<int>(THtmlWindow::DEBackgroundView)];
    // Copies the finished browser rule, so this must stay after the browser's block and before the
    // changes below. A later change to the browser's rule also reaches this window unless it is
    // overridden here.
    background = browser;
    background.Window = THtmlWindow::DEBackgroundView;
    background.Name = "TDataEntryForm.BackgroundHTMLViewerHotSpotTargetClick";
    background.ClickLog.clear();
    // A link such as "x/SEND=" ends in "SEND=" and is ignored by the browser, but it is not equal
    // to "SEND=", so this rule does not ignore it.
    background.EmptySend = TEmptySendRule::LinkIsSend;
    background.Send.UpdatedFields = false;
    background.Send.RowSelection = false;
    background.Send.QadrikMenuTimerMs = 2000;
    background.Send.Hourglass = true;
    background.Send.RestartWording = ProgramWording;
    background.WebModeStop = false;

    THtmlWindowRules& viewLink = rules[static_cast<int>(THtmlWindow::DEViewLinkClick)];
    viewLink.Window = THtmlWindow::DEViewLinkClick;
    viewLink.Name = "TDataEntryForm.SWHTMLHotSpotClick";
    viewLink.Pending = TClickPendingRule::IgnoreEvery;
    viewLink.Send = DataEntryViewSend();
    viewLink.Files = Files(true, TExternalRule::Anywhere, false);
    viewLink.Tail = TTailRule::Always;
    viewLink.TailAfterFileAction = true;

    THtmlWindowRules& viewTarget = rules[static_cast<int>(THtmlWindow::DEViewTargetClick)];
    viewTarget.Window = THtmlWindow::DEViewTargetClick;
    viewTarget.Name = "TDataEntryForm.SWHTMLHotSpotTargetClick";
    viewTarget.Pending = TClickPendingRule::IgnoreEvery;
    viewTarget.Send = DataEntryViewSend();
    viewTarget.Files = Files(false, TExternalRule::Anywhere, false);
    viewTarget.Tail = TTailRule::Always;

    THtmlWindowRules& popupLink = rules[static_cast<int>(THtmlWindow::PopupLinkClick)];
    popupLink.Window = THtmlWindow::PopupLinkClick;
    popupLink.Name = "THTMLpop1Form.HTMLPop1ViewerHotSpotTargetClick";
    popupLink.Pending = TClickPendingRule::IgnoreEvery;
    popupLink.Send = PopupSend();
    popupLink.Files = Files(true, TExternalRule::Anywhere, false);
    popupLink.Tail = TTailRule::OnlyAfterFileAction;
    popupLink.TailAfterFileAction = true;

    // Only an ONCLICK attribute holding "SEND=" sends; its keys go as the pop-up's links send them.
    THtmlWindowRules& popupControl = rules[static_cast<int>(THtmlWindow::PopupControlClick)];
    popupControl.Window = THtmlWindow::PopupControlClick;
    popupControl.Name = "THTMLpop1Form.HTMLPop1ViewerObjectClick";
    popupControl.Send = PopupSend();
    popupControl.Send.Hourglass = false;

    THtmlWindowRules& custom = rules[static_cast<int>(THtmlWindow::CustomFormViewer)];
    custom.Window = THtmlWindow::CustomFormViewer;
    custom.Name = "TCDEForm.HTMLViewerHotSpotClick";
    custom.Send = DataEntryViewSend();
    custom.Files = Files(true, TExternalRule::AtEndOnly, true);
    custom.Tail = TTailRule::Always;

    THtmlWindowRules& message = rules[static_cast<int>(THtmlWindow::MessageWindow)];
    message.Window = THtmlWindow::MessageWindow;
    message.Name = "TMSGform.MSGViewerHotSpotClick";
    message.Pending = TClickPendingRule::IgnoreEvery;
    message.EmptySend = TEmptySendRule::ClosesWindow;
    message.Send.Honoured = true;
    message.Send.FunctionKeyToken = true;
    message.Send.ExtraCR = true;
    message.Send.CharDelay = true;
    // With ClosesWindow above, the window closes on either kind of send link: after the keys, or
    // without sending when there are none.
    message.Send.CloseAfterSend = true;
    message.Send.Hourglass = true;
    message.Send.OutputLog = "3BrowserOutput=";
    message.Send.RestartWording = ProgramWording;

    THtmlWindowRules& viewer = rules[static_cast<int>(THtmlWindow::HtmlViewerWindow)];
    viewer.Window = THtmlWindow::HtmlViewerWindow;
    viewer.Name = "THTMLForm.HotSpotTargetClick";
    // With External not honoured the last argument has no effect. Send is left unset, so send
    // links are not honoured in this window.
    viewer.Files = Files(true, TExternalRule::NotHonoured, true);
    viewer.Tail = TTailRule::MailAndWebOnly;

    return rules;
}

}  // namespace

const THtmlWindowRules& HtmlWindowRules(THtmlWindow window)
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // may be stored. The index is not checked: window must be one of the named values.
    static const std::array<THtmlWindowRules, HtmlWindowCount> rules = MakeRules();
    return rules[static_cast<int>(window)];
}

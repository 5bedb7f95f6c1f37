#pragma once
// An HTML view's events run through the link grammar with one window's rule: link clicks, form submits
// and control clicks, each on the page of the frame that holds the link, form or control (its file or
// URL, so whether the page is one of the program's own is read from where that document really came
// from: a remote page or a file from elsewhere in a frame of the program's own frame set is not the
// program's page). What the grammar decides is carried out at once (html_link_actions.h); a handled
// event is consumed, any other is left to the view.
#include "navigation/html_link_actions.h"
#include "navigation/html_link_grammar.h"
#include "navigation/html_link_rules.h"

#include <functional>
#include <string>

namespace pf {
class THtmlView;
}

// What a view's form submit means in its window.
enum class THtmlSubmitRule {
    LeftToView,   // the view submits the form as a web page would
    BrowserForm,  // the menu browser's changed fields and closing carriage return (HtmlBrowserSubmit)
    DataTunnel,   // the data-entry views' one data-tunnel packet (HtmlDataTunnelSubmit)
};

struct THtmlViewBinding
{
    THtmlWindow Window = THtmlWindow::MenuBrowser;
    THtmlSubmitRule Submit = THtmlSubmitRule::LeftToView;
    bool ControlClicks = false;  // ONCLICK control clicks go to the grammar (HtmlControlClick)
    THtmlWindowCalls Calls;
    // The page an event happened on, made from the page of its frame (HtmlPageOfEvent); that page as it
    // is when not given.
    std::function<THtmlPage(const pf::THtmlView&, THtmlPage framePage)> Page;
    // Runs before the grammar for every link click (a window's own first step, say).
    std::function<void()> BeforeLinkClick;
    // Runs after a submit's actions, with whether the submit was consumed.
    std::function<void(bool handled)> AfterSubmit;
};

// The page a view shows now: its file name (or URL) and whether it is a local file.
THtmlPage HtmlPageOfView(const pf::THtmlView& view);

// The page of the frame an event happened in: for the top document the view's own page (local only
// while the event's document is local too), for a frame that frame's own document as the view reported
// it (no local page when the view could not read it).
THtmlPage HtmlPageOfFrame(const pf::THtmlView& view, int frameIndex, const std::string& pageFile, bool local);
THtmlPage HtmlPageOfEvent(const pf::THtmlView& view, const pf::THtmlLink& link);
THtmlPage HtmlPageOfEvent(const pf::THtmlView& view, const pf::THtmlSubmit& submit);
THtmlPage HtmlPageOfEvent(const pf::THtmlView& view, const pf::THtmlObjectClick& click);
THtmlPage HtmlPageOfEvent(const pf::THtmlView& view, const pf::THtmlSoundRequest& request);

// Sets the view's handlers; a later call replaces them. The handlers hold the binding and the view they
// belong to, nothing else.
void BindHtmlView(pf::THtmlView& view, THtmlViewBinding binding);

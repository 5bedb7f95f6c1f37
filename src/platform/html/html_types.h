// What an HTML view reports about its page: its form controls, link clicks, form submits and clicks on
// controls with an ONCLICK attribute, and its history. Plain data, usable without the browser engine.
// Texts are the program's byte strings (Windows-1252); a character the code page lacks becomes '?'.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pf {

// One form control of a page (input, select, textarea or button), in page order over the page and then
// its frames, depth first. Frames of another origin (a remote page inside a local frame set) cannot be
// read: they keep their number but list no controls.
struct THtmlControl
{
    std::string Frame;   // frame name, "" for the top page
    int FrameIndex = 0;  // 0 the top page, 1.. the frames in document order, depth first
    std::string Name;    // name attribute as written ("" when none)
    std::string Id;
    // Lower case: the input type ("text", "password", "hidden", "checkbox", "radio", "submit", "image",
    // "file", ...), "select", "textarea", or a button element's type ("submit", "button", "reset").
    std::string Kind;
    std::string Value;     // current value; checkbox and radio: the value attribute as written
    bool Checked = false;  // checkbox and radio
    // The value (or checked state) differs from the one the page was loaded with or the program last
    // set (SetControlValue), so a value the program sent and cleared does not count as typed again.
    bool Changed = false;
    bool Visible = true;  // false for hidden inputs and controls that are not rendered
    std::string OnClick;  // the ONCLICK attribute as written, "" when none
};

// A click on a link (a or area with an href), exactly as written in the page.
struct THtmlLink
{
    std::string Href;    // the href attribute as written: not resolved, not percent-encoded
    std::string Target;  // the target attribute, else the page's base target ("" when none)
    std::string Frame;   // name of the frame the link is in ("" for the top page)
    int FrameIndex = 0;  // as THtmlControl::FrameIndex
    // The document holding the link, the frame's own and not the top page's: its file (the local path of
    // a file: URL) or its URL; "" for a frame of another origin, which cannot be read. LocalPage: that
    // document is a local file, not a remote page. Links that run programs or feed the host act only
    // for local pages.
    std::string PageFile;
    bool LocalPage = false;
    std::vector<THtmlControl> Controls;  // the page's form controls at the click, all frames
};

// A form submit.
struct THtmlSubmit
{
    std::string Action, Target, EncType, Method;  // the form's attributes as written
    std::string Frame;
    int FrameIndex = 0;
    std::string PageFile;  // the document holding the form, as THtmlLink::PageFile
    bool LocalPage = false;
    // The name=value pairs the form would submit, in order (the pressed submit button included).
    std::vector<std::pair<std::string, std::string>> Results;
    std::vector<THtmlControl> Controls;  // all controls at the submit
};

// A click on a form control that has an ONCLICK attribute.
struct THtmlObjectClick
{
    THtmlControl Control;  // its Frame and FrameIndex say where it is
    std::string PageFile;  // the document holding the control, as THtmlLink::PageFile
    bool LocalPage = false;
    std::vector<THtmlControl> Controls;
};

// A page's background sound (a BGSOUND element) asked to play, or, once the page that asked goes, to stop.
struct THtmlSoundRequest
{
    bool Stop = false;
    std::string Source;  // the src attribute as written
    // Times to play: the loop attribute as a number (-1, or "infinite", for ever); 1 when it has none.
    int Loop = 1;
    std::string Frame;
    int FrameIndex = 0;
    std::string PageFile;  // the document that asked, as THtmlLink::PageFile
    bool LocalPage = false;
};

// One page of a view's history.
struct THtmlHistoryEntry
{
    std::string FileName;  // as CurrentFile() reports it while the page is shown
    std::string Title;     // the document title, "" when it has none
};

}  // namespace pf

#pragma once
// What an HTML view reports of a page: its form controls, a clicked link, a submitted form, a clicked
// control. Plain data, so code can use them without the browser engine.
#include <string>
#include <utility>
#include <vector>

namespace pf {
// One form control of a page, in page order over the page and then its frames (depth first).
struct THtmlControl {
    std::string Frame;      // frame name, "" for the top page
    int FrameIndex = 0;     // 0 top page, 1.. frames in document order
    std::string Name;       // name attribute as written ("" when none)
    std::string Id;
    std::string Kind;       // lower case: "text", "password", "hidden", "checkbox", "radio", "select", "textarea", "submit", "button", "reset", "image", "file", ... (input type or tag)
    std::string Value;      // current value (checkbox/radio: value attribute; Checked tells the state)
    bool Checked = false;
    bool Changed = false;   // value (or checked state) differs from the default the page was loaded with
    bool Visible = true;
    std::string OnClick;    // the ONCLICK attribute as written, "" when none
};
// A click on a link, exactly as written in the page.
struct THtmlLink {
    std::string Href;       // the href attribute text as written in the page, not resolved, not percent-encoded
    std::string Target;     // the target attribute ("" when none)
    std::string Frame;      // name of the frame the link is in ("" top page)
    std::vector<THtmlControl> Controls;  // snapshot of the page's form controls at the click, all frames
};
// A form submit.
struct THtmlSubmit {
    std::string Action, Target, EncType, Method;  // attributes as written
    std::string Frame;
    std::vector<std::pair<std::string, std::string>> Results;  // name=value pairs the form would submit, in order
    std::vector<THtmlControl> Controls;  // snapshot of all controls at the submit
};
// A click on a form control that has an ONCLICK attribute.
struct THtmlObjectClick {
    THtmlControl Control;
    std::vector<THtmlControl> Controls;
};
}

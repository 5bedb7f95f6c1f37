#pragma once
// The data-entry form's strip-menu views: a link of the strip menus names the screen place of its item
// ("...R<row>C<column>"), which the form reaches with the host's own cursor keys (SelectSM); the
// period buttons of the daily strip menu move the host's highlight on row 20 between "Daily", "Month"
// and "Year". Both act only for pages the program loaded from its own folders.
#include "navigation/html_link_grammar.h"
#include "platform/html/html_types.h"

#include <string>

// The row (between the last "R" and the last "C") and column (after the last "C") a strip-menu link
// names; false when either is not a decimal number.
bool StripMenuLinkPlace(const std::string& href, int& row, int& col);

// TDataEntryForm.SWHTMLHotSpotClick for a view whose name holds "StripMenu" (the click is always
// consumed): only while the host cursor stands at row 25, column 79, and, while the second strip menu
// shows, not for the first one's links. Calls SelectSM and sets HTMLClickPending.
void DEStripMenuClick(const std::string& viewName, const pf::THtmlLink& link, const THtmlPage& page,
                      bool stripMenu2Visible);

// The cursor keys that move row 20's highlighted period word to `value` ("Daily", "Month" or "Year"):
// none when the highlight is on it already or on none of the three.
std::string StripMenuPeriodKeys(const std::string& value);

// TDataEntryForm.HTMLStripMenu1ObjectClick: a radio button's period keys, then, for an ONCLICK of
// "SEND", its value with the key tokens expanded.
THtmlOutcome HTMLStripMenu1ObjectClick(const pf::THtmlObjectClick& click, const THtmlPage& page);

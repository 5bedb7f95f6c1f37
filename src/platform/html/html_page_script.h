// The script every page of an HTML view runs in its own world (see html_page_script.cpp).
#pragma once

#include <QString>

namespace pf {

// The web channel's client followed by the view's own script.
QString HtmlPageScript();

}  // namespace pf

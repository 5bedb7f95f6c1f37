// Text work of the HTML views that needs no browser engine.
#pragma once

#include <string>

namespace pf {

// A link's file name as the view resolves local file links: a relative name is taken in the folder of
// the page shown (pageFile, a program-style name; '\' and '/' both separate). A name that starts with a
// separator, or has a drive letter or a scheme (a ':' before its first separator or '?'), is returned
// as written, and so is every name while no local page is shown (pageFile empty).
std::string ExpandHtmlLinkName(const std::string& pageFile, const std::string& link);

// The page with a base element for baseHref and the code page put first (after a document type
// declaration, which must stay first), for a page the view shows from a copy elsewhere. A page that
// names its own base keeps it.
std::string WithBaseHref(const std::string& html, const std::string& baseHref);

}  // namespace pf

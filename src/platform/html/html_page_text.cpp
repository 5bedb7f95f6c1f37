/*
 * Resolves link names and prepares page text by plain string searches, without parsing HTML or
 * keeping state. The two public functions are independent of each other and return new strings.
 */
#include "platform/html/html_page_text.h"

#include "platform/fs/files.h"
#include "platform/text/strings.h"

namespace pf {

namespace {

// "<base" itself, not "<basefont".
bool NamesBase(const std::string& lower)
{
    for (std::string::size_type at = lower.find("<base"); at != std::string::npos; at = lower.find("<base", at + 1)) {
        // Text that ends right after the tag name counts as a match, which also keeps the index in
        // range.
        const char next = at + 5 < lower.size() ? lower[at + 5] : '>';
        if (next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '\f')
            return true;
    }
    return false;
}

std::string AttributeText(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

bool IsAbsoluteLinkName(const std::string& link)
{
    if (link.empty()) return false;
    if (link[0] == '/' || link[0] == '\\') return true;
    // In "a/b:c" the colon at 3 comes after the slash at 1, so the name is relative; "c:x" has no
    // separator and is absolute.
    const std::string::size_type end = link.find_first_of("/\\?");
    const std::string::size_type colon = link.find(':');
    return colon != std::string::npos && (end == std::string::npos || colon < end);
}

}  // namespace

std::string ExpandHtmlLinkName(const std::string& pageFile, const std::string& link)
{
    if (pageFile.empty() || IsAbsoluteLinkName(link)) return link;
    return ExtractFilePath(pageFile) + link;
}

std::string WithBaseHref(const std::string& html, const std::string& baseHref)
{
    // Offsets found in this lowered copy are used on html below, so lowering must keep every
    // character's position.
    const std::string lower = LowerCase(html.substr(0, 64 * 1024));
    std::string head = "<meta charset=\"windows-1252\">";
    if (!NamesBase(lower)) head += "<base href=\"" + AttributeText(baseHref) + "\">";
    std::string::size_type at = 0;
    const std::string::size_type first = lower.find_first_not_of(" \t\r\n\f");
    if (first != std::string::npos && lower.compare(first, 9, "<!doctype") == 0) {
        // A 15-character declaration at the start closes at 14, so the head goes in at 15.
        const std::string::size_type close = html.find('>', first);
        at = close == std::string::npos ? html.size() : close + 1;
    }
    return html.substr(0, at) + head + html.substr(at);
}

}  // namespace pf

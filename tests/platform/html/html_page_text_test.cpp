/*
 * Checks two functions that turn strings into strings, without a browser engine.
 * ExpandHtmlLinkName joins a link name to the folder of the page that shows it; WithBaseHref puts
 * a charset and a base address into a page's text.
 */
#include "platform/html/html_page_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TLinkCase
{
    const char* page;
    const char* link;
    const char* expanded;
};

TEST(HtmlPageText, LinkNamesResolveInTheFolderOfTheLocalPage)
{
    // Joining is plain text: the page name up to its last separator of either kind, then the link
    // as written, with ".." kept. A leading separator, or a ':' ahead of the parameters, marks a
    // link that passes unchanged.
    const TLinkCase cases[] = {
        {"/opt/app/runfiles/menu.htm", "sub page.htm", "/opt/app/runfiles/sub page.htm"},
        {"/opt/app/runfiles/menu.htm", "sounds\\ding.wav", "/opt/app/runfiles/sounds\\ding.wav"},
        {"C:\\app\\runfiles\\menu.htm", "tool.exe /x", "C:\\app\\runfiles\\tool.exe /x"},
        {"/opt/app/runfiles/menu.htm", "../manuals/index.htm", "/opt/app/runfiles/../manuals/index.htm"},
        {"/opt/app/runfiles/menu.htm", "run.exe?a:b", "/opt/app/runfiles/run.exe?a:b"},  // ':' only in parameters
        {"/opt/app/runfiles/menu.htm", "/etc/motd", "/etc/motd"},
        {"/opt/app/runfiles/menu.htm", "\\data\\x.htm", "\\data\\x.htm"},
        {"/opt/app/runfiles/menu.htm", "C:\\tools\\x.exe", "C:\\tools\\x.exe"},
        {"/opt/app/runfiles/menu.htm", "mailto:someone@example.com", "mailto:someone@example.com"},
        {"/opt/app/runfiles/menu.htm", "http://127.0.0.1/SEND=1<CR>", "http://127.0.0.1/SEND=1<CR>"},
        {"menu.htm", "sub.htm", "sub.htm"},  // a page name without a folder
        {"", "sub.htm", "sub.htm"},          // no local page shown
        {"/opt/app/runfiles/menu.htm", "", "/opt/app/runfiles/"},
    };
    for (const TLinkCase& c : cases)
        EXPECT_EQ(pf::ExpandHtmlLinkName(c.page, c.link), c.expanded) << c.page << " + " << c.link;
}

TEST(HtmlPageText, BaseGoesFirstButAfterTheDocumentType)
{
    // The address comes with its space already as %20, so what remains is escaping for the
    // attribute: '&' and the quote. The document type has to stay in front, since browsers fall
    // back to quirks mode without it.
    const std::string head = "<meta charset=\"windows-1252\"><base href=\"file:///opt/a%20b/x.htm\">";
    EXPECT_EQ(pf::WithBaseHref("<html><body>x</body></html>", "file:///opt/a%20b/x.htm"),
              head + "<html><body>x</body></html>");
    EXPECT_EQ(pf::WithBaseHref("\r\n<!DOCTYPE html>\n<html>", "file:///opt/a%20b/x.htm"),
              "\r\n<!DOCTYPE html>" + head + "\n<html>");
    // The attribute cannot be broken out of.
    EXPECT_EQ(pf::WithBaseHref("<p>", "file:///a&b\".htm"),
              "<meta charset=\"windows-1252\"><base href=\"file:///a&amp;b&quot;.htm\"><p>");
}

TEST(HtmlPageText, APageWithItsOwnBaseKeepsIt)
{
    // The tag is found in any letter case, and the charset is added even so.
    EXPECT_EQ(pf::WithBaseHref("<head><BASE HREF=\"http://x/\"></head>", "file:///p.htm"),
              "<meta charset=\"windows-1252\"><head><BASE HREF=\"http://x/\"></head>");
    // <basefont> is no base.
    EXPECT_EQ(pf::WithBaseHref("<basefont size=3>", "file:///p.htm"),
              "<meta charset=\"windows-1252\"><base href=\"file:///p.htm\"><basefont size=3>");
}

}  // namespace

#pragma once
// HTML pages made from templates: the one pass every page builder runs (menu pages, footers, strip
// menus, pop-ups, HTML data-entry pages), the placeholders it fills and the item links it writes.
//
// A template is read line by line. The lines strictly between a line holding "<!-- repeat start -->" and
// the next line holding "<!-- repeat end -->" form the repeat block (both marker lines are dropped whole),
// written once per item with the item's placeholders filled; every other line is written once with the
// builder's line placeholders filled. Markers are case-sensitive and found anywhere in a line. The page is
// written with CR LF after every line.
//
// Only the builder's own markup is markup: a value from outside (host screen text, item texts, a host's
// keys) goes in through PutText, SendLink and the other link forms, which HTML-escape it (HtmlEscape).
// The keys of a SEND link stay as the item holds them, key tokens and all ("<CR>", "<F1>"), escaped as an
// attribute value: the page's link handling reads them back unescaped when the link is clicked.
#include <functional>
#include <string>

class TTextFile;

constexpr const char* RepeatStartMarker = "<!-- repeat start -->";
constexpr const char* RepeatEndMarker = "<!-- repeat end -->";
constexpr const char* ScreenSubstitutionMarker = "Legacy-Substitute";
constexpr const char* SubstituteBeginMarker = "<!-- Substitute-Begin:";
// The repeat block's store, which a second repeat block of the same template shares: the second block is
// written as the first block's lines followed by its own.
constexpr int MaxRepeatBlockLines = 30;

// What a builder gives the pass: its switches and its rules.
struct TTemplatePass
{
    // The repeat block is honoured; without it the marker lines are lines like any other.
    bool RepeatBlock = true;
    // Screen text substitution: from the line after one holding "Legacy-Substitute", the "##R" row;column;
    // length "##" fields outside the repeat block are replaced by the screen's text, HTML-escaped.
    bool ScreenSubstitution = false;
    // List substitution: a line holding "<!-- Substitute-Begin:" is replaced by its expanded block
    // (handleSubstitute); the template line after the block skips the screen substitution and EveryLine.
    bool ListSubstitution = false;
    // The placeholders replaced on every line outside the repeat block, before the repeat block is looked
    // for.
    std::function<void(std::string& line)> EveryLine;
    // The rest of a line outside the repeat block; false drops the line.
    std::function<bool(std::string& line)> OtherLine;
    // The items the repeat block is written for, in order: each stored line's copy is given with the
    // item's number (1 to ItemCount); false drops that copy. No items, no block lines.
    int ItemCount = 0;
    std::function<bool(int item, std::string& line)> ItemLine;
};

enum class TTemplateResult {
    Written,
    TemplateUnreadable,  // the template could not be opened (logged by assignAndResetTextFile); the page is
                         // left empty
    TemplateError,       // a repeat block or substitution block of too many lines (logged); the page holds
                         // what was written before it
    PageNotWritten,      // the output page could not be created or written
};

// Creates the output page empty, then runs the pass over the template and writes the page. Never throws.
TTemplateResult RunTemplatePass(const std::string& templateFile, const std::string& pageFile,
                                const TTemplatePass& pass);
// The pass over an open template into page text (CR LF after every line): what RunTemplatePass writes.
TTemplateResult ApplyTemplate(TTextFile& templ, const TTemplatePass& pass, std::string& page);
// The same pass for builders that leave an old page as it is when the template cannot be read: nothing
// is written then, and the failure is logged "TemplateNotRead-" with the template's name; a page that
// cannot be written is logged "PageNotWritten-". True when the page was written whole.
bool WriteTemplatePass(const std::string& templateFile, const std::string& pageFile, const TTemplatePass& pass);

// Placeholders: every occurrence, case-sensitive, left to right, the value never scanned again. An empty
// value removes the placeholder.
// The value as it is: the builder's own markup.
void PutMarkup(std::string& line, const std::string& placeholder, const std::string& markup);
// The value HTML-escaped: text from outside.
void PutText(std::string& line, const std::string& placeholder, const std::string& text);

// The item links. Keys, texts and addresses are HTML-escaped; rows and columns are decimal.
// <a target="_top" href="http://127.0.0.1/SEND=keys">text</a>
std::string SendLink(const std::string& keys, const std::string& text);
// <a href="SELECT=RrowCcolumn">text</a>, the strip menus' link.
std::string StripLink(int row, int col, const std::string& text);
// <a href="MAILTO:address">address</a> and <a href="HTTP://address">address</a>, for addresses found in
// item texts.
std::string MailLink(const std::string& address);
std::string WebLink(const std::string& address);

#pragma once
// Pages made from the HTML templates of the runfiles folder: a template is copied line by line into the
// page, a builder changes or drops each line, and the lines of its repeat block are written once per item.
// Host and file text goes into a page only through HtmlEscape, so the builder's own markup is the only
// markup on the page. Both writers run the one template pass of html_templates.h (WriteTemplatePass).
#include "services/text_helpers.h"

#include <functional>
#include <optional>
#include <string>

// A builder's rule for one template line: the line to write, or nothing to drop it.
using TTemplateLine = std::function<std::optional<std::string>(const std::string& line)>;
// The same for a line of the repeat block, written for item 1, 2, ...
using TRepeatLine = std::function<std::optional<std::string>(int item, const std::string& line)>;

// Writes `page` (a program-style name; each line ended by CR LF) with every line of `templ` through `line`.
// False, logged ("TemplateNotRead-", "PageNotWritten-"), when the template cannot be read or the page cannot
// be written; nothing is written then.
bool WriteTemplatePage(const std::string& templ, const std::string& page, const TTemplateLine& line);

// The same with the repeat block: the lines strictly between the line holding "<!-- repeat start -->" and
// the next line holding "<!-- repeat end -->" are written in the block's place once for each item 1 to
// `items`, through `block`; the two marker lines are not written. A block whose end marker is missing
// runs to the end of the template, its last line included. Every other line goes through `line`.
bool WriteRepeatTemplatePage(const std::string& templ, const std::string& page, int items,
                             const TTemplateLine& line, const TRepeatLine& block);

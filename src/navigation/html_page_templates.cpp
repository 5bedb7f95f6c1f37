/*
 * Turns builders' rules that return an optional line into the in-place rules of the shared
 * template pass, then runs that pass for a page without or with a repeat block.
 */
#include "navigation/html_page_templates.h"

#include "navigation/html_templates.h"

#include <utility>

namespace {

// A builder's optional-returning rule as the template pass's in-place one.
bool Apply(const std::optional<std::string>& result, std::string& line)
{
    if (!result) return false;
    line = *result;
    return true;
}

}  // namespace

bool WriteTemplatePage(const std::string& templ, const std::string& page, const TTemplateLine& line)
{
    TTemplatePass pass;
    // Left on, the pass would drop the marker lines, and with no items the lines between them
    // would vanish from the page.
    pass.RepeatBlock = false;
    pass.OtherLine = [&](std::string& l) { return Apply(line(l), l); };
    return WriteTemplatePass(templ, page, pass);
}

bool WriteRepeatTemplatePage(const std::string& templ, const std::string& page, int items,
                             const TTemplateLine& line, const TRepeatLine& block)
{
    TTemplatePass pass;
    pass.OtherLine = [&](std::string& l) { return Apply(line(l), l); };
    pass.ItemCount = items;
    pass.ItemLine = [&](int item, std::string& l) { return Apply(block(item, l), l); };
    return WriteTemplatePass(templ, page, pass);
}

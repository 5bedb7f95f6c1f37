/*
 * Cuts delimited lists into numbers or strings. Both routines use SplitAt, which keeps empty
 * pieces: the numbers need them to hold their positions, the strings drop them after trimming.
 */
#include "services/split_lists.h"

#include "platform/text/strings.h"

namespace {

std::vector<std::string> SplitAt(const std::string& text, char delimiter)
{
    std::vector<std::string> items;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(delimiter, from);
        items.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return items;
}

}  // namespace

void SplitToIntArray(const std::string& text, std::span<int> values)
{
    // SplitAt gives one empty item for an empty text, which would set values[0] to 0.
    if (text.empty()) return;
    const std::vector<std::string> items = SplitAt(text, ';');
    // With four values, "5;;x" gives 5, 0, 0 and leaves the fourth as it was.
    for (size_t i = 0; i < items.size() && i < values.size(); ++i) {
        int number = 0;
        values[i] = pf::TryStrToInt(pf::Trim(items[i]), number) ? number : 0;
    }
}

std::vector<std::string> SplitToStrArray(const std::string& text, const std::string& delimiter)
{
    const std::string trimmed = pf::Trim(delimiter);
    if (trimmed.empty()) return {text};
    std::vector<std::string> kept;
    for (const std::string& item : SplitAt(text, trimmed[0])) {
        std::string token = pf::Trim(item);
        if (!token.empty()) kept.push_back(std::move(token));
    }
    return kept;
}

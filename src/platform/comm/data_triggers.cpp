/*
 * Finds registered texts in a stream that arrives in blocks, even when a text is split across
 * blocks. Add hands out the handles that Feed reports with each match. Feed keeps the end of the
 * data between calls, so blocks must come in stream order.
 */
#include "platform/comm/data_triggers.h"

#include <algorithm>

namespace pf {

namespace {

std::string UpperAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

uint16_t TDataTriggerSet::Add(const std::string& text, bool ignoreCase)
{
    if (text.empty() || triggers_.size() >= 65535) return 0;
    // Handle 0 means failure, so it is skipped when the counter wraps from 65535. The size check
    // above leaves at least one free handle, so the loop ends.
    while (Has(nextHandle_) || nextHandle_ == 0)
        nextHandle_ = static_cast<uint16_t>(nextHandle_ + 1);
    const uint16_t handle = nextHandle_;
    nextHandle_ = static_cast<uint16_t>(nextHandle_ + 1);
    triggers_.push_back({handle, ignoreCase ? UpperAscii(text) : text, ignoreCase});
    return handle;
}

bool TDataTriggerSet::Remove(uint16_t handle)
{
    auto it = std::find_if(triggers_.begin(), triggers_.end(),
                           [handle](const TTrigger& t) { return t.Handle == handle; });
    if (handle == 0 || it == triggers_.end()) return false;
    triggers_.erase(it);
    return true;
}

void TDataTriggerSet::Clear()
{
    triggers_.clear();
    tail_.clear();
    nextHandle_ = 1;
}

bool TDataTriggerSet::Has(uint16_t handle) const
{
    return std::any_of(triggers_.begin(), triggers_.end(),
                       [handle](const TTrigger& t) { return t.Handle == handle; });
}

std::vector<TDataTriggerSet::TMatch> TDataTriggerSet::Feed(const std::string& block)
{
    std::vector<TMatch> matches;
    if (block.empty()) return matches;
    // Tail "ab" and block "cd" form "abcd"; the text "abc" is found at 0 and its End, counted from
    // the block's start, is 0 + 3 - 2 = 1.
    const std::string window = tail_ + block;
    std::string upperWindow;
    const size_t tailLen = tail_.size();
    size_t longest = 0;
    // Registration order within the same end offset comes from the stable sort below.
    for (const TTrigger& t : triggers_) {
        longest = std::max(longest, t.Text.size());
        const std::string* hay = &window;
        if (t.IgnoreCase) {
            if (upperWindow.empty()) upperWindow = UpperAscii(window);
            hay = &upperWindow;
        }
        // Only occurrences that end inside the new block are new; earlier ones fired with their own block.
        size_t from = tailLen + 1 >= t.Text.size() ? tailLen + 1 - t.Text.size() : 0;
        // Stepping by one finds overlapping occurrences: "aa" is reported twice in a block "aaa".
        for (size_t at = hay->find(t.Text, from); at != std::string::npos; at = hay->find(t.Text, at + 1))
            matches.push_back({at + t.Text.size() - tailLen, t.Handle});
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const TMatch& a, const TMatch& b) { return a.End < b.End; });
    // One character less than the longest text: enough for a text that continues in the next
    // block.
    const size_t keep = longest > 1 ? longest - 1 : 0;
    tail_ = window.size() > keep ? window.substr(window.size() - keep) : window;
    return matches;
}

}  // namespace pf

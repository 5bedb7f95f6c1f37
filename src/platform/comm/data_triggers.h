// The strings a port watches for in the received data (data triggers).
//
// A trigger is registered with its text and gets a handle: a non-zero 16-bit number, unique among the
// triggers registered at the time (handles are handed out in rising order, wrap after 65535 and skip the
// ones still in use). Every occurrence of a registered text in the data is a match, also when the text is
// split over several received blocks and when occurrences overlap ("aa" matches twice in "aaa"). Matching
// is byte-exact unless the trigger was registered to ignore ASCII letter case. Texts may be of any length
// (the program registers up to 255 bytes); an empty text is refused with handle 0.
//
// Pure logic, no Qt: the ports feed each received block through Feed() and raise their events from the
// matches it returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

class TDataTriggerSet
{
public:
    // 0 when the text is empty or all 65535 handles are in use.
    uint16_t Add(const std::string& text, bool ignoreCase = false);
    // False when no trigger has that handle (0 included).
    bool Remove(uint16_t handle);
    // Forgets every trigger and the bytes remembered for split matches; handles start again at 1.
    void Clear();
    size_t Count() const { return triggers_.size(); }
    bool Has(uint16_t handle) const;

    struct TMatch
    {
        size_t End = 0;  // offset in the fed block just past the match's last byte (1..block size)
        uint16_t Handle = 0;
    };
    // The matches that end inside this block, by End, and for the same End in registration order.
    std::vector<TMatch> Feed(const std::string& block);

private:
    struct TTrigger
    {
        uint16_t Handle;
        std::string Text;  // upper-cased when IgnoreCase
        bool IgnoreCase;
    };
    std::vector<TTrigger> triggers_;
    std::string tail_;  // the last bytes received, enough to complete the longest trigger
    uint16_t nextHandle_ = 1;
};

}  // namespace pf

// The pattern dialect the program's recognisers search screen rows with: a small regular-expression
// language over bytes.
//
//   x        any byte other than the ones below is a literal, including ? . ) + % and bytes >= 128
//   \x       the byte x taken literally (a trailing lone \ is a literal backslash)
//   [...]    a class: single bytes and ranges a-z; \ escapes the next byte ([\-], [\.], [\*], [\]]);
//            a - first or last is literal; [^...] negates; the first ] closes, so [] matches nothing
//            and [^] any byte; a range whose ends are reversed adds nothing
//   item*    zero or more of the item, greedy, giving bytes back when the rest needs them. A * with no
//            item before it (first in the pattern, or right after a leading ^) or right after another *
//            is a literal *; "\**" is zero or more stars
//   ^        only as the pattern's first byte: anchors the match at the position the search starts
//            from (not at text position 1 unless the search starts there); elsewhere a literal
//
// A class that is never closed makes the whole pattern invalid; an invalid pattern never matches.
#pragma once

#include "platform/text/charset.h"

#include <string>
#include <string_view>
#include <vector>

namespace pf {

class TPattern
{
public:
    TPattern() = default;  // not valid; never matches

    static TPattern Compile(std::string_view source);

    // True when the source compiled. An empty source is valid, but like any pattern it can only
    // produce zero-length matches, which never count.
    bool Valid() const { return valid_; }
    const std::string& Source() const { return source_; }

    // Searches text from the 1-based position `start` onward (below 1 counts as 1) for the leftmost
    // match; at that position the match is the one greedy `*` with backtracking finds first. Returns its
    // length and sets start to its first position, or returns 0 and leaves start unchanged when there is
    // none. A zero-length match counts as no match, and the search goes on past it. Search allocates
    // nothing for patterns of up to kStackItems items.
    int Search(const std::string& text, int& start) const;

    // True when the pattern can match the whole text from position 1 to the end (any way of matching,
    // not only the greedy one). Empty text never matches, as a match there would be zero-length.
    bool MatchesWhole(const std::string& text) const;

    static constexpr int kStackItems = 511;

private:
    struct Item
    {
        TCharSet bytes;
        bool star = false;
    };

    int Run(const std::string& text, int from, bool whole, int& matchStart) const;

    std::string source_;
    std::vector<Item> items_;
    bool anchored_ = false;
    bool valid_ = false;
};

}  // namespace pf

#include "platform/text/wildcard.h"

#include <string_view>

namespace pf {

namespace {

bool ItemMatches(char p, char c)
{
    if (p == '?') return true;
    if (p == '#') return c >= '0' && c <= '9';
    return p == c;
}

// True when the star-free segment matches text at `at`.
bool SegmentAt(std::string_view text, size_t at, std::string_view segment)
{
    if (at + segment.size() > text.size()) return false;
    for (size_t k = 0; k < segment.size(); ++k)
        if (!ItemMatches(segment[k], text[at + k])) return false;
    return true;
}

// Splits off the next star-free segment of `pattern` at `pos`, skipping the stars before it.
std::string_view NextSegment(std::string_view pattern, size_t& pos)
{
    while (pos < pattern.size() && pattern[pos] == '*')
        ++pos;
    size_t begin = pos;
    while (pos < pattern.size() && pattern[pos] != '*')
        ++pos;
    return pattern.substr(begin, pos - begin);
}

}  // namespace

bool WildcardMatch(const std::string& text, const std::string& pattern)
{
    // Iterative matching that, on a mismatch, lets the most recent * take one more byte: earlier stars
    // never need to grow, because whatever a later segment could match further right it can still
    // reach from the latest star.
    size_t t = 0, p = 0;
    size_t starP = std::string::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && ItemMatches(pattern[p], text[t])) {
            ++p;
            ++t;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool WildcardSearch(const std::string& text, const std::string& pattern, int start, int& matchStart,
                    int& matchLength)
{
    matchStart = 0;
    matchLength = 0;
    const std::string_view pv(pattern);
    const std::string_view tv(text);
    size_t pos = 0;
    const std::string_view head = NextSegment(pv, pos);
    if (head.empty()) return false;
    const size_t afterHead = pos;

    size_t from = start < 1 ? 0 : static_cast<size_t>(start - 1);
    for (size_t at = from; at + head.size() <= tv.size(); ++at) {
        if (!SegmentAt(tv, at, head)) continue;
        // Each later segment goes to its earliest place after the one before: that is what shortest
        // stars pick, and an earlier place never leaves less room for the rest.
        size_t end = at + head.size();
        size_t p = afterHead;
        bool ok = true;
        for (std::string_view seg = NextSegment(pv, p); !seg.empty(); seg = NextSegment(pv, p)) {
            size_t q = end;
            while (q + seg.size() <= tv.size() && !SegmentAt(tv, q, seg))
                ++q;
            if (q + seg.size() > tv.size()) {
                ok = false;
                break;
            }
            end = q + seg.size();
        }
        // The tail's success only gets harder the later the head sits, so one failure settles it.
        if (!ok) return false;
        matchStart = static_cast<int>(at) + 1;
        matchLength = static_cast<int>(end - at);
        return true;
    }
    return false;
}

}  // namespace pf

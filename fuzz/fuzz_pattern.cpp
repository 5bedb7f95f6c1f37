// libFuzzer target: the pattern dialect (pf::TPattern) and the wildcards (pf::WildcardMatch,
// pf::WildcardSearch) the recognisers search screen rows with.
//
// An input is either a pattern and a text as they come (option bit 0 clear), checked for what every
// search must satisfy: a match lies inside the text at or after the start, the pattern matches the bytes
// it found wholly, searching again from the match finds it again, an anchored match starts at the start;
// or (bit 0 set) a list of items the target writes out in the dialect itself, so that every search can
// be compared with a plain backtracking matcher over those items. The wildcards are compared with such a
// matcher always.
#include "fuzz_support.h"
#include "fuzz_targets.h"

#include "platform/text/charset.h"
#include "platform/text/pattern.h"
#include "platform/text/wildcard.h"

#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxText = 256;

// Searches start at every position of a short text, at some 32 spread over a long one.
int Step(const std::string& text)
{
    return text.size() <= 64 ? 1 : static_cast<int>(text.size() / 32);
}

// --- The dialect's items, matched by plain backtracking -----------------------------------------------

struct TItem
{
    pf::TCharSet Bytes;
    bool Star = false;
};

// The greedy backtracking matcher the dialect's searches are defined by: a * takes as much as it can
// and gives back; a match of no bytes does not count.
class TOracle
{
public:
    TOracle(const std::vector<TItem>& items, bool anchored, const std::string& text)
        : items_(items), anchored_(anchored), text_(text)
    {
    }
    // Leftmost match at or after the 0-based `from`: its start and length, or length 0.
    int Search(int from, int& start)
    {
        const int len = static_cast<int>(text_.size());
        for (int s = from; s <= len; ++s) {
            failed_.assign((items_.size() + 1) * static_cast<std::size_t>(len + 1), 0);
            const int end = Try(0, s, s, false);
            if (end >= 0) {
                start = s;
                return end - s;
            }
            if (anchored_) break;
        }
        return 0;
    }
    bool MatchesWhole()
    {
        failed_.assign((items_.size() + 1) * (text_.size() + 1), 0);
        return Try(0, 0, 0, true) >= 0;
    }

private:
    int Try(std::size_t k, int i, int s, bool whole)
    {
        const int len = static_cast<int>(text_.size());
        if (k == items_.size()) return i > s && (!whole || i == len) ? i : -1;
        const std::size_t key = k * static_cast<std::size_t>(len + 1) + static_cast<std::size_t>(i);
        if (failed_[key]) return -1;
        const TItem& item = items_[k];
        const bool fits = i < len && item.Bytes.Contains(static_cast<unsigned char>(text_[i]));
        int end = -1;
        if (item.Star) {
            if (fits) end = Try(k, i + 1, s, whole);
            if (end < 0) end = Try(k + 1, i, s, whole);
        } else if (fits) {
            end = Try(k + 1, i + 1, s, whole);
        }
        if (end < 0) failed_[key] = 1;
        return end;
    }

    const std::vector<TItem>& items_;
    bool anchored_;
    const std::string& text_;
    std::vector<unsigned char> failed_;  // per item and text position: no match from there
};

std::string Escaped(unsigned char c)
{
    return std::string("\\") + static_cast<char>(c);
}

// The items written in the dialect, each from four input bytes: kind, star, two bytes.
void ReadItems(selvane::fuzz::TInput& input, std::vector<TItem>& items, std::string& source)
{
    const int count = input.Byte() % 24;
    for (int k = 0; k < count; ++k) {
        const std::uint8_t kind = input.Byte();
        const unsigned char a = input.Byte(), b = input.Byte();
        TItem item;
        switch (kind & 3) {
        case 0:  // one byte
            item.Bytes.Add(a);
            source += Escaped(a);
            break;
        case 1:  // a range, maybe reversed (then empty)
            item.Bytes.AddRange(a, b);
            source += "[" + Escaped(a) + "-" + Escaped(b) + "]";
            break;
        case 2:  // a negated pair
            item.Bytes.Add(a);
            item.Bytes.Add(b);
            item.Bytes = item.Bytes.Inverted();
            source += "[^" + Escaped(a) + Escaped(b) + "]";
            break;
        case 3:  // a literal byte written bare where the dialect allows it
            if (a == '\\' || a == '[' || a == '*' || (a == '^' && source.empty())) {
                source += Escaped(a);
            } else {
                source += static_cast<char>(a);
            }
            item.Bytes.Add(a);
            break;
        }
        item.Star = input.Bit(kind, 2);
        if (item.Star) source += '*';
        items.push_back(item);
    }
}

void CheckAgainstOracle(selvane::fuzz::TInput& input)
{
    const bool anchored = input.Bit(input.Byte(), 0);
    std::vector<TItem> items;
    std::string source = anchored ? "^" : "";
    std::string written;
    ReadItems(input, items, written);
    source += written;
    const std::string text = input.Bytes(kMaxText);
    const pf::TPattern pattern = pf::TPattern::Compile(source);
    FUZZ_CHECK(pattern.Valid(), "written pattern does not compile: " + source);
    TOracle oracle(items, anchored, text);
    for (int from = 1; from <= static_cast<int>(text.size()) + 1; from += Step(text)) {
        int start = from, expectedStart = 0;
        const int length = pattern.Search(text, start);
        const int expected = items.empty() ? 0 : oracle.Search(from - 1, expectedStart);
        FUZZ_CHECK(length == expected, "match length differs for " + source + " from " + std::to_string(from));
        if (length > 0) FUZZ_CHECK(start == expectedStart + 1, "match start differs for " + source);
    }
    const bool whole = !items.empty() && !text.empty() && oracle.MatchesWhole();
    FUZZ_CHECK(pattern.MatchesWhole(text) == whole, "whole match differs for " + source);
}

// Rules any search satisfies, for any pattern source.
void CheckAnyPattern(const std::string& source, const std::string& text)
{
    const pf::TPattern pattern = pf::TPattern::Compile(source);
    const int size = static_cast<int>(text.size());
    const bool anchored = pattern.Valid() && !source.empty() && source[0] == '^';
    for (int from = 0; from <= size + 1; from += Step(text)) {
        int start = from;
        const int length = pattern.Search(text, start);
        if (length == 0) {
            FUZZ_CHECK(start == from, "a failed search moved the start");
            continue;
        }
        FUZZ_CHECK(pattern.Valid(), "an invalid pattern matched");
        const int first = from < 1 ? 1 : from;
        FUZZ_CHECK(start >= first && start + length - 1 <= size, "match outside the text");
        if (anchored) FUZZ_CHECK(start == first, "anchored match away from the start");
        FUZZ_CHECK(pattern.MatchesWhole(text.substr(start - 1, length)), "found bytes do not match wholly");
        int again = start;
        FUZZ_CHECK(pattern.Search(text, again) == length && again == start, "search from the match differs");
    }
    if (!pattern.Valid()) FUZZ_CHECK(!pattern.MatchesWhole(text), "an invalid pattern matched whole");
}

// --- Wildcards, against shortest-first backtracking ---------------------------------------------------

bool WildItem(char p, char c)
{
    return p == '?' || (p == '#' ? c >= '0' && c <= '9' : p == c);
}

class TWildOracle
{
public:
    TWildOracle(const std::string& pattern, const std::string& text) : p_(pattern), t_(text) {}
    // The end of the match of pattern[k..] at text[i..]: stars shortest first; `whole`: to the end.
    int Try(std::size_t k, std::size_t i, bool whole)
    {
        if (k == p_.size()) return !whole || i == t_.size() ? static_cast<int>(i) : -1;
        const std::size_t key = k * (t_.size() + 1) + i;
        if (failed_[key]) return -1;
        int end = -1;
        if (p_[k] == '*') {
            end = Try(k + 1, i, whole);
            if (end < 0 && i < t_.size()) end = Try(k, i + 1, whole);
        } else if (i < t_.size() && WildItem(p_[k], t_[i])) {
            end = Try(k + 1, i + 1, whole);
        }
        if (end < 0) failed_[key] = 1;
        return end;
    }
    void Clear() { failed_.assign((p_.size() + 1) * (t_.size() + 1), 0); }

private:
    const std::string& p_;
    const std::string& t_;
    std::vector<unsigned char> failed_;
};

void CheckWildcards(const std::string& pattern, const std::string& text)
{
    TWildOracle whole(pattern, text);
    whole.Clear();
    FUZZ_CHECK(pf::WildcardMatch(text, pattern) == (whole.Try(0, 0, true) >= 0), "wildcard match differs");

    // A search matches the pattern without its outer stars, leftmost, stars shortest.
    std::size_t b = 0, e = pattern.size();
    while (b < e && pattern[b] == '*')
        ++b;
    while (e > b && pattern[e - 1] == '*')
        --e;
    const std::string inner = pattern.substr(b, e - b);
    TWildOracle search(inner, text);
    const int size = static_cast<int>(text.size());
    for (int start = 0; start <= size + 1; start += Step(text)) {
        int at = -1, length = -1;
        const bool found = pf::WildcardSearch(text, pattern, start, at, length);
        int expectedAt = 0, expectedLength = 0;
        if (!inner.empty())
            for (int s = start < 1 ? 0 : start - 1; s < size; ++s) {
                search.Clear();
                const int end = search.Try(0, static_cast<std::size_t>(s), false);
                if (end > s) {
                    expectedAt = s + 1;
                    expectedLength = end - s;
                    break;
                }
            }
        FUZZ_CHECK(found == (expectedAt > 0), "wildcard search found differs from " + std::to_string(start));
        FUZZ_CHECK(at == expectedAt && length == expectedLength, "wildcard match place differs");
    }
}

}  // namespace

void FuzzPatternInit() {}

void FuzzPatternOne(const std::uint8_t* data, std::size_t size)
{
    selvane::fuzz::TInput input(data, size);
    const std::uint8_t options = input.Byte();
    if (input.Bit(options, 0)) {
        CheckAgainstOracle(input);
        return;
    }
    const std::string source = input.Until('\n');
    const std::string text = input.Bytes(kMaxText);
    CheckAnyPattern(source, text);
    CheckWildcards(source.substr(0, 64), text);
}

SELVANE_FUZZ_ENTRY(FuzzPatternInit, FuzzPatternOne)

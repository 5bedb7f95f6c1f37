// The wildcard matcher recognisers use for screen text: `*` any run of bytes (shortest first), `?` any
// one byte, `#` one decimal digit 0..9; every other byte matches itself, case-sensitively. There is no
// escape: a literal *, ? or # cannot be asked for.
#pragma once

#include <string>

namespace pf {

// True when the pattern covers the whole text. "" matches only ""; "*" matches anything.
bool WildcardMatch(const std::string& text, const std::string& pattern);

// Finds the leftmost match at or after the 1-based `start` (below 1 counts as 1). The match begins
// where the pattern's first non-`*` item matches: leading `*` do not widen it to the left, and trailing
// `*` add nothing, as every `*` takes the shortest run that lets the rest match. On success sets
// matchStart (1-based) and matchLength and returns true; otherwise sets both to 0 and returns false.
// A pattern of nothing but `*` (or empty) would only match zero bytes, and so never matches.
bool WildcardSearch(const std::string& text, const std::string& pattern, int start, int& matchStart,
                    int& matchLength);

}  // namespace pf

#pragma once
// Splitting the short lists that custom screens and host packets carry.
#include <span>
#include <string>
#include <vector>

// Fills values from the front with the ";"-separated items of the text: a number (blanks around it
// allowed) gives its value, anything else 0. Items beyond the array are ignored; entries without an item
// keep their value. An empty text has no items.
void SplitToIntArray(const std::string& text, std::span<int> values);

// The delimiter is trimmed of blanks; when nothing is left the result is the whole text as one element.
// Otherwise the text is split at the delimiter's first character, each item trimmed, and the empty ones
// left out.
std::vector<std::string> SplitToStrArray(const std::string& text, const std::string& delimiter);

/*
 * Tests a text against a digit picture in one pass from left to right, then accepts only trailing
 * blanks.
 */
#include "platform/text/picture.h"

namespace pf {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

bool PictureMatch(std::string_view picture, std::string_view text)
{
    std::size_t t = 0;
    for (const char p : picture) {
        const bool have = t < text.size();
        if (p == '0') {
            if (!have || !IsDigit(text[t])) return false;
            ++t;
        } else if (p == '9') {
            // Takes a digit greedily and never gives it back: picture "90" refuses "7", because
            // the 9 uses it up.
            if (have && IsDigit(text[t])) ++t;
        } else {
            if (!have || text[t] != p) return false;
            ++t;
        }
    }
    for (; t < text.size(); ++t)
        if (text[t] != ' ') return false;
    return true;
}

}  // namespace pf

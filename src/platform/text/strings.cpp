/*
 * These byte-string helpers take 1-based positions and turn them into the 0-based ones of
 * std::string, clamping or rejecting bad positions first, since substr, erase and insert throw for
 * a start past the end. Comparisons that ignore case go through one ASCII folding helper, so
 * SameText, CompareText and StringReplace agree on which letters are equal. The functions share no
 * state, and only Delete and Insert edit a string argument in place.
 */
#include "platform/text/strings.h"

#include <climits>
#include <cstdint>

namespace pf {

namespace {

unsigned char UpperByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

unsigned char LowerByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool IsTrimmed(char c)
{
    // The cast matters where char is signed: byte 0xE9 would otherwise be negative, count as <= 32
    // and be trimmed.
    return static_cast<unsigned char>(c) <= 32;
}

int Length(const std::string& s)
{
    // Strings handled here are screen rows, ini values and file lines; the clamp keeps the int-based
    // Pascal arithmetic defined even for absurd sizes.
    return s.size() > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(s.size());
}

bool SameAt(const std::string& s, size_t at, const std::string& sub, bool ignoreCase)
{
    // Turns down a match that would run past the end, so the loop can index s unchecked;
    // StringReplace relies on this near the end of its text.
    if (at + sub.size() > s.size()) return false;
    for (size_t k = 0; k < sub.size(); ++k) {
        auto a = static_cast<unsigned char>(s[at + k]);
        auto b = static_cast<unsigned char>(sub[k]);
        if (ignoreCase ? UpperByte(a) != UpperByte(b) : a != b) return false;
    }
    return true;
}

int HexDigit(unsigned char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Copy(const std::string& s, int index, int count)
{
    if (index < 1) index = 1;
    // From here on index - 1 is below the length, so substr cannot throw, and it clips a long
    // count itself: Copy("abc", 3, 9) is "c".
    if (count <= 0 || index > Length(s)) return {};
    return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

int Pos(const std::string& sub, const std::string& s, int from)
{
    if (sub.empty() || from < 1 || from > Length(s)) return 0;
    // The position is shifted down going in and up coming out: Pos("b", "abcb", 3) searches from
    // offset 2, hits offset 3 and returns 4.
    size_t at = s.find(sub, static_cast<size_t>(from - 1));
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

void Delete(std::string& s, int index, int count)
{
    if (index < 1 || index > Length(s) || count <= 0) return;
    s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Insert(const std::string& sub, std::string& s, int index)
{
    if (index < 1) index = 1;
    // An empty s has length 0, so even index 1 takes this branch.
    if (index > Length(s)) {
        s += sub;
        return;
    }
    s.insert(static_cast<size_t>(index - 1), sub);
}

std::string TrimLeft(const std::string& s)
{
    size_t b = 0;
    while (b < s.size() && IsTrimmed(s[b]))
        ++b;
    return s.substr(b);
}

std::string TrimRight(const std::string& s)
{
    size_t e = s.size();
    while (e > 0 && IsTrimmed(s[e - 1]))
        --e;
    return s.substr(0, e);
}

std::string Trim(const std::string& s)
{
    return TrimLeft(TrimRight(s));
}

std::string UpperCase(const std::string& s)
{
    std::string r = s;
    for (char& c : r)
        c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
    return r;
}

std::string LowerCase(const std::string& s)
{
    std::string r = s;
    for (char& c : r)
        c = static_cast<char>(LowerByte(static_cast<unsigned char>(c)));
    return r;
}

bool SameText(const std::string& a, const std::string& b)
{
    // The size test is needed because SameAt only asks whether b occurs at offset 0, which "abc"
    // also does in "abcd".
    return a.size() == b.size() && SameAt(a, 0, b, true);
}

int CompareText(const std::string& a, const std::string& b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t k = 0; k < n; ++k) {
        // Folding to upper case decides where the punctuation between the two letter ranges sorts:
        // '_' (95) comes after 'a', which is compared as 65.
        int d = UpperByte(static_cast<unsigned char>(a[k])) - UpperByte(static_cast<unsigned char>(b[k]));
        if (d != 0) return d;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool TryStrToInt(const std::string& s, int& out)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    // The prefix is looked for after the sign, so "-$10" is -16, while "$-10" fails because '-' is
    // no hex digit.
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Empty text, a lone sign and a bare "$" or "0x" all stop here for want of a digit.
    if (i == s.size()) return false;

    // Accumulate the magnitude in 64 bits and stop as soon as it cannot fit any more. Unsigned hex up to
    // FFFFFFFF is read as the 32-bit pattern, as the settings' Windows origin reads it ("$FFFFFFFF" is -1).
    const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN)
                                   : (base == 16 ? int64_t{0xFFFFFFFF} : static_cast<int64_t>(INT_MAX));
    int64_t value = 0;
    for (; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        int digit = base == 16 ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0) return false;
        value = value * base + digit;
        // Testing after each digit keeps value within limit before the next multiplication, so the
        // 64-bit product cannot overflow however long the text is.
        if (value > limit) return false;
    }
    // The minus is applied in 64 bits because the magnitude of "-2147483648" is one more than an
    // int can hold.
    out = negative ? static_cast<int>(-value) : static_cast<int>(static_cast<uint32_t>(value));
    return true;
}

int StrToIntDef(const std::string& s, int def)
{
    int v = def;
    return TryStrToInt(s, v) ? v : def;
}

std::string IntToStr(long long value)
{
    return std::to_string(value);
}

std::string StringOfChar(char c, int count)
{
    return count <= 0 ? std::string() : std::string(static_cast<size_t>(count), c);
}

std::string DupeString(const std::string& s, int count)
{
    std::string out;
    if (count > 0) out.reserve(s.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out += s;
    return out;
}

std::string StringReplace(const std::string& s, const std::string& from, const std::string& to, bool all,
                          bool ignoreCase)
{
    if (from.empty()) return s;
    std::string r;
    r.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        // Matches never overlap: replacing "aa" by "b" in "aaa" consumes offsets 0 and 1, then
        // copies the last 'a', giving "ba".
        if (SameAt(s, i, from, ignoreCase)) {
            r += to;
            i += from.size();
            if (!all) {
                r.append(s, i, std::string::npos);
                return r;
            }
        } else {
            r += s[i++];
        }
    }
    return r;
}

std::string RightStr(const std::string& s, int n)
{
    if (n <= 0) return {};
    // Must come before the subtraction below, which would wrap around for an n above the length.
    if (n >= Length(s)) return s;
    return s.substr(s.size() - static_cast<size_t>(n));
}

std::string LeftStr(const std::string& s, int n)
{
    if (n <= 0) return {};
    return s.substr(0, static_cast<size_t>(n));
}

std::vector<std::string> SplitAt(const std::string& s, char separator)
{
    // One field exists from the start, so back() is valid and empty text yields a single empty
    // field.
    std::vector<std::string> fields(1);
    for (char c : s) {
        if (c == separator)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

}  // namespace pf

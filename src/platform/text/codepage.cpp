/*
 * Converts text between Unicode and two single-byte code pages, CP437 and Windows-1252, one
 * character at a time or as whole UTF-8 strings. Going to Unicode, a byte indexes a 256-entry
 * table. Going back, a binary search runs over a copy of that table sorted by code point. Both
 * kinds of table are constants worked out at compile time, so calls share no mutable state and
 * need no setup. Whole strings reach UTF-8 through ToUtf8 and AppendUtf8. On the way back,
 * FromUtf8 decodes each sequence with DecodeUtf8 and hands the result to the public per-character
 * function.
 */
#include "platform/text/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pf {

namespace {

// IBM PC code page 437, eight bytes per line.
// clang-format off
constexpr std::array<char16_t, 256> kCp437 = {
    // 0x00: NUL, then the graphic symbols the display shows for control bytes
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    // 0x10
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20..0x7E: ASCII
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 0x7F: house
    // 0x80: accented letters
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0: shades, then box lines from 0xB3 (179)
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 0xD0: box lines up to 0xDA (218), then blocks
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0: Greek and mathematics
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // 0xF0
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the undefined bytes keep their C1 code point.
// clang-format off
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};
// clang-format on

constexpr std::array<char16_t, 256> MakeCp1252()
{
    // Starts as Latin-1, where byte and code point are equal, then replaces 0x80..0x9F. Byte 0xE9
    // stays U+00E9, while 0x80 becomes U+20AC.
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = static_cast<char16_t>(b);
    for (int b = 0; b < 32; ++b)
        t[0x80 + b] = kCp1252High[b];
    return t;
}

constexpr std::array<char16_t, 256> kCp1252 = MakeCp1252();

struct ReverseEntry
{
    char16_t code;
    unsigned char byte;
};

// Code point -> byte, sorted by code point for a binary search; built once by the compiler.
constexpr std::array<ReverseEntry, 256> MakeReverse(const std::array<char16_t, 256>& forward)
{
    std::array<ReverseEntry, 256> r{};
    for (int b = 0; b < 256; ++b)
        r[b] = {forward[b], static_cast<unsigned char>(b)};
    // The codes within each table are distinct, so the unstable sort still has one possible
    // result. Lookup depends on this order.
    std::sort(r.begin(), r.end(),
              [](const ReverseEntry& x, const ReverseEntry& y) { return x.code < y.code; });
    return r;
}

constexpr std::array<ReverseEntry, 256> kCp437Reverse = MakeReverse(kCp437);
constexpr std::array<ReverseEntry, 256> kCp1252Reverse = MakeReverse(kCp1252);

int Lookup(const std::array<ReverseEntry, 256>& reverse, char32_t cp)
{
    // Table codes are 16 bits wide, so no larger code point can have a byte.
    if (cp > 0xFFFF) return -1;
    // lower_bound stops at the first code not below cp, which may be a larger one, hence the
    // equality test after it. In Windows-1252, U+0100 lands on the entry for U+0152 and gives -1.
    auto it = std::lower_bound(reverse.begin(), reverse.end(), cp,
                               [](const ReverseEntry& e, char32_t v) { return e.code < v; });
    return (it != reverse.end() && it->code == cp) ? it->byte : -1;
}

// The value's size picks the sequence length; the lead byte carries the top bits and each further
// byte six more. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string ToUtf8(std::string_view bytes, const std::array<char16_t, 256>& table)
{
    std::string out;
    // Two bytes per character is only an estimate: a box line character takes three, and the
    // string then grows by itself.
    out.reserve(bytes.size() * 2);
    // Without the cast, bytes from 0x80 up would be negative indices where char is signed.
    for (char c : bytes)
        AppendUtf8(out, table[static_cast<unsigned char>(c)]);
    return out;
}

// Lies above U+10FFFF, so it cannot be mistaken for a decoded code point.
constexpr char32_t kMalformed = 0xFFFFFFFF;

// Decodes one sequence at `i` and advances past it. The ranges for the second byte are the ones that
// exclude overlong forms, surrogates and values past U+10FFFF, so each malformed prefix stops early.
char32_t DecodeUtf8(std::string_view s, size_t& i)
{
    // The caller must ensure i < s.size(). The first byte is consumed whatever it is, which is
    // what keeps the loop in FromUtf8 moving.
    auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int more;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t cp;
    // Bytes 0x80..0xC1 and 0xF5..0xFF match no branch and are malformed alone: C0 and C1 could
    // only begin overlong forms, and 0x80..0xBF are continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2;
        cp = b0 & 0x0F;
        // E0 80..9F would encode values below U+0800, and ED A0..BF the surrogates from U+D800.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3;
        cp = b0 & 0x07;
        // F0 80..8F would encode values below U+10000, and F4 90..BF values from U+110000.
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return kMalformed;
    }
    for (int k = 0; k < more; ++k) {
        if (i >= s.size()) return kMalformed;
        auto b = static_cast<unsigned char>(s[i]);
        // The offending byte is left unread, since it may begin a valid sequence. E2 82 41 gives
        // one malformed result, and the next call returns the letter A.
        if (b < lo || b > hi) return kMalformed;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
        // Only the second byte can have a narrowed range; later ones take any continuation byte.
        lo = 0x80;
        hi = 0xBF;
    }
    return cp;
}

template <typename Map> std::string FromUtf8(std::string_view utf8, char replacement, Map map)
{
    std::string out;
    // Each pass consumes at least one byte and writes exactly one, so the output never outgrows
    // this reservation.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = DecodeUtf8(utf8, i);
        int b = cp == kMalformed ? -1 : map(cp);
        out += b < 0 ? replacement : static_cast<char>(b);
    }
    return out;
}

}  // namespace

char16_t Cp437ToUnicode(unsigned char c)
{
    return kCp437[c];
}

char16_t Cp1252ToUnicode(unsigned char c)
{
    return kCp1252[c];
}

int UnicodeToCp437(char32_t cp)
{
    // The table holds graphic symbols at these bytes, so Lookup would find no byte for a tab.
    // U+0009 and U+25CB therefore both give byte 9. U+0000 is not listed here because the table
    // itself maps it.
    if ((cp >= 0x01 && cp <= 0x1F) || cp == 0x7F) return static_cast<int>(cp);
    return Lookup(kCp437Reverse, cp);
}

int UnicodeToCp1252(char32_t cp)
{
    return Lookup(kCp1252Reverse, cp);
}

std::string Cp437ToUtf8(std::string_view bytes)
{
    return ToUtf8(bytes, kCp437);
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    return ToUtf8(bytes, kCp1252);
}

std::string Utf8ToCp437(std::string_view utf8, char replacement)
{
    // Passing UnicodeToCp437 rather than a table search keeps tabs and line breaks. The trip is
    // not symmetric: a tab becomes byte 9, which Cp437ToUtf8 turns into U+25CB.
    return FromUtf8(utf8, replacement, UnicodeToCp437);
}

std::string Utf8ToCp1252(std::string_view utf8, char replacement)
{
    return FromUtf8(utf8, replacement, UnicodeToCp1252);
}

}  // namespace pf

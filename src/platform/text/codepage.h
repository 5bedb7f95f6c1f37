// The two 8-bit code pages the program shows text in: CP437 for screen cells (so the host's line bytes
// 179..218 draw as box lines) and Windows-1252 for every other text. Conversions work on raw bytes and
// UTF-8; the Qt-facing wrappers live in qt_text.h.
#pragma once

#include <string>
#include <string_view>

namespace pf {

// Byte to UTF-16 code unit. CP437 maps 0x01..0x1F and 0x7F to their graphic symbols and 0x00 to U+0000
// (painters show it as a blank). Windows-1252 maps its five undefined bytes 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D to the C1 control with the same number, so every byte survives a round trip.
char16_t Cp437ToUnicode(unsigned char c);
char16_t Cp1252ToUnicode(unsigned char c);

// The reverse: the byte for a code point, -1 when the code page has none. UnicodeToCp437 also takes the
// C0 controls U+0001..U+001F and U+007F as the bytes with the same number (no other byte maps there), so
// tabs and line breaks typed or pasted as text keep their meaning.
int UnicodeToCp437(char32_t cp);
int UnicodeToCp1252(char32_t cp);

std::string Cp437ToUtf8(std::string_view bytes);
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to bytes. A code point without a byte becomes `replacement`, and so does each malformed sequence
// (a maximal run of bytes that starts a sequence but cannot complete it counts once; a stray continuation
// byte counts once by itself). Overlong forms, surrogates and values past U+10FFFF are malformed.
std::string Utf8ToCp437(std::string_view utf8, char replacement = '?');
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');

}  // namespace pf

/*
 * Turns a short key text into strokes stored in KeyMap.KeyMacros, and types arrow keys into the
 * program's own input. The two functions are independent: the parser sends no key, and the menu
 * walk stores nothing.
 */
#include "services/key_strokes.h"

#include "platform/app/key_events.h"
#include "platform/app/virtual_keys.h"
#include "services/key_map.h"

namespace {

struct MacroToken
{
    const char* text;
    uint16_t key;
};

// Tested in this order.
constexpr MacroToken kMacroTokens[] = {
    {"<TAB>", 9},  {"<CR>", 13},  {"<ESC>", 27}, {"<F1>", 112}, {"<F2>", 113}, {"<F3>", 114},  {"<F4>", 115},
    {"<F5>", 116}, {"<F6>", 117}, {"<F7>", 118}, {"<F8>", 119}, {"<F9>", 120}, {"<F10>", 121},
};

constexpr int kMacroLength = 5;

}  // namespace

void ParseKeyMacro(const std::string& text, int n)
{
    if (n < 7 || n > 24) return;
    TKeyMacro& macro = KeyMap.KeyMacros[n];
    // Refilling a slot resets only the count; strokes past Count keep their old values, so a
    // reader must stop at Count.
    macro.Count = 0;
    size_t at = 0;
    while (at < text.size() && macro.Count < kMacroLength) {
        TMacroKey stroke;
        size_t length = 1;
        bool token = false;
        // The closing ">" is part of the comparison, so "<F1>" cannot match the start of "<F10>".
        for (const MacroToken& t : kMacroTokens) {
            const std::string tokenText = t.text;
            if (text.compare(at, tokenText.size(), tokenText) == 0) {
                stroke.Key = t.key;
                length = tokenText.size();
                token = true;
                break;
            }
        }
        if (!token) {
            const unsigned char c = static_cast<unsigned char>(text[at]);
            if (c >= 'A' && c <= 'Z') {
                stroke.Key = c;
                stroke.Shift = pf::ssShift;
            } else if (c >= 'a' && c <= 'z') {
                stroke.Key = static_cast<uint16_t>(c - 'a' + 'A');
            } else {
                stroke.Key = c;
            }
        }
        // For example "A<TAB>b" stores 65 with Shift, then 9, then 66 without Shift, while the
        // position moves on by 1, 5 and 1.
        macro.Keys[macro.Count++] = stroke;
        at += length;
    }
}

void SendArrowKeyPath(int n, int m)
{
    if (n >= 0)
        for (int i = 0; i <= n; ++i)
            pf::SendKeyWithModifiers(pf::VK_DOWN, 0);
    if (m >= 0) {
        pf::SendKeyWithModifiers(pf::VK_RIGHT, 0);
        for (int i = 0; i < m; ++i)
            pf::SendKeyWithModifiers(pf::VK_DOWN, 0);
    }
}

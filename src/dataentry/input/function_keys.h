#pragma once
// The host's function-key mask: which of its function keys the host takes now (TGUIform::
// ParseUnibolFkeyMask fills it; the pop-up menus' function-key items follow it), and the function-key
// tokens of texts sent to the host.
#include <array>
#include <cstddef>
#include <string>

// Key numbers as the host numbers them: 13 is Enter, 18 Roll Up, 19 Roll Down, 25..36 F1..F12 and
// 37..48 Shift+F1..Shift+F12.
constexpr int HostFKeyCount = 49;
constexpr int HostFKeyEnter = 13;
constexpr int HostFKeyRollUp = 18;
constexpr int HostFKeyRollDown = 19;

struct THostFKeys
{
    std::array<bool, HostFKeyCount + 1> FKeyEnabled{};  // 1..49; [0] unused
};
extern THostFKeys HostFKeys;

void ResetHostFKeysForTests();

// Function-key tokens in texts sent to the host ("<F5>", "<F13>"; dataentry/input/function_keys.cpp).
struct TFunctionKeyToken
{
    std::string Text;  // the token as written; empty when the text has none
    int Number = 0;
    bool TwoDigits = false;
};
// The first token made of "<F" (with anyCase also "<f"), one digit and ">"; when the text has none, the
// first made of "<F", two digits and ">". One kind per text: a one-digit token wins wherever it stands.
TFunctionKeyToken FirstFunctionKeyToken(const std::string& text, bool anyCase);
// TGUIform::ReplaceFx without its message box: every occurrence of the first token (upper-case "F")
// becomes the key's host sequence; a key without a mapping keeps the token and gives the message the
// user is to see (empty when none).
std::string ReplaceFunctionKeyToken(const std::string& text, std::string& message);
// What the user is told when a one-digit token names a key without a mapping; restartWording names what
// to restart ("Quillon" in the menu browser, "this program" in the other windows).
std::string FunctionKeyNoMappingMessage(int n, const std::string& restartWording);
// What the user is told when a two-digit token names a key without a mapping.
extern const char* const FunctionKeyInvalidMessage;

#pragma once
// The host's function-key mask: which of its function keys the host takes now (TGUIform::
// ParseUnibolFkeyMask fills it; the pop-up menus' function-key items follow it).
#include <array>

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

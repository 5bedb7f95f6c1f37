#pragma once
// The key map of the host's key emulation and the key tables built on it: what a key sends to the host.
//
// The keyboard map file is an ini file; the section named by KeyEmuType holds one line per key,
// "name=code,state,sequence": the virtual-key code in decimal, the state number of the modifiers
// (KeyStateNumber) in decimal and the host sequence, which may hold the tokens "<CR>", "<ESC>",
// "<CTRL>" followed by a letter and, for the Unibol type, the block-mode key names. The sequence ends at
// the next comma, so it cannot hold one. The emulator set-up chooses and opens the file and fills the two
// lists; everything here only reads them.
#include "platform/app/virtual_key_map.h"
#include "platform/text/string_list.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace pf {
class TIniFile;
}

// One entry of the virtual-key table of block-mode hosts: up to 5 characters each.
struct TVKeyEntry
{
    std::string Plain, Ctrl, Shift, ShiftCtrl;
};

struct TMacroKey
{
    uint16_t Key = 0;   // virtual-key code
    uint8_t Shift = 0;  // a shift byte: pf::ssShift for upper-case letters, else 0
};

struct TKeyMacro
{
    int Count = 0;  // 0 to 5
    std::array<TMacroKey, 5> Keys;
};

struct TKeyMap
{
    std::string KeyEmuType = "ANSI";          // [Keys] KeyEmuType: the section of the keyboard map file
    std::unique_ptr<pf::TIniFile> KeyMapIni;  // opened once, kept for the run
    pf::TStringList KeyMapNames;              // the section's key names, in file order
    pf::TStringList KeyMapValues;             // the section's lines, "name=value", in the same order

    std::array<std::string, 25> FunctionKeyTable;  // 1..12 F1..F12, 13..24 Shift+F1..Shift+F12
    bool FunctionKeyTableBuilt = false;

    std::array<TVKeyEntry, 166> VKeysTable;  // 1..165 by virtual-key code
    std::array<TKeyMacro, 25> KeyMacros;     // slots 7..24
};
extern TKeyMap KeyMap;

void ResetKeyMapForTests();

// Opens the keyboard map file (a program-style name) unless one is open already.
void OpenKeyMapIni(const std::string& fileName);
// Fills KeyMapNames and KeyMapValues from the section named KeyEmuType of KeyMapIni; without the file or
// the section both lists are empty and every look-up finds nothing.
void LoadKeyMapLists();

// The state number of a key map entry: 2 when Ctrl is up, plus 4 when Alt is up, plus 8 when Shift is up
// (14 for no modifier, 0 for all three).
int KeyStateNumber(pf::TShiftState shift);

// The host sequence of the key for the modifiers held now; "" when the key map has none.
std::string GetKeySequence(int virtualKey);
// The host sequence of the key for the given modifiers, key tokens expanded; "" when there is none.
std::string GetKeySequenceShift(int virtualKey, pf::TShiftState shift);

// Fills FunctionKeyTable from the key map's entries for F1 to F12, plain and with Shift.
void BuildFunctionKeyTable();
// Slot n (1 to 24) of the function-key table, built on the first call; "" for other n.
std::string GetFunctionKeySequence(int n);

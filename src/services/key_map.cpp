#include "services/key_map.h"

#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/key_tokens.h"
#include "services/records/families.h"

#include <vector>

TKeyMap KeyMap;

void ResetKeyMapForTests()
{
    KeyMap = TKeyMap{};
}

namespace {

constexpr int kUnibolType = 2;

// The value of the i-th key of the list. The two lists come from the same section, so line i is normally
// the key's own line; when someone filled them otherwise the value is looked up by name.
std::string KeyMapValue(int i)
{
    const std::string& name = KeyMap.KeyMapNames[i];
    if (pf::SameText(KeyMap.KeyMapValues.Names(i), name)) return KeyMap.KeyMapValues.ValueFromIndex(i);
    return KeyMap.KeyMapValues.Values(name);
}

std::string Field(const std::vector<std::string>& fields, size_t n)
{
    return n < fields.size() ? fields[n] : std::string();
}

// Steps 3 and 4 of the look-up: the first entry whose code and state match gives the sequence.
std::string FindSequence(int virtualKey, int state, bool convertCtrl)
{
    const std::string code = pf::IntToStr(virtualKey);
    const std::string stateText = pf::IntToStr(state);
    for (int i = 0; i < KeyMap.KeyMapNames.Count(); ++i) {
        std::string value = KeyMapValue(i);
        if (Families.AppTypeCode == kUnibolType) TranslateCmdTokens(value);
        value = pf::StringReplace(value, "<CR>", "\r", true, false);
        value = pf::StringReplace(value, "<ESC>", "\x1b", true, false);
        if (convertCtrl) ConvertCtrlToken(value);
        const std::vector<std::string> fields = pf::SplitAt(value, ',');
        if (Field(fields, 0) == code && Field(fields, 1) == stateText) return Field(fields, 2);
    }
    return std::string();
}

}  // namespace

void OpenKeyMapIni(const std::string& fileName)
{
    if (!KeyMap.KeyMapIni) KeyMap.KeyMapIni = std::make_unique<pf::TIniFile>(fileName);
}

void LoadKeyMapLists()
{
    KeyMap.KeyMapNames.Clear();
    KeyMap.KeyMapValues.Clear();
    if (!KeyMap.KeyMapIni) return;
    for (const std::string& name : KeyMap.KeyMapIni->ReadSection(KeyMap.KeyEmuType))
        KeyMap.KeyMapNames.Add(name);
    for (const std::string& line : KeyMap.KeyMapIni->ReadSectionValues(KeyMap.KeyEmuType))
        KeyMap.KeyMapValues.Add(line);
}

int KeyStateNumber(pf::TShiftState shift)
{
    int state = 0;
    if (!(shift & pf::ssCtrl)) state += 2;
    if (!(shift & pf::ssAlt)) state += 4;
    if (!(shift & pf::ssShift)) state += 8;
    return state;
}

std::string GetKeySequence(int virtualKey)
{
    // The Dastrel hosts take the pad's minus as their own key, whatever the key map says.
    if (Families.DastrelSwitch && virtualKey == 109) return "\x1bOS";
    return FindSequence(virtualKey, KeyStateNumber(pf::LiveShiftState()), true);
}

std::string GetKeySequenceShift(int virtualKey, pf::TShiftState shift)
{
    return ExpandKeyTokens(FindSequence(virtualKey, KeyStateNumber(shift), false));
}

void BuildFunctionKeyTable()
{
    for (int i = 0; i < KeyMap.KeyMapNames.Count(); ++i) {
        std::string value = KeyMapValue(i);
        if (Families.AppTypeCode == kUnibolType) TranslateCmdTokens(value);
        value = ExpandKeyTokens(value);
        const std::vector<std::string> fields = pf::SplitAt(value, ',');
        int code = 0;
        if (!pf::TryStrToInt(Field(fields, 0), code) || code < 112 || code > 123) continue;
        const std::string state = Field(fields, 1);
        if (state == "14")
            KeyMap.FunctionKeyTable[code - 111] = Field(fields, 2);
        else if (state == "6")
            KeyMap.FunctionKeyTable[code - 99] = Field(fields, 2);
    }
}

std::string GetFunctionKeySequence(int n)
{
    if (!KeyMap.FunctionKeyTableBuilt) {
        BuildFunctionKeyTable();
        KeyMap.FunctionKeyTableBuilt = true;
    }
    if (n < 1 || n > 24) return std::string();
    return KeyMap.FunctionKeyTable[n];
}

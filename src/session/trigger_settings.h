#pragma once
// The host-screen triggers and the screen-handling options of the configuration (TGUIform::
// LoadScreenTriggerSettings).
//
// Trigger strings are written as comma-separated decimal character codes ("76,111,103" is "Log"), four
// entries per kind: [Keys] <Stem><n>enabled ("True" exactly) and [Keys] <Stem><n> (the codes).
//
// Bad values never stop the loading. The integer options read as text (MenuLastRow, BGColor, FGColor,
// inputFieldColor, the IgnoreMenuRegion keys) take their default when the value is not a number, an
// XattrForDisabledInputFields outside 0..255 takes 127, and a code item that is not a plain number
// (blanks only, blanks after the digits) is skipped; each such value gets one log line
// "BadSetting:[Section]Key=value" (TrigSettings.BadSettings keeps them too). The other integer options
// fall back to their defaults quietly, as the ini layer reads them.
#include <cstdint>
#include <string>
#include <vector>

struct TTrigInfo
{
    uint16_t Handle = 0;  // the port's handle for the registered string; 0 when not registered
    std::string TrigString;
    bool Enabled = false;
};

// The trigger kinds, in the order LoadScreenTriggerSettings reads them.
enum TTrigKind : int {
    tkLogin,
    tkPassword,
    tkMenuScreenStart,
    tkMenuScreenEnd,
    tkDEScreenStart,
    tkDEScreenEnd,
    tkReportWindowStart,
    tkReportWindowEnd,
    tkUserPromptStart,
    tkUserPromptEnd,
    tkTerminalModeStart,
    tkTerminalModeEnd,
    tkLookupStart,
    tkLookupEnd,
    tkLookupFinished,
    tkDEAdvanceByCols,
    tkDEAdvanceByRows,
    tkAutoResponse,
    TrigKindCount
};
// The key stem of a kind ("MenuScreenEnd").
const char* TrigKindStem(TTrigKind kind);

constexpr int TrigEntriesPerKind = 4;

struct TScreenTriggerSettings
{
    // Entry n (1 to 4) of a kind is Triggers[kind][n - 1].
    TTrigInfo Triggers[TrigKindCount][TrigEntriesPerKind];
    // 1 to 4: MenuScreenEnd entries 1 to 4; 5 to 8: UserPromptStart entries 1 to 4 ([0] unused).
    bool DeferMenuEndTrig[9] = {};

    bool UnlimitedCharsInEditField = false;
    bool CloseOnDisconnect = true;
    bool AutoReconnect = false;
    int MenuCharDelay = 0;
    int InterCharDelay = 0;  // [Connection] InterCharDelay: ms between characters sent on the network
    int FirstTitleRow = 1;
    int NumberTitleRows = 0;
    int LastDataEntryTitleRow = -1;
    int FirstDataEntryTitleRow = -1;
    bool ActionKeyAlignment = true;  // the value is "Left"
    bool SendEnterAfterDataEntryField = false;
    bool SendFilled = false;
    bool EFLFont = false;
    bool AutoAdvance = true;
    bool AutoAdvanceFilledFieldCDE = false;
    bool AutoSelectDataEntryField = false;
    bool OptimizedFieldNavigation = false;
    bool AutoLinkToEmail = true;
    bool AutoLinkToWWW = true;
    bool NoGUI = false;
    bool IgnoreBrowseFormClose = false;
    int BGColor = -1;
    int FGColor = -1;
    int ProgressNTfieldColor = 31;
    int inputFieldColor = -1;
    bool showDisabledInputFieldsByXattr = false;
    bool useDisabledFieldColorForCS = false;
    int XattrForDisabledInputFields = 127;
    int disabledFieldColor = 12632256;
    bool UseLKPhtmlTitle = false;
    bool SendEnter = true;
    bool AmbiguousActionKeys = false;
    bool MenuSpeedButtons = true;
    bool DESpeedButtons = true;
    bool DisableAllKeys = false;
    bool IgnoreRow = false;
    std::string IgnoreRowKey1, IgnoreRowKey2, IgnoreRowKey3;
    int MenuLastRow = 24;
    unsigned char RawModeKey = 2;       // a control character
    unsigned char RawModeKeyChar = 66;  // its letter
    // Regions 1 to 5 ([0] unused).
    int IgnoreMenuRegionRow[6] = {};
    int IgnoreMenuRegionStartCol[6] = {};
    int IgnoreMenuRegionEndCol[6] = {};
    bool DEeditMode = false;  // false for "byField"

    // "[Section]Key=value" of every bad value met by the last load.
    std::vector<std::string> BadSettings;
};
extern TScreenTriggerSettings TrigSettings;

// The character-code list as text; items that are not a plain decimal number below 256 are skipped.
// badItem (optional) is set when an item was not a plain number (blanks only, or blanks after digits);
// non-digits items and numbers of 256 and above are skipped without it.
std::string CharCodesToString(const std::string& codes, bool* badItem = nullptr);

void ResetTriggerSettingsForTests();

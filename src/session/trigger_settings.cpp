/*
 * Fills the global TrigSettings from the configuration. LoadScreenTriggerSettings first reads the
 * trigger entries kind by kind, turning each list of character codes into the bytes to match, then
 * calls LoadOptions for the screen-handling options. On a serial or phone connection one Login
 * entry is handed over as a packet definition as soon as the Login kind has been read. The small
 * readers differ in how they treat bad text: some fall back quietly, others also record the value
 * through NoteBadSetting. Loading overwrites the shared object in place, so a value that is not
 * read keeps what it held before.
 */
#include "session/trigger_settings.h"

#include "hostcmd/packets.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/records/families.h"
#include "session/ports.h"

TScreenTriggerSettings TrigSettings;

namespace {

// Indexed by TTrigKind, so the order must match the enum exactly. The stems are also the start of
// the configuration key names: index 3 gives "MenuScreenEnd", from which the keys "MenuScreenEnd1"
// and "MenuScreenEnd1enabled" are built. Changing a spelling here changes which settings are
// found.
const char* const TrigKindStems[TrigKindCount] = {
    "Login",           "Password",      "MenuScreenStart",   "MenuScreenEnd",
    "DEScreenStart",   "DEScreenEnd",   "ReportWindowStart", "ReportWindowEnd",
    "UserPromptStart", "UserPromptEnd", "TerminalModeStart", "TerminalModeEnd",
    "LookupStart",     "LookupEnd",     "LookupFinished",    "DEAdvanceByCols",
    "DEAdvanceByRows", "AutoResponse",
};

// Builds the text once for both the list and the log, for example "[Keys]MenuLastRow=abc".
void NoteBadSetting(const std::string& section, const std::string& key, const std::string& value)
{
    const std::string text = "[" + section + "]" + key + "=" + value;
    TrigSettings.BadSettings.push_back(text);
    toLog("BadSetting:" + text);
}

// The comparison is exact and case-sensitive: "true", "1" or "yes" all count as false, even for an
// option whose default is "True".
bool ReadBool(const std::string& section, const std::string& key, const char* def)
{
    return ConfigIni().ReadString(section, key, def) == "True";
}

// Integer options that the ini layer converts: a value that is no number gives the default quietly.
int ReadInt(const std::string& section, const std::string& key, int def)
{
    return ConfigIni().ReadInteger(section, key, def);
}

// Integer options read as text and converted: a value that is no number takes the default, logged.
// emptyValue is what an empty value gives (the IgnoreMenuRegion keys read empty as 0).
int ReadIntText(const std::string& section, const std::string& key, const std::string& def, int fallback,
                const int* emptyValue = nullptr)
{
    const std::string value = ConfigIni().ReadString(section, key, def);
    // This test comes before the conversion so that an empty value is accepted without being noted
    // as bad. Callers that pass no emptyValue send the empty text on to the conversion like any
    // other.
    if (value.empty() && emptyValue) return *emptyValue;
    int n = 0;
    if (pf::TryStrToInt(value, n)) return n;
    NoteBadSetting(section, key, value);
    return fallback;
}

// Empty text is refused, otherwise an empty item in a code list would be taken as code 0 and add a
// NUL byte. Signs and blanks are refused too.
bool AllDigits(const std::string& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The serial rule: the first enabled Login entry becomes packet 4 (start without, end its last two
// characters) instead of a data trigger.
void LoginEntryToPacket()
{
    const bool serial = SessionPorts.UseComPortConnection || SessionPorts.UsePhoneConnection;
    if (!serial || ConfigIni().ReadString("TerminalMode", "Persistent", "False") == "True") return;
    // Only the first enabled entry is converted; later Login entries stay data triggers. Switching
    // the entry off afterwards keeps the same text from also serving as a data trigger.
    for (TTrigInfo& t : TrigSettings.Triggers[tkLogin]) {
        if (!t.Enabled) continue;
        const std::string& s = t.TrigString;
        const int len = static_cast<int>(s.size());
        // For "Login: " (7 characters) the start is "Login" and the end is ": ". With exactly two
        // characters the start is empty and both form the end; with a single character that
        // character is the end.
        const std::string start = pf::Copy(s, 1, len - 2);
        const std::string end = len >= 2 ? s.substr(s.size() - 2) : s;
        DefinePacket(4, start, end, len, true, false, false, false);
        t.Enabled = false;
        return;
    }
}

void LoadOptions(TGUIform& form)
{
    TScreenTriggerSettings& o = TrigSettings;
    o.MenuCharDelay = ReadInt("Keys", "MenuCharDelay", 0);
    o.InterCharDelay = ReadInt("Connection", "InterCharDelay", 0);
    o.FirstTitleRow = ReadInt("Keys", "FirstTitleRow", 1);
    o.NumberTitleRows = ReadInt("Keys", "NumberTitleRows", 0);
    o.LastDataEntryTitleRow = ReadInt("Keys", "LastDataEntryTitleRow", -1);
    o.FirstDataEntryTitleRow = ReadInt("Keys", "FirstDataEntryTitleRow", -1);
    o.ActionKeyAlignment = ConfigIni().ReadString("Keys", "ActionKeyAlignment", "Left") == "Left";
    o.SendEnterAfterDataEntryField = ReadBool("Keys", "SendEnterAfterDataEntryField", "False");
    o.SendFilled = ReadBool("Keys", "SendFilled", "False");
    o.EFLFont = ReadBool("Keys", "EFLFont", "False");
    o.AutoAdvance = ReadBool("Keys", "AutoAdvance", "True");
    o.AutoAdvanceFilledFieldCDE = ReadBool("Keys", "AutoAdvanceFilledFieldCDE", "False");
    o.AutoSelectDataEntryField = ReadBool("Keys", "AutoSelectDataEntryField", "False");
    o.OptimizedFieldNavigation = ReadBool("Keys", "OptimizedFieldNavigation", "False");
    o.AutoLinkToEmail = ReadBool("Connection", "AutoLinkToEmail", "True");
    o.AutoLinkToWWW = ReadBool("Connection", "AutoLinkToWWW", "True");
    o.NoGUI = ReadBool("Connection", "NoGUI", "False");
    o.IgnoreBrowseFormClose = ReadBool("Connection", "IgnoreBrowseFormClose", "False");

    o.BGColor = ReadIntText("InputFields", "BGColor", "-1", -1);
    o.FGColor = ReadIntText("InputFields", "FGColor", "-1", -1);
    // The two colours are packed as background * 16 + foreground, and only when both are in range:
    // background 1 and foreground 15 give 31. The default of -1 for either one also leads to 31.
    o.ProgressNTfieldColor = o.BGColor >= 0 && o.BGColor <= 7 && o.FGColor >= 0 && o.FGColor <= 15
                                 ? o.BGColor * 16 + o.FGColor
                                 : 31;
    o.inputFieldColor = ReadIntText("InputFields", "inputFieldColor", "-1", -1);
    o.showDisabledInputFieldsByXattr = ReadBool("InputFields", "showDisabledInputFieldsByXattr", "False");
    o.useDisabledFieldColorForCS = ReadBool("InputFields", "useDisabledFieldColorForCS", "False");
    // The attribute and its colour are read only when one of the two flags is on; otherwise both
    // fields stay as they were.
    if (o.showDisabledInputFieldsByXattr || o.useDisabledFieldColorForCS) {
        // Text that is no number already becomes 127 here without a log line, so the range check
        // below only notes real numbers such as 300.
        const int x = ReadInt("InputFields", "XattrForDisabledInputFields", 127);
        if (x < 0 || x > 255) {
            NoteBadSetting("InputFields", "XattrForDisabledInputFields", std::to_string(x));
            o.XattrForDisabledInputFields = 127;
        } else
            o.XattrForDisabledInputFields = x;
        o.disabledFieldColor = ReadInt("InputFields", "disabledFieldColor", 12632256);
    }
    o.UseLKPhtmlTitle = ReadBool("Application", "UseLKPhtmlTitle", "False");
    form.SetPanelTopHeight();
    o.SendEnter = ReadBool("Keys", "SendEnter", "True");
    o.AmbiguousActionKeys = ReadBool("Keys", "AmbiguousActionKeys", "False");
    // Must follow the reading of SendEnter, since ambiguous action keys override whatever was
    // configured there.
    if (o.AmbiguousActionKeys) o.SendEnter = false;
    o.MenuSpeedButtons = ReadBool("Keys", "MenuSpeedButtons", "True");
    o.DESpeedButtons = ReadBool("Keys", "DESpeedButtons", "True");
    o.DisableAllKeys = ReadBool("Keys", "DisableAllKeys", "False");
    o.IgnoreRow = ReadBool("Keys", "IgnoreRow", "False");
    if (o.IgnoreRow) {
        o.IgnoreRowKey1 = ConfigIni().ReadString("Keys", "IgnoreRowKey1", "");
        o.IgnoreRowKey2 = ConfigIni().ReadString("Keys", "IgnoreRowKey2", "");
        o.IgnoreRowKey3 = ConfigIni().ReadString("Keys", "IgnoreRowKey3", "");
    }
    o.MenuLastRow = ReadIntText("Keys", "MenuLastRow", "24", 24);

    const std::string raw = pf::UpperCase(ConfigIni().ReadString("Application", "rawModeKey", "B"));
    if (!raw.empty() && raw[0] >= 'A' && raw[0] <= 'Z') {
        // Subtracting 64 turns a letter into its control code: 'B' is 66, giving 2. Only the first
        // character of the setting counts, and the upper-casing above lets "b" work as well.
        // Anything that does not start with a letter gives the same pair as "B".
        o.RawModeKey = static_cast<unsigned char>(raw[0] - 64);
        o.RawModeKeyChar = static_cast<unsigned char>(raw[0]);
    } else {
        o.RawModeKey = 2;
        o.RawModeKeyChar = 66;
    }

    // Passed as emptyValue, so a region key that is missing or blank gives 0 and is not reported
    // as a bad setting.
    const int zero = 0;
    for (int m = 1; m <= 5; ++m) {
        const std::string d = std::to_string(m);
        o.IgnoreMenuRegionRow[m] = ReadIntText("Keys", "IgnoreMenuRegionRow" + d, "", 0, &zero);
        o.IgnoreMenuRegionStartCol[m] = ReadIntText("Keys", "IgnoreMenuRegionStartCol" + d, "", 0, &zero);
        o.IgnoreMenuRegionEndCol[m] = ReadIntText("Keys", "IgnoreMenuRegionEndCol" + d, "", 0, &zero);
    }
    // Every value other than the exact text "byField" switches this on, including a different
    // capitalisation.
    o.DEeditMode = ConfigIni().ReadString("Keys", "DEeditMode", "byField") != "byField";
}

}  // namespace

// A kind outside the table, TrigKindCount included, gives an empty string rather than reading past
// the array.
const char* TrigKindStem(TTrigKind kind)
{
    return kind >= 0 && kind < TrigKindCount ? TrigKindStems[kind] : "";
}

// Cuts the list at the commas and handles each item alone, so one bad item does not lose the
// others: "76,300,103" gives "Lg". Blanks before a number are accepted, blanks after it are not.
// badItem is only ever set to true, so the caller must start it at false.
std::string CharCodesToString(const std::string& codes, bool* badItem)
{
    std::string out;
    size_t from = 0;
    while (from <= codes.size()) {
        size_t comma = codes.find(',', from);
        if (comma == std::string::npos) comma = codes.size();
        const std::string item = codes.substr(from, comma - from);
        from = comma + 1;
        size_t lead = 0;
        while (lead < item.size() && item[lead] == ' ')
            ++lead;
        const std::string digits = item.substr(lead);
        if (AllDigits(digits)) {
            // Leading zeros count for nothing ("065" is A); any long number is past 255.
            int code = 0;
            for (char c : digits) {
                code = code * 10 + (c - '0');
                // Stopping at the first value above 255 keeps a long run of digits from
                // overflowing the int.
                if (code > 255) break;
            }
            // Code 0 is accepted and adds a NUL byte, so the result must be handled by its length
            // and not as a C string.
            if (code < 256) out += static_cast<char>(code);
        } else if (!item.empty()) {
            // Blanks only, or digits followed by blanks, are slips in writing a number.
            size_t d = lead;
            while (d < item.size() && item[d] >= '0' && item[d] <= '9')
                ++d;
            bool onlyBlanksAfter = true;
            for (size_t i = d; i < item.size(); ++i)
                onlyBlanksAfter = onlyBlanksAfter && item[i] == ' ';
            // "12 " and "  " set the flag, while "1x" or "abc" is dropped silently because
            // something other than blanks follows the digits.
            if (onlyBlanksAfter && badItem) *badItem = true;
        }
        // The last item ends at the end of the text, not at a comma. An empty list leaves here
        // too, after one empty item.
        if (comma == codes.size()) break;
    }
    return out;
}

void TGUIform::LoadScreenTriggerSettings()
{
    TScreenTriggerSettings& o = TrigSettings;
    // Cleared before anything is read, because both the trigger loop and LoadOptions add to the
    // list.
    o.BadSettings.clear();
    o.UnlimitedCharsInEditField = ReadBool("TestOnly", "UnlimitedCharsInEditField", "False");
    o.CloseOnDisconnect = ReadBool("Keys", "CloseOnDisconnect", "True");
    o.AutoReconnect = ReadBool("Keys", "AutoReconnect", "False");

    for (int k = 0; k < TrigKindCount; ++k) {
        const auto kind = static_cast<TTrigKind>(k);
        for (int n = 1; n <= TrigEntriesPerKind; ++n) {
            const std::string key = std::string(TrigKindStem(kind)) + std::to_string(n);
            const std::string value = ConfigIni().ReadString("Keys", key, "");
            // A reload only sets: an entry switched off keeps what it had.
            if (ConfigIni().ReadString("Keys", key + "enabled", "False") != "True" || value.empty()) continue;
            TTrigInfo& t = o.Triggers[k][n - 1];
            bool badItem = false;
            t.TrigString = CharCodesToString(value, &badItem);
            if (badItem) NoteBadSetting("Keys", key, value);
            // Reached when no item gave a character, for example "300" alone. The entry is
            // switched off explicitly, as an earlier load may have left it on.
            if (t.TrigString.empty()) {
                ShowMessageText(key + " failed to convert correctly.");
                t.Enabled = false;
                continue;
            }
            t.Enabled = true;
            if (kind == tkMenuScreenEnd)
                o.DeferMenuEndTrig[n] = ReadBool("Keys", "deferMenuEndTrig" + std::to_string(n), "False");
            else if (kind == tkUserPromptStart && Families.UserPromptStartAsMenuEnd)
                o.DeferMenuEndTrig[n + 4] =
                    ReadBool("Keys", "deferMenuEndTrig" + std::to_string(n + 4), "False");
        }
        if (kind == tkLogin) LoginEntryToPacket();
    }
    // Index 1 is AutoResponse entry 2. This has to come after the loop, which may just have
    // enabled it.
    if (Families.SpeedWare) o.Triggers[tkAutoResponse][1].Enabled = false;
    LoadOptions(*this);
}

// Puts back the defaults declared in the struct, which also drops trigger texts and handles that a
// plain reload would keep.
void ResetTriggerSettingsForTests()
{
    TrigSettings = TScreenTriggerSettings{};
}

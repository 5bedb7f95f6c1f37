/*
 * Fills the FinderSettings global from the configuration file, so that the field, box and line
 * finders can read plain members instead of ini keys. ReadFinderSettings does the whole job and
 * calls the two smaller readers, which can also be run alone. Family switches override some keys,
 * so Families must be filled in first.
 */
#include "screen/finder_settings.h"

#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "services/split_lists.h"

TFinderSettings FinderSettings;

namespace {

bool ReadBool(const char* section, const std::string& key, const char* def)
{
    // Only the exact spelling "True" counts; "true" or "1" reads as false, even where the default
    // is "True".
    return ConfigIni().ReadString(section, key, def) == "True";
}

int EditFieldTypeCode(const std::string& name)
{
    // The position in this list is the code, and FieldTypeMask in ReadFinderSettings is indexed by
    // it, so both must keep the same order.
    static const char* const Names[] = {"Inverse", "Underline", "Bold", "Bracket"};
    for (int i = 0; i < 4; ++i)
        if (name == Names[i]) return i;
    return 4;
}

// [InputFields] Attribute as ORed words; 0 when the key names none.
int AttributeWords(const std::string& text)
{
    struct TWord
    {
        const char* Name;
        int Bit;
    };
    static const TWord Words[] = {{"Inverse", 2}, {"Bold", 4}, {"Underline", 16}, {"Blink", 1}};
    int mask = 0;
    for (const TWord& w : Words)
        if (pf::Pos(w.Name, text) > 0) mask |= w.Bit;
    return mask;
}

}  // namespace

void ReadInputFieldIgnoreRows()
{
    const std::string v = ConfigIni().ReadString("InputFields", "inputFieldIgnoreRows", "");
    if (v.empty()) return;
    for (const std::string& item : SplitToStrArray(v, ",")) {
        int row = 0;
        // Rows before the bad item keep their mark: "1,x,5" marks row 1, logs the value and leaves
        // row 5 unmarked.
        if (!pf::TryStrToInt(item, row)) {
            if (LogState.LoggingEnabled) toLog("InvalidINIfileVariable:inputFieldIgnoreRows=" + v);
            return;
        }
        // The range check guards the 26-element array; a number outside 1..25 is skipped without a
        // log line.
        if (row >= 1 && row <= 25) FinderSettings.InputFieldIgnoreRows[row] = true;
    }
}

void ReadTitleRowSettings()
{
    TFinderSettings& s = FinderSettings;
    s.PutDERow1inTitleBar = ReadBool("Keys", "PutDERow1inTitleBar", "False");
    // Later lines win: the title-bar setting gives 2 or 1, HaskinSwitch replaces that with 3, and
    // a numeric FirstDERow key overrides both.
    s.FirstDERow = s.PutDERow1inTitleBar ? 2 : 1;
    if (Families.HaskinSwitch) s.FirstDERow = 3;
    s.FirstDERow = pf::StrToIntDef(ConfigIni().ReadString("Application", "FirstDERow", ""), s.FirstDERow);
}

void ReadFinderSettings()
{
    const pf::TIniFile& ini = ConfigIni();
    TFinderSettings& s = FinderSettings;
    s.inhibitAutoGUIcomponentsOnDEform = ReadBool("Application", "inhibitAutoGUIcomponentsOnDEform", "False");
    s.TrimbelColor = ReadBool("Colors", "TrimbelColor", "False");
    const std::string editFieldType = ini.ReadString("Keys", "EditFieldType", "");
    // TenzorSwitch forces code 4 here, but the mask below is still worked out from the configured
    // name.
    s.EditFieldType = Families.TenzorSwitch ? 4 : EditFieldTypeCode(editFieldType);
    s.EditFieldBracket = ini.ReadString("Keys", "EditFieldBracket", "");

    ReadTitleRowSettings();
    s.DELastRow = ini.ReadInteger("Keys", "DELastRow", 24);
    ReadInputFieldIgnoreRows();

    s.EditFieldNormal = static_cast<unsigned>(ini.ReadInteger("Colors", "EditFieldNormal", 0xC0C0C0));
    s.MaxGap = pf::StrToIntDef(ini.ReadString("Keys", "MaxGap", "02"), 2);
    const std::string attribute = ini.ReadString("InputFields", "Attribute", "");
    static const int FieldTypeMask[] = {2, 16, 4, 0, 0};
    s.InputFieldAttribMask = AttributeWords(attribute);
    if (s.InputFieldAttribMask == 0)
        s.InputFieldAttribMask = Families.Kwerinapp ? 20 : FieldTypeMask[EditFieldTypeCode(editFieldType)];

    s.TypeAheadMode = ReadBool("Application", "TypeAheadMode", "False");
    s.UseBackGroundImage = ReadBool("Images", "UseBackGroundImage", "False");
    s.NewDropdownModel = ReadBool("Keys", "newDropDownModel", "False");
    // Emptied first so that a second read does not add the labels twice; with the new drop-down
    // model the list stays empty.
    s.BoldLabels.clear();
    if (!s.NewDropdownModel)
        for (int m = 1; m <= 100; ++m) {
            const std::string n = std::to_string(m);
            if (ReadBool("Keys", "DDEnabled" + n, "False") && ReadBool("Keys", "DDBold" + n, "False"))
                s.BoldLabels.push_back(ini.ReadString("Keys", "DDLabel" + n, ""));
        }

    s.usePanelsForSubWindows = ReadBool("Borders", "usePanelsForSubWindows", "True");
    s.UsePanelsAndLineDraws = ReadBool("Borders", "UsePanelsAndLineDraws", "False");
    s.UseBeveledLines = true;
    s.newJovik = ReadBool("Connection", "newJovik", "False");
}

void ResetFinderSettingsForTests()
{
    FinderSettings = TFinderSettings{};
}

/*
 * Fills Families and FamilySettings from the configuration when the main window is set up.
 * SetUpAppType goes through numbered steps whose order matters, because earlier switches choose
 * the defaults of later rows and decide whether some rows are read at all. The application type is
 * looked up in a small table late in the sequence, so it can override the block mode found from
 * the terminal rows. SetUpWyndAndTolva comes last and works from the switches already in Families,
 * which lets it also be called on its own after a reload.
 */
#include "services/app_type.h"

#include "platform/ini/ini_file.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/emulator_setup.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "services/subsystem_calls.h"

// Settings read only under a switch keep their member defaults for as long as that switch has not
// been on.
TFamilySettings FamilySettings;

namespace {

// Compared exactly and in this order.
const TAppTypeRow kAppTypes[] = {
    {"other", 7, 0},    {"DataFlex", 6, 0}, {"Unibol", 2, 0},  {"Marquen", 1, 0}, {"Yarvel", 0, 1},
    {"Progress", 3, 0}, {"Qadrik", 3, 0},   {"Trimbel", 4, 0}, {"Vexmoor", 5, 0},
};
// These repeat codes from the table above and must change together with it. Code 3 stands for both
// Progress and Qadrik.
constexpr int kVexmoorType = 5;
constexpr int kProgressType = 3;
constexpr int kYarvelType = 0;

bool Flag(const char* section, const char* key, const char* def)
{
    return ConfigIni().ReadString(section, key, def) == "True";
}
bool App(const char* key, const char* def = "False")
{
    return Flag("Application", key, def);
}
int Number(const char* section, const char* key, int def)
{
    return ConfigIni().ReadInteger(section, key, def);
}
std::string Text(const char* section, const char* key, const char* def)
{
    return ConfigIni().ReadString(section, key, def);
}

// An empty value leaves the character as it was.
void ReadLKPhorzLineChar()
{
    // Just the first character counts: a value of "=-" gives '='.
    const std::string value = Text("Application", "LKPhorzLineChar", "_");
    if (!value.empty()) FamilySettings.LKPhorzLineChar = value[0];
}

// The operation that block mode and the external emulator share: no built-in terminal, HTML pages for
// data entry and menus, upper-case input, and the text log.
void EnterBlockModeOperation()
{
    // Reached from the 5250 and 3270 rows and from the Vexmoor type, so it runs twice in one
    // set-up when both apply.
    TFamilySwitches& f = Families;
    f.HTMLDataEntryMode = true;
    f.ShowMenuInputField = false;
    f.MenuFramesMode = true;
    f.ForceUpperCase = true;
    EmulatorSetup.TerminalInactive = true;
    OpenLogFile();
}

}  // namespace

const TAppTypeRow* AppTypeRows(int& count)
{
    // The count follows the table's size, so a new row needs no change here. The caller gets a
    // pointer to the static table and must not free it.
    count = static_cast<int>(sizeof(kAppTypes) / sizeof(kAppTypes[0]));
    return kAppTypes;
}

TAppTypeRow LookUpAppType(const std::string& typeName)
{
    for (const TAppTypeRow& row : kAppTypes)
        if (typeName == row.Name) return row;
    // The fallback relies on "other" being the first row.
    return kAppTypes[0];
}

void TGUIform::SetUpAppType()
{
    TFamilySwitches& f = Families;
    TFamilySettings& s = FamilySettings;
    // Cleared first because the type step below only turns these two on; a repeated set-up would
    // otherwise keep them from an earlier type.
    f.QadrikHTMLMenus = false;
    f.ExternalEmulatorMode = false;

    // The Wynd and Tolva switches are read here too, with the reload's other effects on them, so that
    // their defaults and set-up hold from the start of the session rather than only after a reload.
    ReadWyndAndTolvaSwitches();

    // 1.
    f.MenuInDataEntryForm = Flag("Menus", "MenuInDataEntryForm", "False");
    f.showButtonsOnMenuInDEform = Flag("Menus", "showButtonsOnMenuInDEform", "False");
    f.SubstituteFromCUI = Flag("HTML", "SubstituteFromCUI", "False");
    f.DrellingSwitch = App("Drelling");
    f.Yorvinapp = App("Yorvinapp");
    f.PrydaSwitch = App("Pryda");
    f.KelmarSwitch = App("Kelmar");
    f.VarnelWorld = App("VarnelWorld");
    AppSwitches.IESubformHandlesF10 = App("IESubformHandlesF10");

    // 2.
    if (f.KelmarSwitch) {
        f.KelmarLookupPanel = true;
        f.useKeepAliveMsg = App("useKeepAliveMsg");
        s.kelmarNavTimeout = Number("Colors", "kelmarNavTimeout", 1500);
        // The default 16777215 is 0xFFFFFF, the same value the member starts with.
        s.asteriskFieldColor = static_cast<unsigned int>(Number("Colors", "asteriskFieldColor", 16777215));
        s.ExclPointFieldColor = static_cast<unsigned int>(Number("Colors", "ExclPointFieldColor", 16777215));
        ReadLKPhorzLineChar();
    }

    // 3.
    s.FieldNavigationTimeout = Number("InputFields", "FieldNavigationTimeout", 5000);
    f.useMultipleEditFieldColors = Flag("Colors", "useMultipleEditFieldColors", "False");
    if (f.useMultipleEditFieldColors) {
        // In hexadecimal the two defaults are 0xFFFFF and 0xFFFF, matching the members' initial
        // values.
        s.specialhiliteColor1 = static_cast<unsigned int>(Number("Colors", "specialhiliteColor1", 1048575));
        s.specialEditColor1 = static_cast<unsigned int>(Number("Colors", "specialEditColor1", 65535));
    }

    // 4. The Wynd family takes a white print background and a field re-activation delay by default.
    const bool wynd = f.WyndSwitch || f.WyndNT;
    f.AppendCRtoComboBox = Flag("InputFields", "AppendCRtoComboBox", "False");
    s.ReActivateFieldDelay = Number("Application", "ReActivateFieldDelay", wynd ? 2000 : 0);
    s.DeQueueKeysDelay1 = Number("Application", "DeQueueKeysDelay1", 2000);
    f.ForceWhiteBG4ScreenPrint = Flag("Colors", "ForceWhiteBG4ScreenPrint", wynd ? "True" : "False");

    // 5.
    f.AppendCRtoDialogButton = Flag("Dialogs", "AppendCRtoDialogButton", "False");
    f.AppendCRtoBooleanAnswer = Flag("Messages", "AppendCRtoBooleanAnswer", "False");
    f.ReturnGridCellContents = Flag("Grids", "ReturnGridCellContents", "False");
    f.UseAutoDateEdits = Flag("InputFields", "UseAutoDateEdits", "False");
    s.DateFormat = Text("InputFields", "DateFormat", "");
    if (!s.DateFormat.empty()) {
        // The old format has to be saved before it is overwritten. With an empty DateFormat
        // neither member changes.
        s.SavedShortDateFormat = s.ShortDateFormat;
        s.ShortDateFormat = s.DateFormat;
    }

    // 6.
    f.Gormelapp = App("Gormelapp");
    f.HaskinSwitch = App("Haskin");
    f.Luntarapp = App("Luntarapp");
    f.Mirlowapp = App("Mirlowapp");
    f.HanvorSwitch = App("Hanvor");
    if (f.HanvorSwitch) {
        s.HanvortopRowForDEpanelOnMenu = Number("Menus", "HanvortopRowForDEpanelOnMenu", 17);
        s.HanvorleftColForDEpanelOnMenu = Number("Menus", "HanvorleftColForDEpanelOnMenu", 25);
    }
    f.PlavoSwitch = App("Plavo");
    f.Pevra2 = App("Pevra2");
    f.HideFieldNumbers = App("HideFieldNumbers");
    f.NorbreckSwitch = App("Norbreck");
    // Norbreck fixes the lookup string and ignores its row. For the others a non-empty string is
    // itself what turns the generic lookup on.
    if (f.NorbreckSwitch) {
        s.GenericBrowseLookupStr = "@@@";
        f.UseGenericBrowseLookup = true;
    } else {
        s.GenericBrowseLookupStr = Text("Application", "GenericBrowseLookupStr", "");
        f.UseGenericBrowseLookup = !s.GenericBrowseLookupStr.empty();
    }
    // The same row that Kelmar reads in step 2, needed here because this lookup can be on without
    // Kelmar.
    if (f.NorbreckSwitch || f.UseGenericBrowseLookup) ReadLKPhorzLineChar();

    // 7.
    f.Ostricapp = App("Ostricapp");
    f.Trequaapp = Flag("Connection", "Trequaapp", "False");
    f.DorvaleSwitch = App("Dorvale");
    f.RulkSwitch = App("Rulk");
    if (f.Trequaapp) f.trequaExtraLogging = Flag("Connection", "trequaExtraLogging", "False");
    // Trequaapp must be read before this row, since it picks the default; an explicit DynamicMenus
    // value overrides it either way.
    f.DynamicMenus = App("DynamicMenus", f.Trequaapp ? "True" : "False");

    // 8.
    f.DastrelSwitch = App("dastrel");
    f.TessmorSwitch = App("tessmor");
    f.Kwerinapp = App("Kwerinapp");
    f.SkerraSwitch = App("skerra");
    f.AstrelSwitch = App("Astrel");
    // Read as a regular expression, this is a space, one or more digits, one or more spaces, then
    // two dashes and a space, as in " 12 -- ".
    if (f.AstrelSwitch) s.AstrelMenuItemPattern = pf::TPattern::Compile(" [0-9][0-9]*[ ][ ]*-- ");
    f.StopIncomingMessageOnEscapeBracket = App("StopIncomingMessageOnEscapeBracket");
    f.KolvexSwitch = App("Kolvex");
    f.MarliskSwitch = App("Marlisk");

    // 9.
    f.pendHTMLmenuUntilAppActive = Flag("Menus", "pendHTMLmenuUntilAppActive", "False");
    f.inhibitBrowserMaximize = Flag("Menus", "inhibitBrowserMaximize", "False");
    f.showSBpanelOnLookup = Flag("Borders", "showSBpanelOnLookup", "False");
    // The port is kept as text, not converted to a number.
    s.defaultTelnetPortNumber = Text("IP Addresses", "defaultTelnetPortNumber", "23");
    f.UseShiftTab = Flag("Keys", "UseShiftTab", "False");
    f.AppendExtraCRtoMenuAction = Flag("menus", "AppendExtraCRtoMenuAction", "False");
    f.Vennickapp = Flag("Connection", "Vennickapp", "False");
    f.QuendraSwitch = Flag("Connection", "Quendra", "False");
    if (f.QuendraSwitch) s.CharEditorRegionAttr = Number("Colors", "CharEditorRegionAttr", 124);
    f.Zerrinapp = App("Zerrinapp");
    f.NalderApp = App("NalderApp");
    f.ProgressNT = Flag("Connection", "ProgressNT", "False");

    // 10.
    f.Use5250 = App("5250");
    f.Use3270 = App("3270");
    f.UseWang = App("Wang");
    // Must come before the block-mode branch, which turns it on again through
    // EnterBlockModeOperation.
    f.HTMLDataEntryMode = false;
    // Wang does not count as block mode. This assignment also discards any earlier BlockMode, so
    // the Vexmoor branch in step 13 has to come later.
    f.BlockMode = f.Use5250 || f.Use3270;
    if (f.BlockMode) {
        EnterBlockModeOperation();
        // Set for the 5250 and 3270 rows but not in the Vexmoor branch.
        LogState.TextLogOnly = true;
    }

    // 11.
    f.comboboxAllowNew = Flag("InputFields", "comboboxAllowNew", f.HalbekSwitch ? "False" : "True");
    f.comboboxAutoWidth = Flag("InputFields", "comboboxAutoWidth", "False");
    f.plannerCalendarDisplayOnly = Flag("InputFields", "plannerCalendarDisplayOnly", "False");
    f.ProgressInplaceBrowseBtns = Flag("Progress", "ProgressInplaceBrowseBtns", "False");
    f.useGraphicButtons = App("useGraphicButtons");
    f.NonTransparentGraphicButtons = App("NonTransparentGraphicButtons");

    // 12.
    if (f.Trequaapp) {
        s.TrequascrollBarNumArrows = Number("Keys", "TrequascrollBarNumArrows", 5);
        s.TrequaeditorRegionAttr = Number("Colors", "TrequaeditorRegionAttr", 124);
    }

    // 13. The type; SystemMode is forced for every type.
    s.AppType = Text("Application", "Type", "other");
    const TAppTypeRow type = LookUpAppType(s.AppType);
    f.AppTypeCode = type.AppTypeCode;
    f.SystemMode = type.SystemMode;
    if (s.AppType == "DataFlex") f.DataFlexMode = true;
    // Tested by name because the code cannot tell Qadrik from Progress: both give 3.
    if (s.AppType == "Qadrik") {
        f.QadrikMode = true;
        f.QadrikHTMLMenus = true;
    }
    if (f.AppTypeCode == kVexmoorType) {
        // Holds whatever the 5250 and 3270 rows said.
        f.BlockMode = true;
        EnterBlockModeOperation();
        f.ExternalEmulatorMode = true;
    }

    // 14.
    s.AngleNamePattern = pf::TPattern::Compile("<[a-zA-Z ][a-zA-Z ]*>");

    // 15.
    if (f.AppTypeCode == kProgressType) {
        // Kelmar turns this on without the row being consulted.
        f.useTabShiftTab = f.KelmarSwitch || Flag("Progress", "useTabShiftTab", "False");
        f.Hanvor1 = Flag("Progress", "Hanvor1", "False");
        f.row23and24msgsIndependent = Flag("Progress", "row23and24msgsIndependent", "False");
    }

    // 16.
    f.honorDEendKeyInCSmode = Flag("Keys", "honorDEendKeyInCSmode", "False");
    f.ShowTemplatesInBrowser = Flag("Menus", "ShowTemplatesInBrowser", "False");
    // For Yarvel the result is false whatever the row says; for the other types a missing row
    // means true.
    f.UserPromptStartAsMenuEnd =
        f.AppTypeCode != kYarvelType && Flag("Menus", "UserPromptStartAsMenuEnd", "True");
    LogState.AutoEmailErrorRpt = Flag("Support", "AutoEmailErrorRpt", "False");
    LogState.AutoEmailFocusRpt = Flag("Support", "AutoEmailFocusRpt", "True");
    f.IgnoreFocusError = Flag("Support", "IgnoreFocusError", "True");
    f.HTMLheaderForDE = App("HTMLheaderForDE");
    // A second flag that starts equal to the configured one, so the two can differ later.
    f.HTMLheaderForDEActive = f.HTMLheaderForDE;
    s.HTMLheaderForDEFile = Text("Application", "HTMLheaderForDE-File", "");
    s.HTMLheaderForDEHeight = Number("Application", "HTMLheaderForDE-Height", 0);

    // Kept last: it repeats two of the Wynd rows from step 4 with the same defaults and adds the
    // dialogs.
    SetUpWyndAndTolva();
}

void SetUpWyndAndTolva()
{
    TFamilySwitches& f = Families;
    TFamilySettings& s = FamilySettings;
    // There is no branch for a family that is off: its settings and forms stay as they are.
    if (f.WyndSwitch || f.WyndNT) {
        // Read again so that a reload that turned the family on gets its defaults.
        f.ForceWhiteBG4ScreenPrint = Flag("Colors", "ForceWhiteBG4ScreenPrint", "True");
        s.ReActivateFieldDelay = Number("Application", "ReActivateFieldDelay", 2000);
        s.WyndDialogPrintScreenBtn = App("WyndDialogPrintScreenBtn", "True");
        s.WyndDialog1 = App("WyndDialog1");
        // These two have no configuration row and are put back to false on each run with Wynd on.
        s.WyndDialog2 = false;
        s.WyndDialog3 = false;
        s.WyndDialog4 = App("WyndDialog4");
        s.WyndDialog5 = App("WyndDialog5");
        s.WyndDialog6 = App("WyndDialog6");
        s.WyndDialog7 = App("WyndDialog7");
        // With Wynd and Tolva both on, the YN and OK forms are asked for twice in one run, so
        // these calls must bear repetition. The YNX form belongs to Wynd alone.
        EnsureYNDialogForm();
        EnsureYNXDialogForm();
        EnsureOKDialogForm();
        s.WyndFieldAttribute = 15;
        s.WyndChoicePattern = "(*/*)";
    }
    if (f.TolvaSwitch) {
        EnsureYNDialogForm();
        EnsureOKDialogForm();
    }
}

void ResetFamilySettingsForTests()
{
    // Families and AppSwitches are separate records and are not reset here.
    FamilySettings = TFamilySettings{};
}

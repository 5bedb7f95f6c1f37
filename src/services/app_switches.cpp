/*
 * Reads configuration rows through ConfigIni() into two global records: Families takes the family
 * switches, AppSwitches the display values and what a family brings with it. Three entry points of
 * different reach share the row readers for Tolva, Wynd and SpeedWare, so a family gets the same
 * treatment at whichever moment it is read. A value that hangs on a switch is read only while that
 * switch is on, and otherwise keeps what it held.
 */
#include "services/app_switches.h"

#include "platform/app/application.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"

TAppSwitches AppSwitches;

namespace {

// The comparison is exact, so "true" or "1" in the file counts as off.
bool IsTrue(const pf::TIniFile& ini, const char* key, const char* def)
{
    return ini.ReadString("Application", key, def) == "True";
}

void ReadTolvaRows(const pf::TIniFile& ini)
{
    TFamilySwitches& f = Families;
    f.TolvaSwitch = IsTrue(ini, "Tolva", "False");
    if (f.TolvaSwitch) {
        AppSwitches.DialogMsgBottom = ini.ReadInteger("Application", "dialogMsgBottom", 16);
        AppSwitches.DialogMsgRight = ini.ReadInteger("Application", "dialogMsgRight", 65);
    }
}

// Without Wynd, PasswordConfig is read only when readPasswordConfig.
void ReadWyndRows(const pf::TIniFile& ini, bool readPasswordConfig)
{
    TAppSwitches& s = AppSwitches;
    TFamilySwitches& f = Families;
    f.WyndSwitch = IsTrue(ini, "Wynd", "False");
    f.WyndNT = IsTrue(ini, "WyndNT", "False");
    if (f.WyndSwitch) {
        s.UseDisabled = IsTrue(ini, "UseDisabled", "False");
        s.BackupInField = ini.ReadString("Application", "BackupInField", "<LEFT>");
        // An empty text leaves the flag off, so readers can tell it from a real key token.
        s.BackupInFieldSet = !s.BackupInField.empty();
        s.PasswordConfig = true;
    } else if (readPasswordConfig) {
        s.PasswordConfig = IsTrue(ini, "PasswordConfig", "False");
    }
}

void ReadSpeedWareRows(const pf::TIniFile& ini)
{
    Families.SpeedWare = IsTrue(ini, "SpeedWare", "False");
    if (Families.SpeedWare) {
        // The pattern is two digits between two vertical frame characters, as in 07 with a frame
        // character on each side.
        std::string source(1, static_cast<char>(FrameVert));
        source += "[0-9][0-9]";
        source += static_cast<char>(FrameVert);
        AppSwitches.SpeedWarePattern = pf::TPattern::Compile(source);
    }
}

}  // namespace

void ReadFamilySwitches()
{
    const pf::TIniFile& ini = ConfigIni();
    TFamilySwitches& f = Families;
    ReadTolvaRows(ini);
    f.BrenikSwitch = IsTrue(ini, "Brenik", "False");
    f.QueskSwitch = IsTrue(ini, "Quesk", "False");
    f.VarnelWorld = IsTrue(ini, "VarnelWorld", "False");
    ReadSpeedWareRows(ini);
    f.Pelkapp = IsTrue(ini, "Pelkapp", "False");
    ReadWyndRows(ini, false);
    // Only ever raised here: without Wynd the earlier value stays.
    if (f.WyndSwitch) AppSwitches.DEResizeable = true;
}

void ReadWyndAndTolvaSwitches()
{
    const pf::TIniFile& ini = ConfigIni();
    ReadTolvaRows(ini);
    ReadWyndRows(ini, false);
    if (Families.WyndSwitch) AppSwitches.DEResizeable = true;
}

void ReadApplicationSwitches()
{
    const pf::TIniFile& ini = ConfigIni();
    TAppSwitches& s = AppSwitches;
    TFamilySwitches& f = Families;

    s.SingleTaskBarBtn = IsTrue(ini, "SingleTaskBarBtn", "True");
    s.HideUnderscores = IsTrue(ini, "HideUnderscores", "True");
    // Letter case does not matter for this row, unlike the flags: "raw" selects raw printing too.
    s.SlavePrintRaw = pf::UpperCase(ini.ReadString("Application", "SlavePrint", "RAW")) == "RAW";
    s.DEResizeable = IsTrue(ini, "DEResizeable", "False");
    ReadTolvaRows(ini);
    f.BrenikSwitch = IsTrue(ini, "Brenik", "False");
    f.QueskSwitch = IsTrue(ini, "Quesk", "False");
    f.VarnelWorld = IsTrue(ini, "VarnelWorld", "False");
    s.IESubformHandlesF10 = IsTrue(ini, "IESubformHandlesF10", "False");
    s.UseCustomSize = IsTrue(ini, "UseCustomSize", "False");
    s.CustomWidth = ini.ReadInteger("Application", "CustomWidth", 1024);
    s.CustomHeight = ini.ReadInteger("Application", "CustomHeight", 768);
    // Consulted only when UseCustomSize is off. It replaces the two sizes just read, and
    // UseCustomSize itself stays false.
    if (!s.UseCustomSize && IsTrue(ini, "Use1024x768", "False")) {
        s.CustomWidth = 1024;
        s.CustomHeight = 740;
    }
    ReadSpeedWareRows(ini);
    f.Pelkapp = IsTrue(ini, "Pelkapp", "False");
    ReadWyndRows(ini, true);
    // Below 800 pixels of screen width the row is not looked at. Above that the effects need an
    // explicit "False", since a missing row counts as "True".
    if (pf::Application().ScreenWidth() >= 800)
        s.SplashEffectsOn = ini.ReadString("Connection", "InhibitSplashEffects", "True") == "False";
    else
        s.SplashEffectsOn = false;

    // Must follow both the DEResizeable row, which would overwrite it, and ReadWyndRows, which
    // settles WyndSwitch.
    if (f.WyndSwitch) s.DEResizeable = true;
    f.SwitchesReloaded = true;
}

void ResetAppSwitchesForTests()
{
    AppSwitches = TAppSwitches{};
}

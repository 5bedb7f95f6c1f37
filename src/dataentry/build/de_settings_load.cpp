// The form's settings load and the styling of its field controls.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "platform/ini/ini_file.h"
#include "screen/finder_settings.h"
#include "services/config_files.h"
#include "services/forms_windows.h"
#include "services/not_yet_built.h"
#include "services/records/families.h"

#include <QPalette>

TDESettings DESettings;

namespace {

bool IsTrue(const char* section, const char* key, const char* def)
{
    return ConfigIni().ReadString(section, key, def) == "True";
}

int IntText(const char* section, const char* key, const char* def, int fallback)
{
    try {
        return std::stoi(ConfigIni().ReadString(section, key, def));
    } catch (...) {
        return fallback;
    }
}

void StyleFieldControl(QWidget* control, bool focused)
{
    const auto& a = DEAppearance;
    control->setFont(DEQFont(a.EditFieldFont));
    QPalette pal = control->palette();
    pal.setColor(QPalette::Base, TColorToQColor(focused ? a.EditFieldHilite : a.EditFieldNormal));
    control->setPalette(pal);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setFrame(true);
}

}  // namespace

void TDataEntryForm::LoadIniVariables2()
{
    auto& a = DEAppearance;
    auto& ini = ConfigIni();
    const std::string editFont = ini.ReadString("Fonts", "EditField", "");
    if (editFont.empty())
        a.EditFieldFont = a.EditFont;
    else
        StrToFont(editFont, a.EditFieldFont);
    a.EditFieldCharWidth = TextWidthInFont(this, "W", DEQFont(a.EditFieldFont));
    a.DEFormColor = static_cast<TColor>(ini.ReadInteger("Keys", "DEFormColor", static_cast<int>(clSilver)));
    a.DEBtnColor = static_cast<TColor>(ini.ReadInteger("Keys", "DEBtnColor", static_cast<int>(clSilver)));
    a.DEBtnFontColor = static_cast<TColor>(ini.ReadInteger("Keys", "DEBtnFontColor", 0));
    a.CursorBtnColor =
        static_cast<TColor>(ini.ReadInteger("Colors", "CursorBtnColor", static_cast<int>(a.CursorBtnColor)));
    if (ini.ReadString("Keys", "DEColorType", "Attributes") == "Attributes") {
        a.DEColorByAttributes = true;
        GetAttributeColors();
    } else {
        a.DEColorByAttributes = false;
        GetColorBasedInfo();
    }
    FinderSettings.DELastRow = IntText("Keys", "DELastRow", "24", 24);
    DESettings.ConfiguredDELastRow = FinderSettings.DELastRow;
    DESettings.DEStatusBarLine = Families.HalbekSwitch ? 0 : IntText("Keys", "DEStatusBarLine", "0", 0);
    FinderSettings.MaxGap = IntText("Keys", "MaxGap", "02", 2);
    FinderSettings.inhibitAutoGUIcomponentsOnDEform =
        IsTrue("Application", "inhibitAutoGUIcomponentsOnDEform", "False");
    a.LookupPanelColor =
        static_cast<TColor>(ini.ReadInteger("Colors", "LookupPanel", static_cast<int>(clSilver)));
    a.EditFieldHilite = static_cast<TColor>(ini.ReadInteger("Colors", "EditFieldHilite", 0x95FFFF));
    a.EditFieldNormal =
        static_cast<TColor>(ini.ReadInteger("Colors", "EditFieldNormal", static_cast<int>(clSilver)));
    FinderSettings.EditFieldNormal = a.EditFieldNormal;
    a.Edit3dBorders = ini.ReadInteger("Borders", "Edit3dBorders", a.Edit3dBorders ? 1 : 0) != 0;
    SetEditxBordersAndColors();
    const std::string type = Families.TenzorSwitch ? "none" : ini.ReadString("Keys", "EditFieldType", "");
    FinderSettings.EditFieldType = type == "Inverse"     ? 0
                                   : type == "Underline" ? 1
                                   : type == "Bold"      ? 2
                                   : type == "Bracket"   ? 3
                                                         : 4;
    FinderSettings.EditFieldBracket = ini.ReadString("Keys", "EditFieldBracket", "");
    FinderSettings.NewDropdownModel = IsTrue("Keys", "newDropDownModel", "False");
    InitDropDowns();
    LoadBoldLabelList();
    a.UseSubWindows = true;
    FinderSettings.UsePanelsAndLineDraws = IsTrue("Borders", "UsePanelsAndLineDraws", "False");
    FinderSettings.UseBeveledLines = true;
    FinderSettings.usePanelsForSubWindows = IsTrue("Borders", "usePanelsForSubWindows", "True");
    FinderSettings.UseBackGroundImage = IsTrue("Images", "UseBackGroundImage", "False");
    a.InvisibleBackGroundImage = IsTrue("Images", "InvisibleBackGroundImage", "False");
    DESettings.DropDownAlways = IsTrue("Keys", "DropDownAlways", "True");
    DESettings.PadFields = IsTrue("Keys", "PadFields", "False");
    DESettings.CDEPadFields = !Families.HalbekSwitch && IsTrue("Keys", "CDEPadFields", "False");
    DESettings.LookupScrollButtonsUsed = IsTrue("Keys", "LookupScrollButtonsUsed", "True");
    DESettings.allowDEpanelCopyPaste = IsTrue("Application", "allowDEpanelCopyPaste", "True");
}

void TDataEntryForm::SetEditxBordersAndColors()
{
    if (FinderSettings.inhibitAutoGUIcomponentsOnDEform) return;
    QWidget* focused = focusWidget();
    for (int n = 1; n <= DEEditPoolSize; ++n)
        if (auto* e = findChild<QLineEdit*>(QString("Edit%1").arg(n))) StyleFieldControl(e, e == focused);
    for (int n = 1; n <= DEComboPoolSize; ++n)
        if (TIncCombo* c = PoolCombo(n)) StyleFieldControl(c, c == focused);
}

void TDataEntryForm::InitDropDowns()
{
    NotYetBuilt("TDataEntryForm.InitDropDowns");
}

void TDataEntryForm::LoadBoldLabelList()
{
    NotYetBuilt("TDataEntryForm.LoadBoldLabelList");
}

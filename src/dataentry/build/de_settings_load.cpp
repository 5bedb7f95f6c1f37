// The form's settings load and the styling of its field controls.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_appearance_commands.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/input/de_buttons.h"
#include "dataentry/input/de_navigation.h"
#include "platform/ini/ini_file.h"
#include "screen/finder_settings.h"
#include "services/config_files.h"
#include "services/controls/grad_btn.h"
#include "services/controls/panel_no_erase.h"
#include "services/forms_windows.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/session_settings.h"

#include <QMenu>
#include <QPalette>
#include <QToolButton>

// Filled by LoadIniVariables2; UpdateDisplay later reads ConfiguredDELastRow and
// allowDEpanelCopyPaste from it.
TDESettings DESettings;

namespace {

// The comparison is exact and case-sensitive: "true", "TRUE" or "1" in the file count as false,
// even where the default is "True".
bool IsTrue(const char* section, const char* key, const char* def)
{
    return ConfigIni().ReadString(section, key, def) == "True";
}

// std::stoi takes the leading number and ignores the rest, so "02" gives 2 and "24x" gives 24. A
// text with no leading number, or one too large for an int, throws and yields the fallback.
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
    // Starting from the control's present palette changes the Base colour and leaves its other
    // roles as they are.
    QPalette pal = control->palette();
    pal.setColor(QPalette::Base, TColorToQColor(focused ? a.EditFieldHilite : a.EditFieldNormal));
    control->setPalette(pal);
    // A single border always; the three-dimensional look is kept with the control for the styles
    // that draw one.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setFrame(true);
    control->setProperty("Ctl3D", a.Edit3dBorders);
}

// The caret timer runs exactly while the caret is shown.
void SetShowTheCaret(bool on)
{
    FinderSettings.ShowTheCaret = on;
    DECaretTimer().SetEnabled(on);
}

}  // namespace

// The order matters: fonts, colours, the border flag and the inhibit flag must be in place before
// SetEditxBordersAndColors runs, because it reads them to style the controls.
void TDataEntryForm::LoadIniVariables2()
{
    auto& a = DEAppearance;
    auto& ini = ConfigIni();
    const std::string editFont = ini.ReadString("Fonts", "EditField", "");
    if (editFont.empty())
        a.EditFieldFont = a.EditFont;
    else
        StrToFont(editFont, a.EditFieldFont);
    // Measured after the field font is settled, since the width of "W" depends on which of the two
    // fonts was taken.
    a.EditFieldCharWidth = TextWidthInFont(this, "W", DEQFont(a.EditFieldFont));
    a.DEFormColor = static_cast<TColor>(ini.ReadInteger("Keys", "DEFormColor", static_cast<int>(clSilver)));
    a.DEBtnColor = static_cast<TColor>(ini.ReadInteger("Keys", "DEBtnColor", static_cast<int>(clSilver)));
    a.DEBtnFontColor = static_cast<TColor>(ini.ReadInteger("Keys", "DEBtnFontColor", 0));
    // The default here is the colour already held, so a missing key changes nothing, unlike the
    // silver defaults above.
    a.CursorBtnColor =
        static_cast<TColor>(ini.ReadInteger("Colors", "CursorBtnColor", static_cast<int>(a.CursorBtnColor)));
    // A missing key counts as "Attributes"; a different text selects the colour-based table.
    if (ini.ReadString("Keys", "DEColorType", "Attributes") == "Attributes") {
        a.DEColorByAttributes = true;
        GetAttributeColors();
    } else {
        a.DEColorByAttributes = false;
        GetColorBasedInfo();
    }
    FinderSettings.DELastRow = IntText("Keys", "DELastRow", "24", 24);
    // Kept apart from DELastRow, so the configured row count stays known if that one changes
    // later. The Qadrik menu panel takes its height from this copy.
    DESettings.ConfiguredDELastRow = FinderSettings.DELastRow;
    // HalbekSwitch forces 0 whatever the file says.
    DESettings.DEStatusBarLine = Families.HalbekSwitch ? 0 : IntText("Keys", "DEStatusBarLine", "0", 0);
    FinderSettings.MaxGap = IntText("Keys", "MaxGap", "02", 2);
    FinderSettings.inhibitAutoGUIcomponentsOnDEform =
        IsTrue("Application", "inhibitAutoGUIcomponentsOnDEform", "False");
    a.LookupPanelColor =
        static_cast<TColor>(ini.ReadInteger("Colors", "LookupPanel", static_cast<int>(clSilver)));
    // The lookup panel takes its colour when it is made; one made already (a reload) takes it here.
    if (auto* lookup = findChild<TPanelNoErase*>(QStringLiteral("LookupPanel"))) {
        lookup->SetColor(a.LookupPanelColor);
        lookup->update();
    }
    a.EditFieldHilite = static_cast<TColor>(ini.ReadInteger("Colors", "EditFieldHilite", 0x95FFFF));
    a.EditFieldNormal =
        static_cast<TColor>(ini.ReadInteger("Colors", "EditFieldNormal", static_cast<int>(clSilver)));
    FinderSettings.EditFieldNormal = a.EditFieldNormal;
    // The default is the field pop-up's check mark as it stands (on at design), and the mark shows the
    // value read.
    const QAction* borders =
        DEFieldPopup ? DEFieldPopup->findChild<QAction*>(QStringLiteral("N3dBorders1")) : nullptr;
    const bool bordersNow = borders ? borders->isChecked() : true;
    // With no stored key the check mark decides: mark off gives 0 and so false. A stored number
    // other than 0 means borders on.
    a.Edit3dBorders = ini.ReadInteger("Borders", "Edit3dBorders", bordersNow ? 1 : 0) != 0;
    DESet3dBordersChecked(a.Edit3dBorders);
    SetEditxBordersAndColors();
    // The text "none" matches none of the names below, so Tenzor gets type 4, as does a missing or
    // misspelt key. The names are case-sensitive.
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
    ReadDEAutoFieldAdvance();
    // Set without reading a key, so after a load ApplyUpdatedDEfont goes through the panels and
    // not the row strips, and UpdateDisplay runs its sub-window steps.
    a.UseSubWindows = true;
    if (Families.SystemMode == 1) SetToolButtonVisible(DEfontBtn, false);
    FinderSettings.UsePanelsAndLineDraws = IsTrue("Borders", "UsePanelsAndLineDraws", "False");
    FinderSettings.UseBeveledLines = true;
    FinderSettings.usePanelsForSubWindows = IsTrue("Borders", "usePanelsForSubWindows", "True");
    FinderSettings.UseBackGroundImage = IsTrue("Images", "UseBackGroundImage", "False");
    // The main window reads the cursor setting only at log-on, and the form loads its settings when it
    // is created, before that: read here for every family (not only Tenzor's), or a stored ShowCursor=True
    // would never show the caret from the start of a run.
    SessionSettings.ShowCursorSetting = IsTrue("Application", "ShowCursor", "False");
    // Goes through the helper so that the flag and the caret timer change together.
    SetShowTheCaret(SessionSettings.ShowCursorSetting);
    a.InvisibleBackGroundImage = IsTrue("Images", "InvisibleBackGroundImage", "False");
    // The cursor button's font as the appearance command stored it (an empty text keeps the design one).
    StrToFont(ini.ReadString("Fonts", "CursorBtn", ""), a.CursorBtnFont);
    DESettings.DropDownAlways = IsTrue("Keys", "DropDownAlways", "True");
    DESettings.PadFields = IsTrue("Keys", "PadFields", "False");
    // The switch is tested first: for Halbek the result is false and the key is not read.
    DESettings.CDEPadFields = !Families.HalbekSwitch && IsTrue("Keys", "CDEPadFields", "False");
    DESettings.LookupScrollButtonsUsed = IsTrue("Keys", "LookupScrollButtonsUsed", "True");
    DESettings.allowDEpanelCopyPaste = IsTrue("Application", "allowDEpanelCopyPaste", "True");
}

// Finds the pooled controls by object name and number and skips those that do not exist, so gaps
// in the pools do no harm. Both the settings load and a font change end up here, which keeps the
// fields' look in one place.
void TDataEntryForm::SetEditxBordersAndColors()
{
    if (FinderSettings.inhibitAutoGUIcomponentsOnDEform) return;
    // This is the form's own focus child, which Qt remembers while another window is active, so
    // the highlighted field keeps its colour then.
    QWidget* focused = focusWidget();
    for (int n = 1; n <= DEEditPoolSize; ++n)
        if (auto* e = findChild<QLineEdit*>(QString("Edit%1").arg(n))) StyleFieldControl(e, e == focused);
    for (int n = 1; n <= DEComboPoolSize; ++n)
        if (TIncCombo* c = PoolCombo(n)) StyleFieldControl(c, c == focused);
    const auto& a = DEAppearance;
    for (int n = 1; n <= DEbtnSlotCount; ++n) {
        auto* b = findChild<TGradBtn*>(QString("GradBtn%1").arg(n));
        if (!b) continue;
        // Equal begin and end colours turn the gradient into a flat fill.
        b->SetBeginColor(a.DEBtnColor);
        b->SetEndColor(a.DEBtnColor);
        b->SetTextStyle(tsNormal);
        b->SetFontColor(a.DEBtnFontColor);
        // Changing a copy of the button's own font keeps its family and size and alters the weight
        // alone.
        QFont bold = b->font();
        bold.setBold(true);
        b->setFont(bold);
    }
}

// Hands the screen font to the form, then to the panels or row strips, and then recomputes the
// text width and margin from that font, because column positions depend on its metrics.
void TDataEntryForm::ApplyUpdatedDEfont()
{
    const auto& a = DEAppearance;
    const QFont font = DEQFont(a.DEScreenFont);
    setFont(font);
    if (DEPanel) DEPanel->setFont(font);
    if (!FinderSettings.inhibitAutoGUIcomponentsOnDEform) {
        if (a.UseSubWindows) {
            for (int n = 1; n <= DEPanelCount; ++n)
                if (DEForm.DEPanels[n]) DEForm.DEPanels[n]->setFont(font);
        } else {
            for (int n = 1; n <= DERowStripCount; ++n)
                if (QLineEdit* row = EditRow(n)) row->setFont(font);
        }
        // The field controls use EditFieldFont and not the screen font, so they are styled again
        // once their surroundings have changed.
        SetEditxBordersAndColors();
    }
    const int w = TextWidthInFont(this, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", font);
    // The average letter width is rounded down before it is multiplied: an alphabet 216 wide gives
    // 216 / 26 = 8, and 80 columns give a text width of 640.
    DEForm.DETextWidth = (w / 26) * Screen.ScreenCols;
    // Centres the text: a panel 800 wide with 640 of text leaves 80 on the left. A missing panel
    // counts as width 0 and makes the margin negative, as does a panel narrower than the text.
    DEForm.DETextMargin = ((DEPanel ? DEPanel->width() : 0) - DEForm.DETextWidth) / 2;
    if (LogState.LoggingEnabled) toLog("LeftOff:=" + std::to_string(DEForm.DETextMargin));
    // The width and margin above are still brought up to date when the automatic components are
    // off; just the moving of the row strips is skipped.
    if (FinderSettings.inhibitAutoGUIcomponentsOnDEform) return;
    if (!a.UseSubWindows && DEForm.LastDEWidth >= 800)
        for (int n = 1; n <= DERowStripCount; ++n)
            if (QLineEdit* row = EditRow(n))
                row->setGeometry(DEForm.DETextMargin, row->y(), DEForm.DETextWidth, row->height());
}

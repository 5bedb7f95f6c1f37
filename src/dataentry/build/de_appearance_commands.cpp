/*
 * Carries out the commands of the data-entry form's appearance menus: picking fonts and colours,
 * switching borders, background, caret and field numbers, and showing status-bar hints. Most
 * commands follow one path: edit a copy of the current value in a dialog, store it in DEAppearance
 * or a related settings record, write it to the configuration file, then restyle or redraw the
 * form. Menu items are found by object name at the moment of use, so the wiring functions at the
 * end must give each item the name its handler looks up. Check marks are brought back in line with
 * the settings whenever the appearance menu opens.
 */
#include "dataentry/build/de_appearance_commands.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_html_views.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_selection.h"
#include "hostcmd/host_messages.h"
#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/app/choose_dialogs.h"
#include "platform/ini/ini_file.h"
#include "platform/text/qt_text.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/controls/grad_btn.h"
#include "services/controls/panel_no_erase.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/update_curr_screen.h"
#include "settings/set_color_details_form.h"
#include "settings/set_colors_forms.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>

#include <cmath>
#include <string>

// Holds StatusHintRow, the screen row the next Alt-click on the status bar will show, so it must
// outlive a single click.
TDEAppearanceCommandState DEAppearanceCommands;

namespace {

std::string BoolText(bool on)
{
    return on ? "True" : "False";
}

std::string N(int n)
{
    return std::to_string(n);
}

TDataEntryForm* Form()
{
    return DataEntryForm();
}

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

// Searches the appearance menu first, submenus included because findChild is recursive, and then
// the field popup. Names must therefore be unique across both menus, or the appearance menu's item
// wins. Gives null when there is no form or no such item.
QAction* Item(const char* name)
{
    TDataEntryForm* form = Form();
    if (!form) return nullptr;
    if (QAction* a = form->AppearanceMenu()->findChild<QAction*>(QString::fromLatin1(name))) return a;
    if (form->DEFieldPopup) return form->DEFieldPopup->findChild<QAction*>(QString::fromLatin1(name));
    return nullptr;
}

// A missing item reads as unchecked, so InvertCheck on a missing item gives true.
bool Checked(const char* name)
{
    const QAction* a = Item(name);
    return a && a->isChecked();
}

void SetChecked(const char* name, bool on)
{
    if (QAction* a = Item(name)) a->setChecked(on);
}

// Inverts an item's check mark and gives the new one.
bool InvertCheck(const char* name)
{
    const bool on = !Checked(name);
    SetChecked(name, on);
    return on;
}

void SetVisible(const char* name, bool on)
{
    if (QAction* a = Item(name)) a->setVisible(on);
}

// Restyles the field controls from the current DEAppearance values, so callers change those values
// first.
void Styles()
{
    if (TDataEntryForm* form = Form()) form->SetEditxBordersAndColors();
}

// The width and height of "W" in a font on the form, shown one after the other.
void ShowCharSize(const TFontDesc& font)
{
    TDataEntryForm* form = Form();
    if (!form) return;
    const int w = TextWidthInFont(form, QStringLiteral("W"), DEQFont(font));
    const int h = form->TextHeightInFont("W", font);
    pf::ShowMessage(QString::fromStdString("CharWidth = " + N(w)));
    pf::ShowMessage(QString::fromStdString("CharHeight = " + N(h)));
}

// Writes one font as eight separate keys that share a prefix, such as HiliteLabelFontName and
// HiliteLabelFontSize. The four styles are stored as the words True and False, the other numbers
// as integers. Other fonts here are stored as a single FontToStr text instead, so the two forms
// are not interchangeable.
void WriteFontKeys(const std::string& prefix, const std::string& name, int size, int height, int colour,
                   bool bold, bool italic, bool underline, bool strikeOut)
{
    auto& ini = ConfigIni();
    ini.WriteString("Fonts", prefix + "Name", name);
    ini.WriteInteger("Fonts", prefix + "Size", size);
    ini.WriteInteger("Fonts", prefix + "Height", height);
    ini.WriteInteger("Fonts", prefix + "Color", colour);
    ini.WriteString("Fonts", prefix + "Bold", BoolText(bold));
    ini.WriteString("Fonts", prefix + "Italic", BoolText(italic));
    ini.WriteString("Fonts", prefix + "Underline", BoolText(underline));
    ini.WriteString("Fonts", prefix + "Strikeout", BoolText(strikeOut));
}

// A main-window label's font keys: the font as installed, the colour its text is drawn in.
void WriteLabelFontKeys(const std::string& prefix, const QLabel& label)
{
    const QFont& f = label.font();
    // A QFont reports -1 for whichever of point and pixel size it was not set with. QFontInfo
    // gives both as resolved, so a label set in pixels still gets a usable point size. The pixel
    // size is stored negated: 16 pixels become a Height of -16.
    const QFontInfo info(f);
    const QColor c = label.palette().color(QPalette::WindowText);
    WriteFontKeys(prefix, f.family().toStdString(), info.pointSize(), -info.pixelSize(),
                  c.red() | (c.green() << 8) | (c.blue() << 16), f.bold(), f.italic(), f.underline(),
                  f.strikeOut());
}

void SetLabelFont(QLabel* label, const QFont& font, const QColor& colour)
{
    // Accepts null, so callers can pass optional labels without testing them. The text colour goes
    // through the palette, which is also where WriteLabelFontKeys reads it back.
    if (!label) return;
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

}  // namespace

void ResetDEAppearanceCommandsForTests()
{
    DEAppearanceCommands = TDEAppearanceCommandState{};
}

// ---- the dialogs ----------------------------------------------------------------------------------------

bool DEChooseQFont(QFont& font, QColor& colour)
{
    // Font and colour carry the starting choice in and the user's choice out. Cancel and a failed
    // dialog both give false, and only the failure shows a message, so callers treat false simply
    // as no change.
    switch (pf::ChooseFont(font, colour)) {
    case pf::TChooseResult::Ok: return true;
    case pf::TChooseResult::Failed: pf::ShowMessage(QStringLiteral("Font selection dialog failed to load")); break;
    case pf::TChooseResult::Cancel: break;
    }
    return false;
}

// Edits a font record through the font dialog. All changes are gathered in a copy that replaces
// the caller's record only at the end, so a cancelled dialog leaves the record untouched. Fields
// the dialog does not cover, such as PixelsPerInch, keep their values.
bool DEChooseFont(TFontDesc& font)
{
    QFont chosen = DEQFont(font);
    QColor colour = TColorToQColor(static_cast<TColor>(font.Color));
    if (!DEChooseQFont(chosen, colour)) return false;
    TFontDesc f = font;
    const QString family = chosen.family();
    // A face of its own is no longer the terminal face the record may have named.
    if (family != DEFontFamilyFor(font)) {
        f.Name = family.toStdString();
        // The charset has to change with the name, because DEQFont draws any font with the OEM
        // charset in the terminal font, whatever its face.
        f.Charset = 1;
    }
    const QFontInfo info(chosen);
    // The chosen font may carry its size in points or in pixels, and the unset one reads as -1. A
    // pixel size is used directly; points are converted at the record's resolution. For example,
    // 12 points at 96 pixels per inch give 12 * 96 / 72 = 16 pixels, stored as a Height of -16.
    const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : info.pointSizeF();
    const int pixels = chosen.pixelSize() > 0 ? chosen.pixelSize()
                                              : static_cast<int>(std::lround(points * f.PixelsPerInch / 72.0));
    f.Height = -pixels;
    f.Bold = chosen.bold();
    f.Italic = chosen.italic();
    f.Underline = chosen.underline();
    f.StrikeOut = chosen.strikeOut();
    f.Pitch = info.fixedPitch() ? 2 : 0;
    // A system colour the dialog was not asked to change stays as it was stored.
    if (colour != TColorToQColor(static_cast<TColor>(font.Color)))
        f.Color = colour.red() | (colour.green() << 8) | (colour.blue() << 16);
    font = f;
    return true;
}

// Packs the chosen colour with red in the low byte, then green, then blue: red 255, green 128,
// blue 0 becomes 255 + 128 * 256 = 33023. The caller's colour changes only when the result is
// true.
bool DEChooseColour(TColor& colour)
{
    QColor c = TColorToQColor(colour);
    switch (pf::ChooseColor(c)) {
    case pf::TChooseResult::Ok:
        colour = static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
        return true;
    case pf::TChooseResult::Failed: pf::ShowMessage(QStringLiteral("Color selection dialog failed to load.")); break;
    case pf::TChooseResult::Cancel: break;
    }
    return false;
}

// ---- refreshes --------------------------------------------------------------------------------------------

void DEAppearanceShortRefresh()
{
    // A count can't be -1, so the remembered bevel count can't match the current one when the
    // display update runs. It must be set before that call.
    DEFormState.BevelCountPrev = -1;
    DEUpdateDisplay();
}

void DEAppearanceFullRefresh()
{
    // Overwrites the remembered attribute of the top left cell before the update, so the record of
    // the last built screen no longer stands as it was. The two pending flags are raised after the
    // update and leave the screen-ready and cursor work to be picked up later.
    Screen.LastBuiltScreenXAttribs(1, 1) = 255;
    DEFormState.BevelCountPrev = -1;
    DEUpdateDisplay();
    Pending.DataEntryScreenReady_Pending = true;
    CurrScreenRefresh.NewCursorPos_pending = true;
    DERedrawAllPanels();
}

// ---- colour schemes ---------------------------------------------------------------------------------------

void DEColourEditAccepted()
{
    // Saves the accepted colours and loads them again, so that memory holds what the files give
    // back. Colour-based mode has one set and stops there. Attribute mode also saves a set for the
    // screen size when the form can be resized: an 800 wide window that is not maximized goes to
    // the small set, while a maximized one or one 1024 wide goes to the large set.
    TDataEntryForm* form = Form();
    if (!DEAppearance.DEColorByAttributes) {
        SaveColorBasedInfo();
        GetColorBasedInfo();
        return;
    }
    SaveAttributeColors();
    GetAttributeColors();
    if (!AppSwitches.DEResizeable || !form) return;
    if (form->isMaximized() || form->width() != 800)
        SaveAttributeColorsLargeScreen();
    else
        SaveAttributeColorsSmallScreen();
}

void DEColorsBtnClick()
{
    // The details form lives until this function returns, so it exists for the whole time either
    // colour dialog is open.
    TSetColorDetailsForm details(Form());
    // Override cursors are stacked in Qt, so this call needs exactly one matching restore. An
    // early return between the two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result =
        DEAppearance.DEColorByAttributes ? ShowSetColorsFromAttributesForm() : ShowSetColorsFromColorsForm();
    if (result == pf::mrOk) DEColourEditAccepted();
    QApplication::restoreOverrideCursor();
    // Runs after a cancel too, so the fields always end up styled from the current settings.
    Styles();
    if (DEAppearance.UseSubWindows) DERedrawAllPanels();
}

void DEFontsbasedonAttributes1Click()
{
    // The mode is set before the call because DEColorsBtnClick chooses the dialog, and
    // DEColourEditAccepted the files, from this flag.
    DEAppearance.DEColorByAttributes = true;
    DEColorsBtnClick();
}

void DEFontsbasedonColors1Click()
{
    DEAppearance.DEColorByAttributes = false;
    DEColorsBtnClick();
}

// ---- fonts ------------------------------------------------------------------------------------------------

void DEUpdateDEfont()
{
    auto& a = DEAppearance;
    TFontDesc f = a.DEScreenFont;
    if (DEChooseFont(f)) {
        // The new font is stored before the form is told to apply it, since ApplyUpdatedDEfont is
        // given no font. The refresh at the end runs even when the dialog was cancelled.
        a.DEScreenFont = f;
        ShowCharSize(f);
        if (TDataEntryForm* form = Form()) form->ApplyUpdatedDEfont();
        WriteFontKeys("DataEntryScreenFont", f.Name, f.Size(), f.Height, f.Color, f.Bold, f.Italic, f.Underline,
                      f.StrikeOut);
    }
    DEAppearanceShortRefresh();
}

void DEUpdateDE132font()
{
    auto& a = DEAppearance;
    TFontDesc f = a.CondensedScreenFont;
    if (DEChooseFont(f)) {
        a.CondensedScreenFont = f;
        ConfigIni().WriteString("Fonts", "DataEntry132ScreenFont", FontToStr(f));
        ShowCharSize(f);
    }
    DEAppearanceShortRefresh();
}

void DEUpdateDEEditFont132()
{
    auto& a = DEAppearance;
    TFontDesc f = a.CondensedEditFieldFont;
    if (DEChooseFont(f)) {
        a.CondensedEditFieldFont = f;
        // EditFieldFont is the font in use now, while the condensed one is kept for condensed
        // mode. It is replaced only if that mode is on, and before the restyle, so the open fields
        // change at once.
        if (FinderSettings.CondensedMode) a.EditFieldFont = f;
        Styles();
        ConfigIni().WriteString("Fonts", "DataEntry132EditFont", FontToStr(f));
        ShowCharSize(f);
    }
    DEAppearanceShortRefresh();
}

void DEFont1Click()
{
    auto& a = DEAppearance;
    TFontDesc f = a.EditFieldFont;
    if (!DEChooseFont(f)) return;
    // The font goes through its text form and back, so the record in use equals what the written
    // text will give when it is loaded again.
    StrToFont(FontToStr(f), a.EditFieldFont);
    if (TDataEntryForm* form = Form())
        a.EditFieldCharWidth = TextWidthInFont(form, QStringLiteral("W"), DEQFont(a.EditFieldFont));
    ConfigIni().WriteString("Fonts", "EditField", FontToStr(a.EditFieldFont));
    Styles();
}

void DESelectedLabels1Click()
{
    // The main window's HiliteFont label is itself the store for this font and colour: the dialog
    // starts from it, the choice is set on it, and the keys are written from it. Without the
    // window or the label nothing happens.
    TGUIform* gui = MainWindow();
    if (!gui || !gui->HiliteFont) return;
    QFont f = gui->HiliteFont->font();
    QColor colour = gui->HiliteFont->palette().color(QPalette::WindowText);
    if (!DEChooseQFont(f, colour)) return;
    SetLabelFont(gui->HiliteFont, f, colour);
    WriteLabelFontKeys("HiliteLabelFont", *gui->HiliteFont);
}

void DEUnselectedLabels1Click()
{
    TGUIform* gui = MainWindow();
    if (!gui || !gui->NavFont) return;
    QFont f = gui->NavFont->font();
    QColor colour = gui->NavFont->palette().color(QPalette::WindowText);
    if (!DEChooseQFont(f, colour)) return;
    SetLabelFont(gui->NavFont, f, colour);
    // The scroll labels share the navigation font. Only NavFont's keys are written, as the others
    // are derived from it.
    SetLabelFont(gui->ForceScrollLeft, f, colour);
    SetLabelFont(gui->ForceScrollRight, f, colour);
    if (gui->HdrFont) {
        QFont header = f;
        // The header is two points larger than the chosen font, so 10 gives 12. The size comes
        // from QFontInfo because a font set in pixels has no point size of its own.
        header.setPointSize(QFontInfo(f).pointSize() + 2);
        SetLabelFont(gui->HdrFont, header, colour);
    }
    // Called after all the labels have their new fonts, so that the panel height is worked out
    // from the new sizes.
    gui->SetPanelTopHeight();
    WriteLabelFontKeys("NormalLabelFont", *gui->NavFont);
}

void DECursorBtnFontClick()
{
    auto& a = DEAppearance;
    TFontDesc f = a.CursorBtnFont;
    if (!DEChooseFont(f)) return;
    a.CursorBtnFont = f;
    // The button may not exist; the choice is still kept in DEAppearance and written to the file.
    if (TGradBtn* b = DEPaint.CursorBtn) b->setFont(DEQFont(f));
    ConfigIni().WriteString("Fonts", "CursorBtn", FontToStr(f));
}

// ---- colours ----------------------------------------------------------------------------------------------

void DEHiliteColor1Click()
{
    TColor c = DEAppearance.EditFieldHilite;
    if (!DEChooseColour(c)) return;
    DEAppearance.EditFieldHilite = c;
    Styles();
    ConfigIni().WriteInteger("Colors", "EditFieldHilite", static_cast<int>(c));
}

// The control is the field the popup was opened on and may be null. The colour is kept in both
// DEAppearance and FinderSettings, which must stay equal. The restyle runs after a cancel as well.
void DENormalColor1Click(QWidget* control)
{
    TColor c = DEAppearance.EditFieldNormal;
    if (DEChooseColour(c)) {
        DEAppearance.EditFieldNormal = c;
        FinderSettings.EditFieldNormal = c;
        if (control) {
            QPalette pal = control->palette();
            pal.setColor(QPalette::Base, TColorToQColor(c));
            control->setPalette(pal);
        }
        ConfigIni().WriteInteger("Colors", "EditFieldNormal", static_cast<int>(c));
    }
    Styles();
}

void DEBackgroundColor1Click()
{
    TColor c = DEAppearance.LookupPanelColor;
    if (!DEChooseColour(c)) return;
    DEAppearance.LookupPanelColor = c;
    if (TLookupPanelControls* controls = LookupControls())
        if (auto* panel = qobject_cast<TPanelNoErase*>(controls->LookupPanel)) panel->SetColor(c);
    ConfigIni().WriteInteger("Colors", "LookupPanel", static_cast<int>(c));
}

void DEBackgroundColor2Click()
{
    TColor c = DEAppearance.CursorBtnColor;
    if (!DEChooseColour(c)) return;
    DEAppearance.CursorBtnColor = c;
    if (TGradBtn* b = DEPaint.CursorBtn) {
        // Both ends of the gradient get the same colour, which gives the button a single flat
        // colour.
        b->SetBeginColor(c);
        b->SetEndColor(c);
    }
    ConfigIni().WriteInteger("Colors", "CursorBtnColor", static_cast<int>(c));
}

// ---- switches ---------------------------------------------------------------------------------------------

void DEN3dBorders1Click()
{
    // The setting is taken from the mark before InvertCheck changes it. With the mark on, the
    // setting becomes false, the mark goes off and 0 is written, so all three agree. Swapping
    // these two lines would make the setting the opposite of the mark.
    DEAppearance.Edit3dBorders = !Checked("N3dBorders1");
    const bool on = InvertCheck("N3dBorders1");
    ConfigIni().WriteInteger("Borders", "Edit3dBorders", on ? 1 : 0);
    Styles();
}

void DEUseMarquenColors1Click()
{
    const bool on = InvertCheck("UseMarquenColors1");
    MainWindowSettings.UseMarquenColorsInBrowse = on;
    ConfigIni().WriteString("Application", "UseMarquenColorsInBrowse", BoolText(on));
}

void DEShowFieldNumbers1Click()
{
    // A check mark means the numbers were shown: hide them now.
    Families.HideFieldNumbers = Checked("ShowFieldNumbers1");
    InvertCheck("ShowFieldNumbers1");
    DEHideFieldNumbersChanged();
}

void DEHideFieldNumbersChanged()
{
    // Stores the current HideFieldNumbers value and brings the screen in line with it, so the
    // caller must set the flag first. Hiding asks for a rebuild of the current screen; showing
    // removes the marks directly. Both end in a full refresh.
    toLog("HideFieldNumbersChanged");
    if (Families.HideFieldNumbers) {
        toLog("HideFieldNumbers:=T");
        ConfigIni().WriteString("Application", "HideFieldNumbers", "True");
        // The field finder marks the numbers hidden again on the refreshed screen.
        Screen.NeedToUpdateCurrScreen = true;
        if (TGUIform* gui = MainWindow()) gui->UpdateCurrScreen();
    } else {
        ConfigIni().WriteString("Application", "HideFieldNumbers", "False");
        toLog("HideFieldNumbers:=F");
        // Only the marks the field-number hiding set go; text the host itself hid (a password echo)
        // stays hidden.
        for (int r = 1; r <= CurrScreenRowsInUse(); ++r)
            for (int c = 1; c <= CurrScreenColsInUse(); ++c)
                if (Screen.FieldNumberHidden(r, c)) {
                    // Clears only the hidden bit and keeps the cell's other attributes. The cell's
                    // own record is cleared as well, so a later pass does not take it for a hidden
                    // number.
                    Screen.CurrScreenXAttribs(r, c) &= static_cast<unsigned char>(~XAttrHidden);
                    Screen.FieldNumberHidden(r, c) = 0;
                }
    }
    DEAppearanceFullRefresh();
}

void DEBackgroundImage1Click()
{
    InvertCheck("BackgroundImage1");
    // The branch follows the setting, not the check mark. If the two differ, the mark is corrected
    // the next time the menu opens.
    if (FinderSettings.UseBackGroundImage) {
        ConfigIni().WriteString("Images", "UseBackGroundImage", "False");
        DataEntryBackgroundImageOff();
    } else {
        ConfigIni().WriteString("Images", "UseBackGroundImage", "True");
        DataEntryBackgroundImageOn();
    }
    DEAppearanceFullRefresh();
}

void DETransparentBackground1Click()
{
    auto& a = DEAppearance;
    // A zero tile size means no picture is loaded. Cells are then kept opaque and the item stays
    // checked, but the stored choice is not overwritten, so it still holds once a picture loads.
    if (a.BackgroundTileHeight == 0 || a.BackgroundTileWidth == 0) {
        a.InvisibleBackGroundImage = true;
        pf::ShowMessage(QStringLiteral("There is a problem with the background image.\r"
                                       "Check the .css files in the runfiles folder."));
        SetChecked("TransparentBackground1", true);
        return;
    }
    // The switch starts from the stored value, because the one in memory may have been forced on
    // while no picture was loaded. A stored False becomes True in memory and in the file.
    a.InvisibleBackGroundImage = ConfigIni().ReadString("Images", "InvisibleBackGroundImage", "False") == "True";
    InvertCheck("TransparentBackground1");
    a.InvisibleBackGroundImage = !a.InvisibleBackGroundImage;
    ConfigIni().WriteString("Images", "InvisibleBackGroundImage", BoolText(a.InvisibleBackGroundImage));
    if (a.InvisibleBackGroundImage && DEPaint.CursorBtn) DEPaint.CursorBtn->hide();
    DEAppearanceFullRefresh();
}

void DEShow1Click()
{
    const bool on = InvertCheck("Show1");
    // The session setting feeds the menu's check mark, and FinderSettings gets the same value, so
    // the two must be changed together.
    SessionSettings.ShowCursorSetting = on;
    FinderSettings.ShowTheCaret = on;
    if (LogState.LoggingEnabled) toLog("ShowTheCaretDefault:=" + BoolText(on));
    TDataEntryForm* form = Form();
    if (!on && form) form->HideCaret();
    ConfigIni().WriteString("Application", "ShowCursor", BoolText(on));
    // The caret position is taken from the screen's cursor before the timer is enabled, so the
    // caret does not resume at an old cell. The timer is enabled whether the caret was switched on
    // or off.
    DEPaint.CaretRow = Screen.CursorRow;
    DEPaint.CaretCol = Screen.CursorCol;
    DECaretTimer().SetEnabled(true);
}

// ---- the menu opening and the status bar ------------------------------------------------------------------

void DEAppearancePopupMenuPopup()
{
    TDataEntryForm* form = Form();
    if (!form) return;
    QMenu* menu = form->AppearanceMenu();
    // With this switch on, the menu is cut down to four items: everything is hidden first, then
    // those four are shown. Copy needs a selection and Paste needs text on the clipboard. The
    // early return keeps the lines below from showing other items again.
    if (Families.HalbekSwitch) {
        for (QAction* a : menu->actions())
            a->setVisible(false);
        for (const char* name : {"Copy2", "Paste2", "PrintScreen2", "PrintWindow1"})
            SetVisible(name, true);
        if (QAction* copy = Item("Copy2")) copy->setEnabled(DESelectionPresent());
        if (QAction* paste = Item("Paste2")) paste->setEnabled(!pf::Application().ClipboardText().isEmpty());
        return;
    }
    SetVisible("ShowFieldNumbers1", Families.WyndSwitch);
    // The mark is the opposite of the setting: checked means the field numbers are shown.
    SetChecked("ShowFieldNumbers1", !Families.HideFieldNumbers);
    SetVisible("UseMarquenColors1", true);
    SetChecked("UseMarquenColors1", MainWindowSettings.UseMarquenColorsInBrowse);
    SetChecked("BackgroundImage1", FinderSettings.UseBackGroundImage);
    SetChecked("TransparentBackground1", DEAppearance.InvisibleBackGroundImage);
    SetChecked("Show1", SessionSettings.ShowCursorSetting);
    SetVisible("Template4", Families.KelmarSwitch);
    SetVisible("Cursor1", true);
    SetChecked("N123ColumnMode1", FinderSettings.CondensedMode);
    SetVisible("CondensedModeFont1", FinderSettings.CondensedMode);
    SetVisible("CondensedModeEditFieldFont1", false);
    if (Families.KelmarSwitch) SetVisible("FontsforLookupWindows1", true);
    SetVisible("ScreenSize1", AppSwitches.DEResizeable && !DataArrival.RawTermMode);
    if (Families.WyndSwitch) SetVisible("Templates1", false);
}

void DEStatusBarClick(bool altDown)
{
    TDataEntryForm* form = Form();
    if (!form || !form->DEStatusBar) return;
    // The bar shows its hint only while Alt was held for the click.
    if (!altDown) {
        form->DEStatusBar->setToolTip(QString());
        return;
    }
    // A reference to the shared state, so the step at the end is remembered for the next click.
    // Starting from 0, successive Alt-clicks show rows 22, 23 and 24, then the last user message
    // as 25, then 22 again.
    int& row = DEAppearanceCommands.StatusHintRow;
    if (row == 0) row = 22;
    std::string hint;
    if (row == 25) {
        hint = "UserMsg-Text=" + HostMessages.mqLastUserMessage;
    } else {
        hint = "Row " + N(row);
        for (int c = 1; c <= 80; ++c) {
            const unsigned char ch = Screen.CurrScreenChars(row, c);
            // Empty cells become spaces so that each character keeps its column. The text is
            // gathered as raw screen bytes and converted from code page 437 once, at the end.
            hint += ch == 0 ? ' ' : static_cast<char>(ch);
        }
    }
    form->DEStatusBar->setToolTip(pf::FromCp437(hint));
    row = row >= 25 ? 22 : row + 1;
}

// ---- the menus --------------------------------------------------------------------------------------------

namespace {

// An item whose handler inverts its own check mark: Qt has inverted it already when the handler runs,
// so the mark is put back first and the handler sees it as it was.
QAction* AddItem(QMenu* to, const char* name, const char* caption, void (*handler)(), bool checkable = false)
{
    QAction* item = to->addAction(QString::fromLatin1(caption));
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(checkable);
    QObject::connect(item, &QAction::triggered, to, [item, handler, checkable](bool checked) {
        if (checkable) {
            // Signals are blocked while the mark is put back, so nothing connected to the item
            // sees this passing change. The handler runs with signals working again only because
            // the blocker's scope ends before the call.
            const QSignalBlocker quiet(item);
            item->setChecked(!checked);
        }
        handler();
    });
    return item;
}

QMenu* AddSubMenu(QMenu* to, const char* name, const char* caption)
{
    QMenu* sub = to->addMenu(QString::fromLatin1(caption));
    // The name goes on the submenu's action rather than the menu, because Item looks for actions.
    // This is what lets a whole submenu be shown or hidden by name.
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

}  // namespace

void DEAddAppearanceHeadItems(QMenu& menu)
{
    AddItem(&menu, "FontsandColorsformainform1", "Fonts and Colors for main form", DEColorsBtnClick);
    // Its template items belong to the HTML views.
    AddSubMenu(&menu, "Templates1", "Templates")->menuAction()->setVisible(false);
    AddItem(&menu, "ShowFieldNumbers1", "Show Field Numbers", DEShowFieldNumbers1Click, true);
    QMenu* lookup = AddSubMenu(&menu, "FontsforLookupWindows1", "Browse Windows");
    AddItem(lookup, "SelectedLabels1", "Selected Labels", DESelectedLabels1Click);
    AddItem(lookup, "UnselectedLabels1", "Unselected Labels", DEUnselectedLabels1Click);
    AddItem(lookup, "BackgroundColor1", "Background Color", DEBackgroundColor1Click);
    // Created hidden, then made visible by the menu's opening handler.
    AddItem(lookup, "UseMarquenColors1", "Use Marquen Colors", DEUseMarquenColors1Click, true)->setVisible(false);
    AddItem(&menu, "BackgroundImage1", "Full Screen Background", DEBackgroundImage1Click, true);
    AddItem(&menu, "TransparentBackground1", "Transparent Background", DETransparentBackground1Click, true);
    // Checked while the background view shows; the view is shown or hidden, its page not reloaded.
    AddItem(&menu, "BackgroundMenu1", "Background Menu", DEBackgroundMenu1Click, true);
}

void DEAddCursorItems(QMenu& cursor)
{
    AddItem(&cursor, "Show1", "Show", DEShow1Click, true);
    AddItem(&cursor, "BackgroundColor2", "Background Color", DEBackgroundColor2Click);
    AddItem(&cursor, "CursorBtnFont", "Font", DECursorBtnFontClick);
}

void DEAddAppearanceTailItems(TDataEntryForm& form, QMenu& menu)
{
    AddItem(&menu, "Copy2", "Copy", [] { DEcopySelectedDEformToClipboard(false); });
    AddItem(&menu, "Paste2", "Paste", DEpasteClipboardToTerminal);
    // Qt sends aboutToShow before the menu appears, so marks and visibility are already right when
    // the user sees it.
    QObject::connect(&menu, &QMenu::aboutToShow, &form, [] { DEAppearancePopupMenuPopup(); });
}

namespace {

// The status bar reports its clicks with the modifiers held.
class TStatusBarClicks : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Only the release of the left button counts, so one click moves the hint by one row.
            // The event is passed on afterwards and the status bar still handles it normally.
            if (mouse->button() == Qt::LeftButton) DEStatusBarClick(mouse->modifiers() & Qt::AltModifier);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// Connects the form's own controls and the field popup to the commands. Each part is skipped if
// its control is missing. It adds items and connections on every call, so it should run once for a
// form.
void DEWireAppearanceCommands(TDataEntryForm& form)
{
    if (QMenu* popup = form.DEFieldPopup) {
        QMenu* colours = AddSubMenu(popup, "Colors", "Colors");
        AddItem(colours, "HiliteColor1", "Hilite Color...", DEHiliteColor1Click);
        QAction* normal = colours->addAction(QStringLiteral("Normal Color..."));
        normal->setObjectName("NormalColor1");
        QObject::connect(normal, &QAction::triggered, popup, [popup] {
            // The property is read when the item is clicked, not when it is wired, because the
            // popup serves many fields. An unset property gives null, which the handler accepts.
            DENormalColor1Click(qobject_cast<QWidget*>(popup->property("PopupComponent").value<QObject*>()));
        });
        AddItem(colours, "Font1", "Font", DEFont1Click);
        QAction* borders = AddItem(popup, "N3dBorders1", "3d Borders", DEN3dBorders1Click, true);
        // The form's settings were loaded before its menus were wired: the mark shows what they read.
        borders->setChecked(DEAppearance.Edit3dBorders);
        popup->setDefaultAction(borders);
    }
    if (form.FontsandColors1) QObject::connect(form.FontsandColors1, &QAction::triggered, &form, [] { DEColorsBtnClick(); });
    if (form.FontsbasedonAttributes1)
        QObject::connect(form.FontsbasedonAttributes1, &QAction::triggered, &form,
                         [] { DEFontsbasedonAttributes1Click(); });
    if (form.FontsbasedonColors1)
        QObject::connect(form.FontsbasedonColors1, &QAction::triggered, &form, [] { DEFontsbasedonColors1Click(); });
    if (form.DEfontBtn) QObject::connect(form.DEfontBtn, &QToolButton::clicked, &form, [] { DEUpdateDEfont(); });
    // The status bar owns the filter, so the filter is destroyed along with it.
    if (form.DEStatusBar) form.DEStatusBar->installEventFilter(new TStatusBarClicks(form.DEStatusBar));
    if (QLineEdit* row1 = form.EditRow(1)) {
        row1->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(row1, &QWidget::customContextMenuRequested, row1,
                         [&form, row1](const QPoint& at) { form.AppearanceMenu()->popup(row1->mapToGlobal(at)); });
    }
}

void DESet3dBordersChecked(bool checked)
{
    // Changes the mark only; the Edit3dBorders setting and the file are left to the caller.
    SetChecked("N3dBorders1", checked);
}

// The main window's menu and toolbar commands. Fonts live on the window's hidden labels, one per role;
// what a command chose is written to the main configuration file at once, so the next session starts
// with it.
#include "shell/main_window_commands.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_appearance_commands.h"
#include "navigation/browse_form.h"
#include "platform/app/application.h"
#include "platform/app/choose_dialogs.h"
#include "platform/app/shell_open.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "services/about_form.h"
#include "services/config_files.h"
#include "services/controls/form_pictures.h"
#include "services/controls/gradient_panel.h"
#include "services/file_helpers.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/manuals_dialog.h"
#include "services/message_boxes.h"
#include "services/records/current_screen.h"
#include "services/records/logon_settings.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_terminal.h"
#include "session/terminal_window.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "settings/aux_windows.h"
#include "shell/main_window_layout.h"
#include "shell/startup.h"

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QScrollArea>
#include <QToolBar>

#include <cmath>

// The bevel colours in memory. SettoDefaults1Click sets them together with the BevelTopColor and
// BevelBottomColor keys.
TMainWindowColours MainWindowColours;

void ResetMainWindowColoursForTests()
{
    MainWindowColours = TMainWindowColours();
}

namespace {

const char* const FontDialogFailed = "Font selection dialog failed to load";
const char* const ColorDialogFailed = "Color selection dialog failed to load";

// The callers pass a negative height, meaning the characters' own height in pixels, as DescOf
// does. Fields without a parameter keep the record's defaults, so a fixed pitch has to be set
// afterwards.
TFontDesc Design(const char* name, int height, bool bold, bool italic, TColor colour)
{
    TFontDesc f;
    f.Name = name;
    f.Height = height;
    f.Bold = bold;
    f.Italic = italic;
    f.Color = static_cast<int>(colour);
    return f;
}

// Packs red into the lowest byte, then green, then blue, which is the order of a TColor: yellow
// (255, 255, 0) becomes 0x00FFFF, or 65535. Alpha is dropped.
int ColourValue(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// A font record from a font and its text colour: the height in pixels (negative, the characters' own),
// the styles, and fixed pitch when the font is.
TFontDesc DescOf(const QFont& font, const QColor& colour)
{
    TFontDesc f;
    f.Name = font.family().toStdString();
    // pixelSize() is -1 for a font whose size was set in points; QFontInfo then gives the pixel
    // size of the font that was really matched.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    f.Height = -pixels;
    // 2 marks a fixed pitch, and QFontOf tests for the same value on the way back.
    f.Pitch = font.fixedPitch() ? 2 : 0;
    f.Bold = font.bold();
    f.Italic = font.italic();
    f.Underline = font.underline();
    f.StrikeOut = font.strikeOut();
    f.Color = ColourValue(colour);
    return f;
}

// The reverse of DescOf, except for the colour: a QFont cannot carry one, so SetLabelFont puts it
// into the label's palette.
QFont QFontOf(const TFontDesc& f)
{
    QFont font(QString::fromStdString(f.Name));
    // The sign is dropped, so a height of -20 gives 20 pixels. Qt refuses a pixel size of 0, hence
    // the minimum of 1.
    font.setPixelSize(std::max(1, std::abs(f.Height)));
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.StrikeOut);
    if (f.Pitch == 2) font.setFixedPitch(true);
    return font;
}

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

// The header's font: the navigation font two points larger.
void HeaderFollowsNavFont(TGUIform& form)
{
    // Derived from NavFont as it stands, so callers must give NavFont its new font first. Style
    // and colour carry over to the header along with the enlarged size.
    TFontDesc header = LabelFontDesc(*form.NavFont);
    header.SetSize(header.Size() + 2);
    SetLabelFont(*form.HdrFont, header);
}

// Refreshes the two layout measurements that depend on the navigation font. It must run again
// whenever NavFont changes, or MainWindowLayout keeps the widths of the old font.
void MeasureNavFont(TGUIform& form)
{
    const QFont font = form.NavFont->font();
    // The mean width of a capital letter: if the alphabet measures 338 pixels, the result is 338 /
    // 26 = 13.
    MainWindowLayout.NavCharWidth = TextWidthInFont(&form, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), font) / 26;
    // The sample is 80 characters long: the alphabet twice (52) and 28 digits. Its width is set
    // against that of the left scroll box, which counts as 0 when there is no box.
    const int line = TextWidthInFont(
        &form,
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789012345678901234567"), font);
    MainWindowLayout.NavCharWidthRatio =
        NavCharWidthRatioFor(line, form.ScrollBoxLeft ? form.ScrollBoxLeft->width() : 0);
}

// The menu screen is asked for again, so that it is shown in the new fonts.
void AskForTheMenuAgain()
{
    DataArrival.MenuTriggerReceived = true;
    // The current mode has to be saved before 1 replaces it; in the other order PrevTermMode would
    // always receive 1.
    DataArrival.PrevTermMode = CurrScreenRefresh.TermMode;
    CurrScreenRefresh.TermMode = 1;
}

// The terminal's display columns and rows, its panel and the window's layout after a font change.
void TerminalFollowsItsFont(TGUIform& form)
{
    form.SetTerminalFont();
    form.GUIFormResize();
}

// The left and top gradients end at the centre while the right one starts there, so the right
// panel takes the colour at its opposite end. SetPanelEdges is the mirror image.
void SetPanelCentre(TGUIform& form, const QColor& c)
{
    form.ISGGradientLeft->SetEndColor(c);
    form.ISGGradientTop->SetEndColor(c);
    form.ISGGradientRight->SetStartColor(c);
}

void SetPanelEdges(TGUIform& form, const QColor& c)
{
    form.ISGGradientLeft->SetStartColor(c);
    form.ISGGradientTop->SetStartColor(c);
    form.ISGGradientRight->SetEndColor(c);
}

// The left gradient speaks for all three when the present colour is read: its end is the centre
// colour and its start the edge colour. This holds as long as colours are changed through
// SetPanelCentre and SetPanelEdges, which keep the panels in step.
void PanelColourCommand(TGUIform& form, bool centre)
{
    QColor colour = centre ? form.ISGGradientLeft->EndColor() : form.ISGGradientLeft->StartColor();
    switch (pf::ChooseColor(colour)) {
    case pf::TChooseResult::Ok:
        centre ? SetPanelCentre(form, colour) : SetPanelEdges(form, colour);
        ConfigIni().WriteInteger("Colors", centre ? "PanelCenter" : "PanelEdges", ColourValue(colour));
        break;
    case pf::TChooseResult::Cancel: break;
    case pf::TChooseResult::Failed: ShowMessageText(ColorDialogFailed); break;
    }
}

// True means the 132-column font, false the 80-column one. The label is where the font is kept, so
// it is both the dialog's starting point and the place the choice goes.
void ReportFontCommand(bool condensed)
{
    QLabel* label = ReportWindowColumnLabel(condensed);
    // With no label to read a font from, the command only creates the report window and ends
    // without opening the font dialog.
    if (!label) {
        CreateReportWindow();
        return;
    }
    QFont font = label->font();
    QColor colour = label->palette().color(QPalette::WindowText);
    // A dialog that fails changes nothing and says nothing.
    if (pf::ChooseFont(font, colour) != pf::TChooseResult::Ok) return;
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // Comes after the label is updated, because the call passes only the column choice and not the
    // new font.
    ReportWindowColumnsClick(condensed);
}

// Both entries are set from one flag, so they never show the same state when both exist. Either
// may be null.
void SetMenuViewChecks(TGUIform& form, bool dual)
{
    if (form.DualPanelView) form.DualPanelView->setChecked(dual);
    if (form.SinglePanelView) form.SinglePanelView->setChecked(!dual);
}

void MenuViewCommand(TGUIform& form, bool dual)
{
    ConfigIni().WriteString("MenuScreenType", "Panels", dual ? "Dual" : "Single");
    // Changed before the resize, so that a layout pass reading the setting finds the new choice.
    MainWindowSettings.DualPanels = dual;
    SetMenuViewChecks(form, dual);
    form.GUIFormResize();
}

// The two widgets are switched together; Configure1Click counts the bar as shown only when neither
// is hidden.
void ShowSpeedBar(TGUIform& form, bool visible)
{
    form.NavSpeedBar->setVisible(visible);
    form.DockGuiFormTop->setVisible(visible);
}

// The path is appended to the program folder as it stands, so it has to bring its own leading
// separator.
void HelpDocument(const char* relative)
{
    ShowHTMLFormDocument(pf::AppDir() + relative);
}

}  // namespace

TFontDesc DefaultNavFontDesc()
{
    return Design("Arial", -20, false, false, clWhite);
}

// Has the same face and height as the navigation default; only italics and the colour set a
// selected label apart.
TFontDesc DefaultHiliteFontDesc()
{
    return Design("Arial", -20, false, true, 0x00FFFF);  // yellow
}

TFontDesc DefTermFontDesc()
{
    TFontDesc f = Design("Courier New", -15, true, false, clNavy);
    // The fixed-pitch mark, which Design does not set.
    f.Pitch = 2;
    return f;
}

TFontDesc LabelFontDesc(const QLabel& label)
{
    return DescOf(label.font(), label.palette().color(QPalette::WindowText));
}

void SetLabelFont(QLabel& label, const TFontDesc& font)
{
    label.setFont(QFontOf(font));
    QPalette palette = label.palette();
    // A negative Color leaves the label's present text colour as it is.
    if (font.Color >= 0) palette.setColor(QPalette::WindowText, ConfigColour(font.Color));
    label.setPalette(palette);
}

// Each key is the prefix plus a part name: "NormalLabelFont" gives NormalLabelFontName,
// NormalLabelFontSize and so on. Pitch and Charset are not written, so these keys alone cannot
// restore them.
void WriteFontKeys(const std::string& prefix, const TFontDesc& font)
{
    pf::TIniFile& ini = ConfigIni();
    auto yes = [](bool on) { return std::string(on ? "True" : "False"); };
    ini.WriteString("Fonts", prefix + "Name", font.Name);
    ini.WriteInteger("Fonts", prefix + "Size", font.Size());
    ini.WriteInteger("Fonts", prefix + "Height", font.Height);
    ini.WriteInteger("Fonts", prefix + "Color", font.Color);
    ini.WriteString("Fonts", prefix + "Bold", yes(font.Bold));
    ini.WriteString("Fonts", prefix + "Italic", yes(font.Italic));
    ini.WriteString("Fonts", prefix + "Underline", yes(font.Underline));
    ini.WriteString("Fonts", prefix + "Strikeout", yes(font.StrikeOut));
}

void ExitMenuClick(TGUIform& form)
{
    // close() sends the window a close event, which can still be refused, so the window may stay
    // open after this command.
    form.close();
}

void Selections_Normal1Click(TGUIform& form)
{
    QFont font = form.NavFont->font();
    QColor colour = form.NavFont->palette().color(QPalette::WindowText);
    switch (pf::ChooseFont(font, colour)) {
    case pf::TChooseResult::Ok: {
        // One record is made from the dialog's result and used for the labels and the file alike,
        // so they cannot differ.
        const TFontDesc chosen = DescOf(font, colour);
        SetLabelFont(*form.NavFont, chosen);
        SetLabelFont(*form.ForceScrollLeft, chosen);
        SetLabelFont(*form.ForceScrollRight, chosen);
        // Needs NavFont already changed, and comes before SetPanelTopHeight so that the header has
        // its new font by then.
        HeaderFollowsNavFont(form);
        form.SetPanelTopHeight();
        WriteFontKeys("NormalLabelFont", chosen);
        break;
    }
    case pf::TChooseResult::Cancel: break;
    case pf::TChooseResult::Failed: ShowMessageText(FontDialogFailed); break;
    }
    // Reached after Cancel and after a failed dialog too. NavFont then still has its old font, and
    // the screen is marked as pending all the same.
    Pending.NavigationScreenReady_pending = true;
    MeasureNavFont(form);
}

void Selections_Hilight1Click(TGUIform& form)
{
    QFont font = form.HiliteFont->font();
    QColor colour = form.HiliteFont->palette().color(QPalette::WindowText);
    switch (pf::ChooseFont(font, colour)) {
    case pf::TChooseResult::Ok: {
        const TFontDesc chosen = DescOf(font, colour);
        SetLabelFont(*form.HiliteFont, chosen);
        WriteFontKeys("HiliteLabelFont", chosen);
        break;
    }
    case pf::TChooseResult::Cancel: break;
    case pf::TChooseResult::Failed: ShowMessageText(FontDialogFailed); break;
    }
    // Outside the switch, so the menu is asked for again even when no font was chosen.
    AskForTheMenuAgain();
}

// The terminal has no hidden label: its font is kept as a QFont in Terminal1 and as a record in
// TerminalFontDesc, and both must change together.
void TerminalFont1Click(TGUIform& form)
{
    QFont font = Terminal1.Font;
    QColor colour = ConfigColour(TerminalFontDesc.Color);
    switch (pf::ChooseFont(font, colour)) {
    case pf::TChooseResult::Ok: {
        TFontDesc chosen = DescOf(font, colour);
        // DescOf does not fill in Charset, so the old value is carried over before the old record
        // is overwritten.
        chosen.Charset = TerminalFontDesc.Charset;
        TerminalFontDesc = chosen;
        Terminal1.Font = font;
        ConfigIni().WriteString("Fonts", "TerminalFont", FontToStr(TerminalFontDesc));
        break;
    }
    case pf::TChooseResult::Cancel: break;
    case pf::TChooseResult::Failed: ShowMessageText(FontDialogFailed); break;
    }
    // Runs whatever the dialog returned; after Cancel it lays the terminal out again with the font
    // it already had.
    TerminalFollowsItsFont(form);
}

void DataEntryFormFont1Click(TGUIform&)
{
    DEUpdateDEfont();
}

void DataEntryCondensedFont1Click(TGUIform&)
{
    DEUpdateDE132font();
}

void ReportWindow80ColumnFont1Click(TGUIform&)
{
    ReportFontCommand(false);
}

void ReportWindow132ColumnFont1Click(TGUIform&)
{
    ReportFontCommand(true);
}

void Center1Click(TGUIform& form)
{
    PanelColourCommand(form, true);
}

void Edges1Click(TGUIform& form)
{
    PanelColourCommand(form, false);
}

void DualPanelViewClick(TGUIform& form)
{
    MenuViewCommand(form, true);
}

void SinglePanelViewClick(TGUIform& form)
{
    MenuViewCommand(form, false);
}

// Puts fonts, colours and borders back to the built-in values without asking first. Each step
// changes the value in memory and writes its keys, and most also update the controls on screen, so
// a new setting added here needs the same treatment.
void SettoDefaults1Click(TGUIform& form)
{
    pf::TIniFile& ini = ConfigIni();
    // 1. Normal labels; the scroll labels end in the default navigation font.
    const TFontDesc nav = DefaultNavFontDesc();
    SetLabelFont(*form.NavFont, nav);
    SetLabelFont(*form.ForceScrollLeft, nav);
    SetLabelFont(*form.ForceScrollRight, nav);
    HeaderFollowsNavFont(form);
    WriteFontKeys("NormalLabelFont", nav);
    // 2. Selected labels; the scroll labels follow them, as they always have.
    const TFontDesc hilite = DefaultHiliteFontDesc();
    SetLabelFont(*form.HiliteFont, hilite);
    SetLabelFont(*form.ForceScrollLeft, hilite);
    SetLabelFont(*form.ForceScrollRight, hilite);
    WriteFontKeys("HiliteLabelFont", hilite);
    // 3. Terminal. The session start reads the terminal font from its text, so the text is written too:
    // without it the old font would come back at the next start.
    const TFontDesc term = DefTermFontDesc();
    TerminalFontDesc = term;
    // Built from the record just stored, so the font in use and TerminalFontDesc agree before the
    // window is laid out again.
    Terminal1.Font = DEQFont(term);
    TerminalFollowsItsFont(form);
    // These are the separate keys TerminalFontName, TerminalFontSize and so on; the next line
    // writes the single key TerminalFont.
    WriteFontKeys("TerminalFont", term);
    ini.WriteString("Fonts", "TerminalFont", FontToStr(term));
    // 4. The data-entry screen font.
    TDEAppearance& a = DEAppearance;
    a.DEScreenFont = a.DefDEScreenFont;
    // The call passes no font, so DEScreenFont has to be set before it. Without an open form only
    // the record and the file change.
    if (Forms.DataEntryForm) Forms.DataEntryForm->ApplyUpdatedDEfont();
    WriteFontKeys("DataEntryScreenFont", a.DEScreenFont);
    // 5. Panel colours: navy centre, grey edges.
    SetPanelCentre(form, TColorToQColor(clNavy));
    ini.WriteInteger("Colors", "PanelCenter", static_cast<int>(clNavy));
    SetPanelEdges(form, TColorToQColor(clGray));
    ini.WriteInteger("Colors", "PanelEdges", static_cast<int>(clGray));
    // 6. The colour globals.
    MainWindowColours.BevelTopColor = clBtnHighlight;
    MainWindowColours.BevelBottomColor = clBtnShadow;
    // The edit field colours are held twice, in DEAppearance and in LogOn, and both copies have to
    // be changed.
    a.EditFieldHilite = clWhite;
    a.EditFieldNormal = clSilver;
    LogOn.EditFieldHilite = clWhite;
    LogOn.EditFieldNormal = clSilver;
    ini.WriteInteger("Colors", "BevelTopColor", static_cast<int>(clBtnHighlight));
    ini.WriteInteger("Colors", "BevelBottomColor", static_cast<int>(clBtnShadow));
    ini.WriteInteger("Colors", "EditFieldHilite", static_cast<int>(clWhite));
    ini.WriteInteger("Colors", "EditFieldNormal", static_cast<int>(clSilver));
    // 7. The edit field font, and 3-D borders on.
    const std::string editText = FontToStr(a.EditFont);
    ini.WriteString("Fonts", "EditField", editText);
    StrToFont(editText, a.EditFieldFont);
    StrToFont(editText, a.SavedEditFieldFont);
    // Measured from EditFieldFont, so it has to follow the StrToFont call that fills it.
    a.EditFieldCharWidth = TextWidthInFont(&form, QStringLiteral("W"), DEQFont(a.EditFieldFont));
    a.Edit3dBorders = true;
    ini.WriteString("Borders", "Edit3dBorders", "1");
    DESet3dBordersChecked(true);
    if (Forms.DataEntryForm) Forms.DataEntryForm->SetEditxBordersAndColors();
    // 8. The menu screen again, in the new fonts.
    if (!DataArrival.RawTermMode) {
        // Skipped in raw terminal mode, so CurrScreenRefresh.TermMode is not switched to 1 there.
        form.SetPanelTopHeight();
        AskForTheMenuAgain();
    }
}

void SpeedButtons1Click(TGUIform& form)
{
    // Passing "is hidden" as the new visibility toggles the bar. isHidden() reports the widget's
    // own state, so a bar that is out of sight only because its window is hidden does not count as
    // hidden.
    ShowSpeedBar(form, form.NavSpeedBar->isHidden());
    if (TDataEntryForm* de = Forms.DataEntryForm; de && de->Toolbar) {
        // This toolbar toggles from its own state, not from the main window's bar. If one is shown
        // and the other hidden, the command swaps them.
        const bool show = de->Toolbar->isHidden();
        de->Toolbar->setVisible(show);
        if (de->DockBar && de->DockBar != de->Toolbar) de->DockBar->setVisible(show);
    }
}

void TerminalColor1Click(TGUIform&)
{
    QColor colour = ConfigColour(Terminal1.BackgroundColor);
    switch (pf::ChooseColor(colour)) {
    case pf::TChooseResult::Ok:
        Terminal1.BackgroundColor = ColourValue(colour);
        ConfigIni().WriteInteger("Colors", "TerminalColor", Terminal1.BackgroundColor);
        // Called after BackgroundColor is stored, since it is not given the colour.
        ShowTerminal1Colour();
        break;
    case pf::TChooseResult::Cancel: break;
    case pf::TChooseResult::Failed: ShowMessageText(ColorDialogFailed); break;
    }
}

void Video1Click(TGUIform&)
{
    const int result = PlayProductVideo();
    // The return code goes to the log only; the user is told nothing here.
    Log("Video_returnCode=" + std::to_string(result));
}

void UsersGuide1Click(TGUIform&)
{
    HelpDocument("\\docs\\UsersGuide\\Index.html");
}

void Tutorial1Click(TGUIform&)
{
    HelpDocument("\\docs\\Tutorial\\tutorial.html");
}

void Manuals1Click(TGUIform&)
{
    ShowManualsDialog();
}

void Configure1Click(TGUIform& form)
{
    pf::Application().SetWaitCursor(true);
    pf::Application().SetWaitCursor(false);
    ShowSetKeysFormModal();
    // Has to come after the dialog, which may have changed the settings, and before the speed bar
    // test below, which uses TrigSettings.
    form.LoadScreenTriggerSettings();
    // With dual panels the left box gets half the window: 1001 pixels give 500, as the division
    // drops the remainder. Otherwise it gets the full width.
    form.ScrollBoxLeft->resize(MainWindowSettings.DualPanels ? form.width() / 2 : form.width(),
                               form.ScrollBoxLeft->height());
    const bool barShown = !form.NavSpeedBar->isHidden() && !form.DockGuiFormTop->isHidden();
    // Compares the setting with what is on screen, so the bar is switched and the window laid out
    // only when they differ.
    if (TrigSettings.MenuSpeedButtons != barShown) {
        ShowSpeedBar(form, TrigSettings.MenuSpeedButtons);
        form.GUIFormResize();
    }
    Pending.NavigationScreenReady_pending = true;
}

void About1Click(TGUIform&)
{
    TFrmVerMain* about = FindOrCreateForm<TFrmVerMain>();
    about->show();
}

void ShowBrowser1Click(TGUIform&)
{
    // Set even when no browse form exists yet; in that case nothing is shown.
    DataArrival.BrowseFormInUse = true;
    if (Forms.BrowseForm) Forms.BrowseForm->show();
}

void ClockBtnClick(TGUIform& form)
{
    // The main window's clock decides for all. The others are set to its new state rather than
    // toggled one by one, so a clock that was out of step falls into line.
    const bool show = form.ClockEdit->isHidden();
    SetAuxiliaryClocksVisible(show);
    if (Forms.DataEntryForm && Forms.DataEntryForm->ClockEdit) Forms.DataEntryForm->ClockEdit->setVisible(show);
    form.ClockEdit->setVisible(show);
}

void PanelRightBottomClick(TGUIform&)
{
    if (TrigSettings.NumberTitleRows == 100) pf::Application().SetWaitCursor(true);
}

void HideMainMenuItems(TGUIform& form)
{
    // Returns without showing anything again, so turning the setting on later does not bring
    // hidden menus back through this function.
    if (SessionSettings.ShowWindowsMenu) return;
    // A menu's entry in the menu bar belongs to its menuAction(); hiding the QMenu itself would
    // affect only the pop-up. Entries that were not created are null and are skipped.
    for (QMenu* menu : {form.FileMenuItem, form.AppearanceMenuItem, form.ReportsMenuItem, form.Video1,
                        form.HelpMenuItem})
        if (menu) menu->menuAction()->setVisible(false);
}

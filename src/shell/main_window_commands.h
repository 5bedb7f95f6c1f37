#pragma once
// The commands behind the main window's menu bar and toolbar that the shell owns: the appearance
// commands (fonts, panel colours, menu screen type, defaults, speed buttons, terminal colour), the help
// documents, the about window, the configuration table, the clock, and the hiding of the menu bar
// (shell/main_window_commands.cpp). The font and colour dialogs go through pf::ChooseFont and
// pf::ChooseColor, which tests answer.
#include "services/controls/colours.h"
#include "services/font_text.h"

#include <string>

class QLabel;
class TGUIform;

// The colour globals "Set to Defaults" writes besides the data-entry form's own.
struct TMainWindowColours
{
    TColor BevelTopColor = clBtnHighlight;
    TColor BevelBottomColor = clBtnShadow;
};
extern TMainWindowColours MainWindowColours;
void ResetMainWindowColoursForTests();

// The design fonts of the default labels: DefaultNavFont, DefaultHiliteFont and DefTermFont.
TFontDesc DefaultNavFontDesc();
TFontDesc DefaultHiliteFontDesc();
TFontDesc DefTermFontDesc();

// A label's font as a font record (its text colour included) and back.
TFontDesc LabelFontDesc(const QLabel& label);
void SetLabelFont(QLabel& label, const TFontDesc& font);
// The font written as keys under the prefix in [Fonts] of the main configuration file: Name, Size,
// Height, Color, Bold, Italic, Underline, Strikeout.
void WriteFontKeys(const std::string& prefix, const TFontDesc& font);

// File > "E&xit": the main window closes (its close rules are the connection's).
void ExitMenuClick(TGUIform& form);
// Appearance > Fonts.
void Selections_Normal1Click(TGUIform& form);
void Selections_Hilight1Click(TGUIform& form);
void TerminalFont1Click(TGUIform& form);
void DataEntryFormFont1Click(TGUIform& form);
void DataEntryCondensedFont1Click(TGUIform& form);
void ReportWindow80ColumnFont1Click(TGUIform& form);
void ReportWindow132ColumnFont1Click(TGUIform& form);
// Appearance > Panel Colors > "&Center", "&Edges".
void Center1Click(TGUIform& form);
void Edges1Click(TGUIform& form);
// Appearance > Menu Screen Type > "Dual Panel View" and "Single Panel View".
void DualPanelViewClick(TGUIform& form);
void SinglePanelViewClick(TGUIform& form);
// Appearance > "Set to &Defaults", "SpeedButtons", "Terminal Color".
void SettoDefaults1Click(TGUIform& form);
void SpeedButtons1Click(TGUIform& form);
void TerminalColor1Click(TGUIform& form);
// "&Video": the product video, its result logged.
void Video1Click(TGUIform& form);
// Help > "&User's Guide", "&Tutorial", "&Manuals", "&Configure Screens", "&About"; "ShowBrowser".
void UsersGuide1Click(TGUIform& form);
void Tutorial1Click(TGUIform& form);
void Manuals1Click(TGUIform& form);
void Configure1Click(TGUIform& form);
void About1Click(TGUIform& form);
void ShowBrowser1Click(TGUIform& form);
// The toolbar's clock button: the clock edits of the windows are shown or hidden together.
void ClockBtnClick(TGUIform& form);
// A click on the panel below the client area: the hourglass when NumberTitleRows is 100.
void PanelRightBottomClick(TGUIform& form);
// TGUIform.HideMainMenuItems: unless [Keys] ShowWindowsMenu is on, the File, Appearance, Reports, Video
// and Help menus are hidden.
void HideMainMenuItems(TGUIform& form);

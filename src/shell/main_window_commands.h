#pragma once
// The commands behind the main window's menu bar and toolbar that the shell owns, and the hiding of the
// menu bar (not built yet; shell/main_window_commands.cpp).
class TGUIform;

// File > "E&xit": the main window closes (its close rules are the connection's).
void ExitMenuClick(TGUIform& form);
// Appearance > Menu Screen Type > "Dual Panel View" and "Single Panel View".
void DualPanelViewClick(TGUIform& form);
void SinglePanelViewClick(TGUIform& form);
// Help > "&User's Guide", "&Tutorial", "&Configure Screens".
void UsersGuide1Click(TGUIform& form);
void Tutorial1Click(TGUIform& form);
void Configure1Click(TGUIform& form);
// The toolbar's clock button: the clock edits of the windows are shown or hidden together.
void ClockBtnClick(TGUIform& form);
// TGUIform.HideMainMenuItems: unless [Keys] ShowWindowsMenu is on, the File, Appearance, Reports, Video
// and Help menus are hidden.
void HideMainMenuItems(TGUIform& form);

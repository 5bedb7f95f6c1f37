#pragma once
// The data-entry form's appearance commands: the colour-scheme editors, the screen, condensed and
// field fonts, the field controls' colours and borders, the lookup labels' fonts and panel colour, the
// full-screen background and its transparency, the cursor button and the field numbers. Each changes
// its values in memory, stores them at once in the main configuration file and brings the form up to
// date. The font and colour dialogs are the platform's choosers (platform/app/choose_dialogs.h), which
// tests and headless runs answer.
#include "services/controls/colours.h"
#include "services/font_text.h"

class QColor;
class QFont;
class QMenu;
class QWidget;
class TDataEntryForm;

struct TDEAppearanceCommandState
{
    int StatusHintRow = 0;  // the next row the status-bar hint shows: 22, 23, 24, 25 (the user message)
};
extern TDEAppearanceCommandState DEAppearanceCommands;
void ResetDEAppearanceCommandsForTests();

// The dialogs: true when the user chose OK (the value then holds the choice); a dialog that cannot be
// shown says so in a message box ("Font selection dialog failed to load", "Color selection dialog failed
// to load.") and counts as no choice.
bool DEChooseFont(TFontDesc& font);
bool DEChooseQFont(QFont& font, QColor& colour);
bool DEChooseColour(TColor& colour);

// The appearance menu's items of these commands, in their design order: those before the cursor's
// sub-menu, the cursor's own before "Dimensions", and the clipboard and print items at the end (which
// also binds the menu's opening).
void DEAddAppearanceHeadItems(QMenu& appearanceMenu);
void DEAddCursorItems(QMenu& cursorMenu);
void DEAddAppearanceTailItems(TDataEntryForm& form, QMenu& appearanceMenu);
// The field pop-up's colour and border items, the form pop-up's items, the font button, the status
// bar's click and EditRow1's pop-up (the form's creation calls this once).
void DEWireAppearanceCommands(TDataEntryForm& form);

// The full refresh (the build pass counts the screen as changed and rebuilds every field control, the
// idle step hands the screen and the cursor over again, the panels repaint) and the short one (every
// field control rebuilt).
void DEAppearanceFullRefresh();
void DEAppearanceShortRefresh();

// Colour schemes.
void DEColorsBtnClick();
void DEFontsbasedonAttributes1Click();
void DEFontsbasedonColors1Click();
// What an editor's OK keeps: the classes saved and read back (attribute mode also the screen-size file
// of the form's size while the form is resizable).
void DEColourEditAccepted();

// Fonts.
void DEUpdateDEfont();
void DEUpdateDE132font();
void DEUpdateDEEditFont132();
void DEFont1Click();
void DESelectedLabels1Click();
void DEUnselectedLabels1Click();
void DECursorBtnFontClick();

// Colours; NormalColor1 colours the control the field pop-up was opened on.
void DEHiliteColor1Click();
void DENormalColor1Click(QWidget* control);
void DEBackgroundColor1Click();
void DEBackgroundColor2Click();

// Switches.
void DEN3dBorders1Click();
void DEUseMarquenColors1Click();
void DEShowFieldNumbers1Click();
void DEHideFieldNumbersChanged();
void DEBackgroundImage1Click();
void DETransparentBackground1Click();
void DEShow1Click();

// The appearance menu opening: its items shown, hidden and checked for the family and the settings.
void DEAppearancePopupMenuPopup();
// A click on the status bar: with Alt held, the bar's hint shows the next of rows 22..24 or the host's
// last user message.
void DEStatusBarClick(bool altDown);
// The check mark of the field pop-up's "3d Borders" item, set from code (no command runs).
void DESet3dBordersChecked(bool checked);
// TDataEntryForm.ColorsBtnClick: the fonts and colours editor.
void DEColorsBtnClick();
// TDataEntryForm.HideFieldNumbersChanged: the form rebuilt after HideFieldNumbers changed.
void DEHideFieldNumbersChanged();

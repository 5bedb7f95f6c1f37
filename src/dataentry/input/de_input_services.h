#pragma once
// What the screen hand-offs and the idle helpers ask of the data-entry form's input side: its type-ahead
// ring (de_type_ahead.h), its key handler and its toolbar slots (dataentry/input/de_toolbar.cpp).
#include "dataentry/input/de_type_ahead.h"

#include <string>

class QFont;

// TDataEntryForm.FormKeyDown: the form's key handler (dataentry/input/de_keys.cpp).
void DEFormKeyDown(int& key, unsigned shift);

// The form's 12 toolbar slots (1 to 12) on its Toolbar panel; a click on a slot's button
// (TDataEntryForm.DEtoolbarBtnClick) sends the slot's send text.
// Creates the 12 buttons: owned by the form, on Toolbar, hidden, 100 pixels wide, Tag = slot, in the
// font of ToolBarBtnFontLabel, clicks going to DEtoolbarBtnClick, hints shown.
void DECreateToolbarButtons();
// The font of the form's ToolBarBtnFontLabel.
QFont DEToolBarBtnFont();
// Sets up a slot: caption, hint, glyph file (a program-style name), send text and width.
void DESetToolbarSlot(int slot, const std::string& caption, const std::string& hint, const std::string& glyph,
                      const std::string& sendText, int width);
void DESetToolbarButtonVisible(int slot, bool visible);
// All 30 button-bar slots marked free and their buttons hidden.
void DEFreeButtonSlots();
// TDataEntryForm.updateDEtoolbar: fills the slots from a toolbar file.
void DEupdateDEtoolbar(const std::string& fileName);

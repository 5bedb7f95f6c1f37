#pragma once
// The appearance commands of the data-entry form that change a font, store it and rebuild the form (not
// built yet; dataentry/build/de_appearance_commands.cpp).

// TDataEntryForm.UpdateDE132font: the condensed-mode screen font chosen in the font dialog.
void DEUpdateDE132font();
// TDataEntryForm.UpdateDEEditFont132: the condensed-mode edit-field font chosen in the font dialog.
void DEUpdateDEEditFont132();
// TDataEntryForm.UpdateDEfont: the 80-column screen font chosen in the font dialog.
void DEUpdateDEfont();
// The check mark of the form's "3d Borders" menu item.
void DESet3dBordersChecked(bool checked);
// TDataEntryForm.ColorsBtnClick: the fonts and colours editor.
void DEColorsBtnClick();
// TDataEntryForm.HideFieldNumbersChanged: the form rebuilt after HideFieldNumbers changed.
void DEHideFieldNumbersChanged();

#pragma once
// The two colour-scheme editors of the data-entry form's colour classes (not built yet;
// settings/set_colors_forms.cpp). Each is shown modally and edits the class tables in place; its
// modal result tells whether the edit is to be kept.

// TSetColorsFromAttributesForm ("Customize Attribute Colors"): the sixteen attribute classes.
int ShowSetColorsFromAttributesForm();
// TSetColorsFromColorsForm ("Customize Form Colors Based on Terminal Colors"): the 128 colour classes.
int ShowSetColorsFromColorsForm();

#pragma once
// Numbers read off the host screen for a click: on the screens where a family's host asks for an item or
// a field by the number it prints beside it, a click on the item sends that number. What is found goes to
// the host through the send path; a row or column outside the screen finds nothing.
#include "platform/text/pattern.h"

#include <string>

// The first `width` cells of screen row `row` as the model holds them (at most the 132 of a row); empty
// for a row outside the screen.
std::string ClickRowText(int row, int width);
// The whole 132-cell row contains the text.
bool ClickRowContains(int row, const std::string& text);
// The match with `front` bytes cut from its start and `back` from its end; empty when that leaves nothing.
std::string CutMatch(const std::string& match, int front, int back);
// The number check of the clicks: one or two digits, then only blanks (the picture "09").
bool ClickNumberPasses(const std::string& number);
// The two-match rule: the first match of the pattern in text counts when it starts left of col; a second
// one, searched from just after it, replaces it when it also starts left of col. Empty when the first
// does not count.
std::string TwoMatchRule(const pf::TPattern& pattern, const std::string& text, int col);
// Sends keys the click stands for through the send path (nothing for an empty text).
void SendClickKeys(const std::string& keys);

// TDataEntryForm.PatternToLeft: the last match of the pattern in the row's first 80 cells that starts at
// or before col, searched from startCol on. It counts only when the cells from its start to col are
// free of seven blanks in a row, box-drawing characters and input-field cells. Gives the match and its
// column in startCol; an empty match and 0 when there is none.
void PatternToLeft(const pf::TPattern& pattern, int row, std::string& match, int& startCol, int col);

// TDataEntryForm.CheckWyndfieldSelection: on the Wynd family's field-change screens, the field number
// printed before the field at (row, col) on that row or the nearest one above it.
void CheckWyndfieldSelection(int row, int col);
// TDataEntryForm.CheckKwerinfieldSelection: with the Kwerin family's "Change Which Field" prompt on row
// 23, the number left of (row, col).
void CheckKwerinfieldSelection(int row, int col);

#pragma once
// Field-number selection by a click: on the screens where a family's host asks for a field by the
// number it prints left of the field, a click on a field sends that number (not built yet).

// CheckWyndfieldSelection: the Wynd family, the field clicked at (row, col).
void CheckWyndfieldSelection(int row, int col);
// CheckKwerinfieldSelection: the Kwerin family, the cell left of the field clicked.
void CheckKwerinfieldSelection(int row, int col);

#pragma once
// The data-entry form's geometry: how a host screen of 80 or 132 columns and up to 25 rows maps onto
// pixels. The form's own routines (TDataEntryForm::SetWidth, SetHeight, RowColToTopLeft, Mode132Char,
// the screen-size settings and user resizing) are declared with the form; what is here needs no form and
// is what they compute with.

// The character width of the screen font from the width of the 26 capital letters: truncated, so a font
// whose letters take 233 pixels gives 8, not 9.
int DECharWidthOfAlphabet(int alphabetWidth);
// The default buttons' width for a form width: 110 below 700 pixels, else 122.
int DEButtonWidthFor(int formWidth);
// The left edge of the first default button of a row of five of that width, centred on the form.
int DEButtonRowLeft(int formWidth, int buttonWidth);
// The host row drawn at the top of DEPanel1: 3 for application type 4, 2 with row 1 in the title bar,
// else 1; then 3 for the Haskin and Hanvor families and 1 for the Jovik family.
int DEFirstShownRow();
// The pixel position of host cell (row, col) on DEPanel1, with the layout values of the last pass.
void DERowColToTopLeft(int row, int col, int& left, int& top);
// The same on painting panel p: panel 1 as above but counting from row 1; a sub-window panel counts from
// its own first row and column, one pixel in.
void DEPanelCellToTopLeft(int panelNo, int row, int col, int& top, int& left);
// The screen-size settings' cell sizes: a column from the form's width less both side offsets (the old
// width when the column count is not positive), a row from DEPanel1's height over the rows plus three,
// never less than 21.
int DECharWidthForForm(int formWidth, int screenLeftOffset, int screenCols, int oldCharWidth);
int DERowHeightForPanel(int panelHeight, int screenRows);

// The main window looks at the host screen again, as after a batch of host data: the planes are stale
// and the refresh step counts a new batch.
void RaiseScreenRecheck();

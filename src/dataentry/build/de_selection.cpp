/*
 * Turns mouse drags on the display panels into a selection of screen cells, highlights it and
 * moves text to and from the clipboard. A press stores the start cell in DESelection, moves update
 * the end cell and rebuild the selection, and a release only ends the drag, so the selection
 * outlives it. Drag cells may lie one step outside the screen; SelectStream and SelectBlock cut
 * them to real cells before anything is drawn. Drawing compares the wanted state with each cell's
 * Hilited flag and repaints only the differences. Copying checks the stored bounds again, since
 * the screen size is read afresh on each use.
 */
#include "dataentry/build/de_selection.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_paint.h"
#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/text/qt_text.h"
#include "screen/panel_clicks.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/screen_stack.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

TDESelectionState DESelection;

namespace {

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

int Rows()
{
    return CurrScreenRowsInUse();
}

int Cols()
{
    return CurrScreenColsInUse();
}

std::string Cell(int row, int col)
{
    return "[" + std::to_string(row) + "," + std::to_string(col) + "]";
}

std::string DragText()
{
    const TDESelectionState& s = DESelection;
    return Cell(s.DragStartRow, s.DragStartCol) + "to" + Cell(s.DragEndRow, s.DragEndCol);
}

std::string SelectionText()
{
    const TDESelectionState& s = DESelection;
    return Cell(s.SelStartRow, s.SelStartCol) + "to" + Cell(s.SelEndRow, s.SelEndCol);
}

void LogButtons(const char* what, Qt::MouseButtons held)
{
    if (held & Qt::LeftButton) Log(std::string("***") + what + "-Left");
    if (held & Qt::RightButton) Log(std::string("***") + what + "-Right");
}

// The two points enclose no character of the screen (the drag then leaves the selection as it was).
bool EnclosesNothing(int r1, int c1, int r2, int c2)
{
    const int rows = Rows(), cols = Cols();
    // Both points lie beside the same row, off the same edge.
    if (r1 == r2 && ((c1 < 1 && c2 < 1) || (c1 > cols && c2 > cols))) return true;
    // Only the break between two rows lies between the points: with 80 columns, (5,81) to (6,0)
    // covers no cell. The next test is the same drag made backwards.
    if (r2 == r1 + 1 && c1 > cols && c2 < 1) return true;
    if (r2 == r1 - 1 && c1 < 1 && c2 > cols) return true;
    if (r1 < 1 && r2 < 1) return true;
    return r1 > rows && r2 > rows;
}

void SetSelection(int c1, int r1, int c2, int r2)
{
    TDESelectionState& s = DESelection;
    s.SelStartCol = c1;
    s.SelStartRow = r1;
    s.SelEndCol = c2;
    s.SelEndRow = r2;
}

// The stream from one cell to another in reading order, cut to the screen.
void SelectStream(int ra, int ca, int rb, int cb)
{
    const int rows = Rows(), cols = Cols();
    DESelection.SelectionIsStream = true;
    int r1 = ra, c1 = ca, r2 = rb, c2 = cb;
    // Cells are compared by their position in reading order. With 80 columns, a drag from (6,10)
    // back to (5,70) compares 470 with 490 and is swapped, so the start is (5,70).
    if (rb * cols + cb < ra * cols + ca) {
        std::swap(r1, r2);
        std::swap(c1, c2);
    }
    // A start past the right edge moves to the next row, and an end left of column 1 moves back to
    // the end of the row before. With 80 columns, (5,81) to (7,0) becomes (6,1) to (6,80), the one
    // row fully enclosed.
    if (c1 < 1) {
        c1 = 1;
    } else if (c1 > cols) {
        ++r1;
        c1 = 1;
    }
    if (c2 < 1) {
        --r2;
        c2 = cols;
    } else if (c2 > cols) {
        c2 = cols;
    }
    // Above the screen the pointer's column has no meaning, so the stream starts at the first
    // cell; below the last row it likewise ends at the last cell.
    if (r1 < 1) {
        r1 = 1;
        c1 = 1;
    }
    if (r2 > rows) {
        r2 = rows;
        c2 = cols;
    }
    SetSelection(c1, r1, c2, r2);
    DEShowDEformSelection();
}

// The block of columns between two cells, cut to the screen.
void SelectBlock(int ra, int ca, int rb, int cb)
{
    const int rows = Rows(), cols = Cols();
    DESelection.SelectionIsStream = false;
    // Rows and columns are ordered separately, so a drag between any two opposite corners gives
    // the same block: (10,50) to (4,20) becomes rows 4 to 10, columns 20 to 50.
    int r1 = std::min(ra, rb), r2 = std::max(ra, rb);
    int c1 = std::min(ca, cb), c2 = std::max(ca, cb);
    if (c1 < 1) {
        c1 = 1;
        // A drag running wholly left of the screen has no columns of its own and takes full rows,
        // without the last one: rows 3 to 6 at column 0 give rows 3 to 5.
        if (c2 < 1) {
            --r2;
            c2 = cols;
        }
    }
    if (c2 > cols) {
        c2 = cols;
        // On the right side it is the first row that is left out: rows 3 to 6 past the last column
        // give rows 4 to 6.
        if (c1 > cols) {
            ++r1;
            c1 = 1;
        }
    }
    r1 = std::max(r1, 1);
    r2 = std::min(r2, rows);
    SetSelection(c1, r1, c2, r2);
    DEShowDEformSelection();
}

bool OnScreen(int row, int col)
{
    return row >= 1 && row <= Rows() && col >= 1 && col <= Cols();
}

// Row text as copy reads it: the stored bytes, a cell the host never wrote as a blank (a NUL on the
// clipboard would end the text early for many programs).
std::string Piece(int row, int col, int length, bool trim)
{
    std::string text;
    for (int c = col; c < col + length && c <= MaxScreenCols; ++c) {
        const unsigned char ch = Screen.CurrScreenChars(row, c);
        text += ch == 0 ? ' ' : static_cast<char>(ch);
    }
    // For an all-blank piece the search gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    if (trim) text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The pieces of the selection, top to bottom; false with the copy's message when it is not valid.
bool SelectedPieces(bool trim, std::vector<std::string>& pieces, std::string& error)
{
    const TDESelectionState& s = DESelection;
    const int rows = Rows(), cols = Cols();
    // A cleared selection, all zeros, is refused here as well, because rows and columns start at
    // 1.
    if (s.SelStartRow < 1 || s.SelEndRow > rows || s.SelEndRow < s.SelStartRow || s.SelStartCol < 1 ||
        s.SelStartCol > cols || s.SelEndCol < 1 || s.SelEndCol > cols) {
        error = "1Copy-Error - " + SelectionText();
        return false;
    }
    if (s.SelectionIsStream) {
        if (s.SelEndRow == s.SelStartRow) {
            pieces.push_back(Piece(s.SelStartRow, s.SelStartCol, s.SelEndCol - s.SelStartCol + 1, trim));
            return true;
        }
        // The first row runs to the right edge, the rows between are whole and the last one stops
        // at the end column. With 80 columns, (3,70) to (5,10) gives pieces of 11, 80 and 10 cells
        // before trimming.
        pieces.push_back(Piece(s.SelStartRow, s.SelStartCol, cols - s.SelStartCol + 1, trim));
        for (int r = s.SelStartRow + 1; r < s.SelEndRow; ++r)
            pieces.push_back(Piece(r, 1, cols, trim));
        pieces.push_back(Piece(s.SelEndRow, 1, s.SelEndCol, trim));
        return true;
    }
    // Checked only for a block: a stream over several rows may well end in a column left of its
    // start.
    if (s.SelEndCol < s.SelStartCol) {
        error = "2Copy-Error - " + SelectionText();
        return false;
    }
    for (int r = s.SelStartRow; r <= s.SelEndRow; ++r)
        pieces.push_back(Piece(r, s.SelStartCol, s.SelEndCol - s.SelStartCol + 1, trim));
    return true;
}

}  // namespace

void ResetDESelectionForTests()
{
    DESelection = TDESelectionState{};
}

bool DESelectionPresent()
{
    return DESelection.somethingIsSelected != 0;
}

bool DEMousePosToCell(int panelTag, const QPoint& panelPos, const QPoint& point, int& row, int& col)
{
    if (panelTag < 1 || panelTag > DEPanelCount) return false;
    // Filled in locals so that the caller's row and col stay untouched when the point maps to no
    // cell.
    int r = 0, c = 0;
    if (!DEClickCell(panelTag, panelPos, point, r, c)) return false;
    // One step outside is kept on each side so that the selection code can tell the edge cell from
    // a point beyond it: on a 24 by 80 screen, (30,95) becomes (25,81).
    row = std::clamp(r, 0, Rows() + 1);
    col = std::clamp(c, 0, Cols() + 1);
    return true;
}

void DEPanelMouseDownSelection(int panelTag, const QPoint& panelPos, Qt::MouseButton button,
                               Qt::MouseButtons held, int x, int y)
{
    TDESelectionState& s = DESelection;
    Log("DEPanelMouseDown");
    LogButtons("MouseDown", held);
    // Tests the buttons held, not the one pressed. A right press alone keeps the old selection,
    // which a right drag then replaces.
    if (DESelectionPresent() && (held & Qt::LeftButton)) DEClearDEformSelection();
    const bool left = button == Qt::LeftButton, right = button == Qt::RightButton;
    if (!left && !right) return;
    int row = 0, col = 0;
    // A press that maps to no cell starts no drag and keeps what is selected.
    if (!DEMousePosToCell(panelTag, panelPos, QPoint(x, y), row, col)) return;
    if (left) {
        s.DEdragLeftPending = true;
        Log("DEdragLeftPending:=True");
    } else {
        s.DEdragRightPending = true;
        Log("DEdragRightPending:=True");
    }
    // Start and end begin as the same cell, so no end from an earlier drag is left over.
    s.DragStartRow = s.DragEndRow = row;
    s.DragStartCol = s.DragEndCol = col;
    Log(left ? "DEPanelMouseDown-Left" : "DEPanelMouseDown-Right");
    Log(DragText());
}

void DEPanelMouseUp(Qt::MouseButton button, Qt::MouseButtons held, int x, int y)
{
    TDESelectionState& s = DESelection;
    s.MouseUpPoint = QPoint(x, y);
    Log("DEPanelMouseUp");
    // The button just released is no longer held; it is still the one the release is about.
    LogButtons("MouseUp", held | button);
    // Only the pending flag ends here; the end cell stays where the last move put it, and the
    // selection remains for copying.
    if (button == Qt::LeftButton) {
        s.DEdragLeftPending = false;
        Log("DEPanelMouseUp-Left");
        Log(DragText());
    } else if (button == Qt::RightButton) {
        s.DEdragRightPending = false;
        Log("DEPanelMouseUp-Right");
        Log(DragText());
    }
}

void DEPanelMouseMove(int panelTag, const QPoint& panelPos, Qt::MouseButtons held, int x, int y)
{
    TDESelectionState& s = DESelection;
    // Moves count only after a press that mapped to a cell.
    if (!s.DEdragLeftPending && !s.DEdragRightPending) return;
    int row = 0, col = 0;
    if (!DEMousePosToCell(panelTag, panelPos, QPoint(x, y), row, col)) return;
    s.DragEndRow = row;
    s.DragEndCol = col;
    if (EnclosesNothing(s.DragStartRow, s.DragStartCol, s.DragEndRow, s.DragEndCol)) return;
    const QPoint down = DEForm.DEMouseDownPoint;
    // Within 5 pixels of the press, across plus down, the selection is left as it is: 2 + 2 is
    // ignored, 3 + 2 takes effect.
    if (std::abs(x - down.x()) + std::abs(y - down.y()) < 5) return;
    const bool left = held & Qt::LeftButton, right = held & Qt::RightButton;
    if (left) {
        if (s.somethingIsSelected != 1) Log("***somethingIsSelected:=Left");
        // Has to be set before SelectStream, whose drawing step returns at once while this is 0.
        s.somethingIsSelected = 1;
        SelectStream(s.DragStartRow, s.DragStartCol, s.DragEndRow, s.DragEndCol);
    }
    // Not an else: with both buttons held the block is built after the stream and is the one that
    // stays.
    if (right) {
        if (s.somethingIsSelected != 2) Log("***somethingIsSelected:=Right");
        s.somethingIsSelected = 2;
        SelectBlock(s.DragStartRow, s.DragStartCol, s.DragEndRow, s.DragEndCol);
    }
}

void DEShowDEformSelection()
{
    TDESelectionState& s = DESelection;
    if (s.somethingIsSelected == 0) return;
    const int rows = Rows(), cols = Cols();
    // Decides whether a cell belongs to the selection. A stream over several rows takes the first
    // row from its start column, the last row up to its end column and whole rows between; a block
    // applies the same column range to each row.
    auto wanted = [&s, cols](int r, int c) {
        if (s.somethingIsSelected == 2)
            return r >= s.SelStartRow && r <= s.SelEndRow && c >= s.SelStartCol && c <= s.SelEndCol;
        if (s.SelEndRow > s.SelStartRow) {
            if (r == s.SelStartRow) return c >= s.SelStartCol && c <= cols;
            if (r == s.SelEndRow) return c >= 1 && c <= s.SelEndCol;
            return r > s.SelStartRow && r < s.SelEndRow;
        }
        if (s.SelEndRow == s.SelStartRow && r == s.SelStartRow)
            return c >= std::min(s.SelStartCol, s.SelEndCol) && c <= std::max(s.SelStartCol, s.SelEndCol);
        return false;
    };
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            TCellSelectionCell& cell = DEPaint.CellSelection(r, c);
            const bool want = wanted(r, c);
            // Only cells whose state changes are drawn, so a small step of a drag repaints few
            // cells. This holds as long as Hilited matches what is on the panel, so code that
            // repaints cells has to keep the flag in step.
            if (cell.Hilited && !want) DEunHiliteChar(r, c);
            if (!cell.Hilited && want) DEHiliteChar(r, c);
            cell.Hilited = want;
        }
    s.ShownStartCol = s.SelStartCol;
    s.ShownStartRow = s.SelStartRow;
    s.ShownEndCol = s.SelEndCol;
    s.ShownEndRow = s.SelEndRow;
}

void DEClearDEformSelection()
{
    TDESelectionState& s = DESelection;
    if (s.somethingIsSelected == 0) return;
    Log("ClearDEformSelection");
    // Dropped before the repaint, so that a call to DEShowDEformSelection from here on draws no
    // highlight.
    s.somethingIsSelected = 0;
    SetSelection(0, 0, 0, 0);
    s.ShownStartRow = -1;
    if (Families.WyndSwitch) {
        // The painter clears the highlight flags of what it repaints.
        if (TDataEntryForm* form = DataEntryForm()) form->DEPanel1Invalidate();
        return;
    }
    for (int r = 1; r <= Rows(); ++r)
        for (int c = 1; c <= Cols(); ++c) {
            // The remembered attributes are overwritten and the flags dropped for the whole screen
            // in use before DEUpdateDisplay runs, so the update finds no cell still marked as
            // highlighted.
            Screen.LastBuiltScreenXAttribs(r, c) = 255;
            ScreenStack.SaveScreenXAttribs(r, c) = 255;
            DEPaint.CellSelection(r, c).Hilited = false;
        }
    DEUpdateDisplay();
}

void DEHiliteChar(int row, int col)
{
    // Cells outside the screen are ignored. The Hilited flag is not set here;
    // DEShowDEformSelection does that after drawing.
    if (!OnScreen(row, col)) return;
    const auto& a = DEAppearance;
    DEDrawScreenCell(row, col, static_cast<TColor>(a.EditFieldFont.Color), a.EditFieldHilite);
}

void DEunHiliteChar(int row, int col)
{
    if (!OnScreen(row, col)) return;
    // The colours come from the cell's own record, which therefore has to hold its normal look by
    // the time the highlight is taken off.
    const TCellSelectionCell& cell = DEPaint.CellSelection(row, col);
    DEDrawScreenCell(row, col, cell.TextColor, cell.BackColor);
}

bool DESelectedText(bool trim, std::string& text, std::string& error)
{
    std::vector<std::string> pieces;
    // Checked before text is cleared, so a failure leaves the caller's text as it was.
    if (!SelectedPieces(trim, pieces, error)) return false;
    text.clear();
    // The break goes in front of each piece but the first, so three pieces get two breaks and the
    // text does not end in one.
    for (size_t i = 0; i < pieces.size(); ++i)
        text += (i ? "\r\n" : "") + pieces[i];
    return true;
}

void DEcopySelectedDEformToClipboard(bool trim)
{
    Log("copyToClipboard-" + SelectionText());
    std::vector<std::string> pieces;
    std::string error;
    // An invalid selection shows the message and leaves the clipboard as it was.
    if (!SelectedPieces(trim, pieces, error)) {
        pf::ShowMessage(QString::fromStdString(error));
        return;
    }
    // The cells through code page 437 (a cell holding a control byte shows its symbol); only the breaks
    // between the pieces are line breaks.
    QString text;
    for (size_t i = 0; i < pieces.size(); ++i)
        text += (i ? QStringLiteral("\r\n") : QString()) + pf::FromCp437(pieces[i]);
    pf::Application().SetClipboardText(text);
}

void DEpasteClipboardToTerminal()
{
    const QString text = pf::Application().ClipboardText();
    if (text.isEmpty()) return;
    // The conversion mirrors the one in copy, from Unicode back to code page 437 bytes; without a
    // TGUIform the text is dropped.
    if (TGUIform* gui = pf::Application().FindForm<TGUIform>()) gui->OutputString(pf::ToCp437(text));
}

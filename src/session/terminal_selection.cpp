// The terminal window's mouse selection and copy.
#include "platform/app/application.h"
#include "platform/text/codepage.h"
#include "session/terminal_window.h"

#include <QMouseEvent>

#include <algorithm>

namespace {

// Turns mouse presses, moves and timer ticks into a selected run of buffer cells and puts its text
// on the clipboard. A press fixes the anchor in sel_, moves and auto-scroll ticks stretch the run
// from it, and the release marks it, exports its rectangle in TermSelection and, with autoCopy_,
// copies it. The run is half open in text order: the start cell belongs to it, the end cell does
// not. Only a marked run yields text, so FinishSelection has to come before SelectionText. In word
// mode the characters 33 to 126 make up words; blanks and higher codes separate them.
bool WordChar(unsigned char c)
{
    return c >= 33 && c <= 126;
}

// Text order of two cells.
bool Before(int r1, int c1, int r2, int c2)
{
    return r1 < r2 || (r1 == r2 && c1 < c2);
}

// Distance in pixels beyond the window's edge past which a tick scrolls three rows instead of one.
constexpr int AutoScrollFar = 20;

// Clipboard text: the cells through the code page 437 table, the line breaks kept as line breaks.
QString ClipboardTextOf(const std::string& bytes)
{
    QString text;
    text.reserve(int(bytes.size()));
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        text += (c == '\r' || c == '\n') ? QChar(c) : QChar(pf::Cp437ToUnicode(c));
    }
    return text;
}

}  // namespace

// A pixel exactly on a cell boundary counts to the cell before it. With 16-pixel rows y = 16 is
// still row 0 and y = 17 is row 1, so the bottom edge, y = 400 for 25 rows, gives row 24 and not a
// row below the view. Adding viewRow_ and viewCol_ turns the result into buffer coordinates, which
// are held inside the buffer.
void TTerminalWindow::CellAt(int x, int y, int& row, int& col) const
{
    const int w = std::max(1, VisibleCols() * cellWidth_);
    const int h = std::max(1, VisibleRows() * cellHeight_);
    x = std::clamp(x, 0, w);
    y = std::clamp(y, 0, h);
    int r = y / cellHeight_;
    if (y > 0 && y % cellHeight_ == 0) --r;
    int c = x / cellWidth_;
    if (x > 0 && x % cellWidth_ == 0) --c;
    row = viewRow_ + r;
    col = viewCol_ + c;
    if (buffer_) {
        row = std::clamp(row, 0, buffer_->Rows() - 1);
        col = std::clamp(col, 0, buffer_->Cols() - 1);
    }
}

void TTerminalWindow::ClearSelection()
{
    const bool had = sel_.Selecting || sel_.Marked;
    sel_.Selecting = sel_.Marked = false;
    sel_.BeyondRight = sel_.AutoScroll = false;
    // The run collapses onto the old anchor, so start equals end and the run holds no cells.
    sel_.StartRow = sel_.EndRow = sel_.AnchorRow;
    sel_.StartCol = sel_.EndCol = sel_.AnchorCol;
    TermSelection = TTermSelectionExport{};
    if (had) update();
}

bool TTerminalWindow::InSelection(int row, int col) const
{
    if (!sel_.Selecting && !sel_.Marked) return false;
    return !Before(row, col, sel_.StartRow, sel_.StartCol) && Before(row, col, sel_.EndRow, sel_.EndCol);
}

// Rebuilds the run between the anchor and the given cell, whichever comes first in the text. In
// word mode both ends grow to word borders: a double click on column 4 of "ls -la" walks back to 3
// and forward to 6, which selects columns 3 to 5.
void TTerminalWindow::ExtendSelection(int row, int col)
{
    if (!buffer_) return;
    const int ar = sel_.AnchorRow, ac = sel_.AnchorCol;
    const unsigned char* arow = buffer_->CharRow(ar);
    const unsigned char* nrow = buffer_->CharRow(row);
    auto wordBegin = [](const unsigned char* p, int c) {
        if (!p || !WordChar(p[c])) return c;
        while (c > 0 && WordChar(p[c - 1]))
            --c;
        return c;
    };
    auto wordEnd = [this](const unsigned char* p, int c) {  // the cell after the word
        if (!p || !WordChar(p[c])) return c;
        while (c < buffer_->Cols() && WordChar(p[c]))
            ++c;
        return c;
    };
    const int oldSR = sel_.StartRow, oldER = sel_.EndRow;
    if (!Before(row, col, ar, ac)) {
        sel_.StartRow = ar;
        sel_.StartCol = sel_.AnchorWordMode ? wordBegin(arow, ac) : ac;
        sel_.EndRow = row;
        sel_.EndCol = sel_.WordMode ? wordEnd(nrow, col) : col;
    } else {
        sel_.StartRow = row;
        sel_.StartCol = sel_.WordMode ? wordBegin(nrow, col) : col;
        sel_.EndRow = ar;
        // The anchor's word stays whole when the selection runs backwards from it.
        sel_.EndCol = sel_.AnchorWordMode ? wordEnd(arow, ac) : ac;
    }
    // The rows of the old run are included, so that cells leaving a shrinking selection lose their
    // highlight too.
    const int top = std::min({oldSR, sel_.StartRow});
    const int bottom = std::max({oldER, sel_.EndRow});
    InvalidateCellRect(0, top, buffer_->Cols() - 1, bottom);
}

void TTerminalWindow::ButtonDown(int x, int y, bool shift, bool word)
{
    if (!buffer_) return;
    setFocus(Qt::MouseFocusReason);
    int row = 0, col = 0;
    CellAt(x, y, row, col);
    sel_.WordMode = word;
    // Shift keeps the old anchor and its word mode and moves only the other end. The exported
    // rectangle is withdrawn until the button is released.
    if (shift) {
        ExtendSelection(row, col);
        sel_.Marked = false;
        TermSelection.TermSelectionPresent = false;
    } else {
        ClearSelection();
        sel_.AnchorRow = sel_.StartRow = sel_.EndRow = row;
        sel_.AnchorCol = sel_.StartCol = sel_.EndCol = col;
        sel_.AnchorWordMode = word;
        // With a persistent mark a press alone selects nothing, not even the word of a double
        // click; the first move does.
        if (!persistentMark_) ExtendSelection(row, col);
    }
    sel_.Selecting = true;
    sel_.BeyondRight = false;
    mouseY_ = y;
    autoScrollTimer_.SetEnabled(true);
    // The grab keeps moves and the release coming here while the pointer is outside the window,
    // which auto-scrolling depends on.
    grabMouse();
}

void TTerminalWindow::FinishSelection()
{
    releaseMouse();
    autoScrollTimer_.SetEnabled(false);
    sel_.AutoScroll = false;
    if (!sel_.Selecting) return;
    sel_.Selecting = false;
    // Must precede the automatic copy below, because SelectionText returns nothing for an unmarked
    // run.
    sel_.Marked = true;
    if (sel_.StartRow != sel_.EndRow || sel_.StartCol != sel_.EndCol) {
        TermSelection.TermSelectionPresent = true;
        // The export counts from 1 in the order left, top, right, bottom. Columns 3 to 5 of row 0
        // become 4, 1, 7, 1, as the end column is the cell after the last one.
        TermSelection.TermSelectionRect[0] = sel_.StartCol + 1;
        TermSelection.TermSelectionRect[1] = sel_.StartRow + 1;
        TermSelection.TermSelectionRect[2] = sel_.EndCol + 1;
        TermSelection.TermSelectionRect[3] = sel_.EndRow + 1;
    }
    if (autoCopy_) {
        const std::string text = SelectionText(true);
        pf::Application().SetClipboardText(ClipboardTextOf(text));
    }
}

void TTerminalWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    ButtonDown(p.x(), p.y(), event->modifiers() & Qt::ShiftModifier, false);
}

void TTerminalWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    ButtonDown(p.x(), p.y(), event->modifiers() & Qt::ShiftModifier, true);
}

void TTerminalWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!sel_.Selecting) return;
    const QPoint p = event->position().toPoint();
    mouseY_ = p.y();
    const int clientH = VisibleRows() * cellHeight_;
    sel_.BeyondRight = p.x() > VisibleCols() * cellWidth_;
    if (p.y() < 0 || p.y() > clientH) {
        // Above or below the text the run is left alone here; AutoScrollTick extends it, so
        // scrolling goes on while the mouse rests.
        sel_.AutoScroll = true;
        return;
    }
    sel_.AutoScroll = false;
    int row = 0, col = 0;
    CellAt(p.x(), p.y(), row, col);
    ExtendSelection(row, col);
}

void TTerminalWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    FinishSelection();
}

void TTerminalWindow::AutoScrollTick()
{
    if (!sel_.Selecting || !sel_.AutoScroll || !buffer_) return;
    const int clientH = VisibleRows() * cellHeight_;
    int row = 0, col = 0;
    if (mouseY_ < 0) {
        // Scrolling comes before CellAt, which uses the new viewRow_ to find the row now at the
        // edge. At 20 pixels above the window the step is one row, at 21 it is three.
        ScrollViewRows(mouseY_ < -AutoScrollFar ? -3 : -1);
        CellAt(sel_.BeyondRight ? width() : 0, 0, row, col);
        if (sel_.BeyondRight) col = buffer_->Cols() - 1;
    } else if (mouseY_ > clientH) {
        ScrollViewRows(mouseY_ - clientH <= AutoScrollFar ? 1 : 3);
        CellAt(VisibleCols() * cellWidth_, clientH, row, col);
    } else {
        return;
    }
    ExtendSelection(row, col);
}

// Trimmed text drops the trailing blanks of each row but the last and joins rows with CR LF; the
// last row is trimmed only when the pointer ended beyond the right edge, and then runs to the full
// width. Untrimmed text has no line breaks: in 80 columns, from column 70 to column 5 of the next
// row gives 10 + 5 = 15 characters. Zero cells become blanks.
std::string TTerminalWindow::SelectionText(bool trimmed) const
{
    if (!buffer_ || !sel_.Marked) return {};
    auto rowText = [this](int r, int from, int to) {  // cells [from, to)
        const unsigned char* p = buffer_->CharRow(r);
        std::string s;
        if (!p) return s;
        for (int c = std::max(0, from); c < std::min(to, buffer_->Cols()); ++c)
            s += p[c] == 0 ? ' ' : char(p[c]);
        return s;
    };
    auto trimRight = [](std::string s) {
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    };
    std::string out;
    const int cols = buffer_->Cols();
    for (int r = sel_.StartRow; r <= sel_.EndRow; ++r) {
        const int from = r == sel_.StartRow ? sel_.StartCol : 0;
        const bool last = r == sel_.EndRow;
        if (!trimmed) {
            out += rowText(r, from, last ? sel_.EndCol : cols);
            continue;
        }
        if (!last) {
            out += trimRight(rowText(r, from, cols)) + "\r\n";
        } else if (sel_.BeyondRight) {
            out += trimRight(rowText(r, from, cols));
        } else {
            out += rowText(r, from, sel_.EndCol);
        }
    }
    return out;
}

void TTerminalWindow::CopySelection(int form)
{
    if (!sel_.Marked) return;
    const std::string text = SelectionText(form == 0);
    pf::Application().SetClipboardText(ClipboardTextOf(text));
    // Comes last, since clearing takes away the mark that SelectionText needs.
    ClearSelection();
}

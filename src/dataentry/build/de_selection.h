#pragma once
// The mouse selection on the painted host screen and the clipboard. A drag with the left button marks a
// stream of text (row after row, as in an editor), one with the right button a block of columns; marked
// cells are drawn in the active field's highlight colours on the screen panel. Copy takes the characters
// from the current-screen model, never from the controls laid over the fields; paste sends the clipboard
// text to the host as if it had been typed.
//
// Everything is governed by [Application] allowDEpanelCopyPaste (DESettings): without it the panels get
// no release and move handlers and a press only records its point. The press point itself is
// DEForm.DEMouseDownPoint, which the click reads too.
#include <QPoint>
#include <Qt>

#include <string>

struct TDESelectionState
{
    QPoint MouseUpPoint;
    bool DEdragLeftPending = false;
    bool DEdragRightPending = false;
    // The cells under the press and under the pointer during the drag, clamped to 0 .. ScreenRows + 1
    // and 0 .. ScreenCols + 1: 0 and one past the end stand for outside the screen on that side.
    int DragStartRow = 0, DragStartCol = 0;
    int DragEndRow = 0, DragEndCol = 0;
    int somethingIsSelected = 0;  // 0 none, 1 stream (left drag), 2 block (right drag)
    bool SelectionIsStream = false;
    // The selection, 1-based and inclusive, and the one last drawn (its start row -1 once cleared).
    int SelStartCol = 0, SelStartRow = 0, SelEndCol = 0, SelEndRow = 0;
    int ShownStartCol = 0, ShownStartRow = -1, ShownEndCol = 0, ShownEndRow = 0;
};
extern TDESelectionState DESelection;

void ResetDESelectionForTests();

// A selection exists (a click on the panels then belongs to it, not to the host).
bool DESelectionPresent();

// MousePosToCell: the screen cell under a point of display panel `panelTag` (1 the screen panel, 2..11
// a sub-window panel; `panelPos` its place on the form), clamped as the drag cells are. False, changing
// nothing, for a point on anything else (the container panel) or before the layout has a cell size.
bool DEMousePosToCell(int panelTag, const QPoint& panelPos, const QPoint& point, int& row, int& col);

// The selection's halves of the display panels' mouse events: the press (after the point was kept),
// the release and the moves of a drag. `button` is the button that changed, `held` the buttons down.
void DEPanelMouseDownSelection(int panelTag, const QPoint& panelPos, Qt::MouseButton button,
                               Qt::MouseButtons held, int x, int y);
void DEPanelMouseUp(Qt::MouseButton button, Qt::MouseButtons held, int x, int y);
void DEPanelMouseMove(int panelTag, const QPoint& panelPos, Qt::MouseButtons held, int x, int y);

// TDataEntryForm.ShowDEformSelection: the highlighted cells brought in line with the selection.
void DEShowDEformSelection();
// TDataEntryForm.ClearDEformSelection: the selection dropped and the screen painted again.
void DEClearDEformSelection();
// TDataEntryForm.HiliteChar / unHiliteChar: one screen-panel cell drawn highlighted or restored.
void DEHiliteChar(int row, int col);
void DEunHiliteChar(int row, int col);

// The selected text as copy puts it on the clipboard: screen bytes, pieces joined by CR LF, with Trim
// each piece without its trailing blanks. False (text untouched) when the selection is not valid; then
// `error` holds the message copy shows.
bool DESelectedText(bool trim, std::string& text, std::string& error);
// TDataEntryForm.copySelectedDEformToClipboard: the selected text to the clipboard, or the copy error.
void DEcopySelectedDEformToClipboard(bool trim);
// TDataEntryForm.pasteClipboardToTerminal: the clipboard's text to the host, line breaks included.
void DEpasteClipboardToTerminal();

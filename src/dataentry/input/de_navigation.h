#pragma once
// Field navigation and host-cursor placement. The host owns the cursor: each cursor report makes the
// control of the field under it the active one (de_focus.h), or parks the focus on the resting place
// when the cursor is outside every field. A click never moves the focus by itself: it asks the host to
// move its cursor (a field-leave message, a printed field number, a field-click message), or starts a
// walk towards the clicked field that every later cursor report continues (next-field / previous-field
// strings, arrows) until the cursor arrives, the walk is refused or AutoNavTimer gives up.
//
// The walk's target is SessionTimers.TargetEditField (0: no walk); fields are 1-based indexes into
// InputFields.Bevels. The state other parts read lives in DEFieldFocus and DEFocus; what only the walk
// itself uses is here. Everything runs on the main thread.
#include <string>

class QWidget;

struct TDENavigationState
{
    // The direction of the running walk (true: the target lies after the field the click came from),
    // and its value at the previous cursor report.
    bool NavigateDown = false;
    bool PrevNavigateDown = false;
    // The field painted cell by cell that is highlighted now, 0 none.
    int CharByCharFieldNdx = 0;
    // Row, first and last column of the active field (0 while none is active).
    int ActiveFieldRow = 0;
    int ActiveFieldCol = 0;
    int ActiveFieldLastCol = 0;
    // System mode 1: the host's mode word, the first 11 characters of row 24 trimmed ("QUERY",
    // "UPDATE", "ADD", "FIND"); empty otherwise.
    std::string ScreenModeWord;
    // The mouse moved over a field edit since its button went down.
    bool MouseMovedInEdit = false;
    // The last user input as the screen-to-form pass is told of it: 3 is a click, on LastInputField.
    int LastInputKind = 0;
    int LastInputField = 0;
};
extern TDENavigationState DENav;

// Navigation settings no other record holds.
struct TDENavSettings
{
    // [Keys] DEAutoFieldAdvance "Random": the host visits its fields in its own order; a walk only
    // nudges it on with the next-field string. ("Columns" is DataArrival.FieldAdvanceByColumns.)
    bool FieldAdvanceRandom = false;
    // [Messages] sendFieldClickMsgOnEditClick, handed over by the main window's settings load.
    bool SendFieldClickMsgOnEditClick = false;
};
extern TDENavSettings DENavSettings;

// [Keys] DEAutoFieldAdvance (default "Rows", compared case-sensitively): "Rows" both strategies off,
// "Columns" by columns on and random off, "Random" random on and by columns off; any other value leaves
// both as they were.
void ReadDEAutoFieldAdvance();

// TDataEntryForm.NewCursorPos: the host reported its cursor at (row, col), 1-based.
void NewCursorPos(int row, int col);

// The first step of a walk from the active field to field `target` (TargetEditField already set): the
// field-leave message with key 295 with the host message protocol; a character-mode host gets the left
// field's update and the first next-field / previous-field string.
void DESendWalkStart(int target);

// TDataEntryForm.positionCursor: unless ProgressNT, ESC and the left arrow when the host cursor is right of
// the active field's first column (the host takes the cursor to the field's start).
void positionCursor();
// TDataEntryForm.SendNavigationUpDnArrows: ESC "[B" (or ESC "[A") once for every row holding a field
// between the active field's row and the target field's row.
void SendNavigationUpDnArrows(int target);
// TDataEntryForm.AtStartOfBevel: a field starts at (row, col), or one starts at col - 1 and the screen
// holds "(" there.
bool AtStartOfBevel(int row, int col);
// TDataEntryForm.CUIcursorIn: field n (1..200) lies under the host cursor.
bool CUIcursorIn(int n);

// TDataEntryForm.SelectFieldByNumber: sends the number the host printed left of field n, with a carriage
// return.
void SelectFieldByNumber(int n);
// TDataEntryForm.IsLineNumberPrompt: the screen asks for a line number.
bool IsLineNumberPrompt();
// TDataEntryForm.sendFieldClickMsg: the field-click message for (row, col).
void sendFieldClickMsg(int row, int col);

// TDataEntryForm.incComboXMouseDown: the mouse went down on a pooled combo box.
void incComboXMouseDown(QWidget* sender);
// Attaches incComboXMouseDown to a pooled combo box (its edit and its button).
void DEWireIncComboMouse(QWidget* combo);

void ResetDENavigationForTests();

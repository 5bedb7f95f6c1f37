#pragma once
// The data-entry form's input state that its key handling, its field sends and its field navigation
// share. Each part keeps its own record; all run on the main thread.
#include <string>

// Field focus and navigation: where the host cursor is in the form's fields and where a click is taking
// it.
struct TDEFieldFocus
{
    // The field last entered in block mode (recorded when a field edit takes the focus; 0 none).
    int BlockFieldRow = 0;
    int BlockFieldCol = 0;
    // The last cursor report fell into a field whose control is active.
    bool InEditRegion = false;
    // The field that was active when a field was clicked, 0 none; the host cursor has left it since.
    int EditFieldWhenClicked = 0;
    bool EditFieldWhenClickedWasExited = false;
    // The host cursor at the last report, for the caret painter.
    int LastCursorRow = 0;
    int LastCursorCol = 0;
    // While above 0 (set by the yes/no dialogs and the field send) the Astrel family's cursor reports
    // are ignored.
    int NavDelayCount = 0;
    // 1 after a key other than Enter and Tab was typed on the resting place; every send resets it to 0.
    int LastKeySource = 0;
    // The active field at the previous cursor report during a navigation (0 when a click starts one),
    // and the one kept for the system-mode checks; a key that leaves a field clears both.
    int PrevEditField = 0;
    int PrevEditField2 = 0;
    // A combo box of the current field closed its list.
    bool IncComboClosedUp = false;
    // The user changed the combo box of the current field since entering it.
    bool ComboBoxChanged = false;
    // The field control last pressed with the mouse and its field number (the pop-up commands' target).
    int MouseDownFieldComponent = 0;
    int MouseDownFieldNumber = 0;
};
extern TDEFieldFocus DEFieldFocus;

// The key handling's state between keys.
struct TDEKeyState
{
    // Earliest time of the next replay of queued keys, on the program's elapsed-milliseconds clock.
    double KeyReplayTime = 0;
    // The next form key press is swallowed / left to the control untouched.
    bool EatNextKeyPress = false;
    bool IgnoreNextKeyPress = false;
    // Tab was pressed in an incremental combo: the next Tab dialog key takes the standard focus change.
    bool IncComboTabPending = false;
    // The previous virtual key under the Kelmar switch.
    int KelmarPrevKey = 0;
    // Characters typed while no field was active; the next field entered gets them at its caret.
    std::string SavedKeyStrokes;
    // The toggle states of Insert (on: overtype) and Caps Lock. The keyboard keeps no such state for
    // the program, so the form's key path keeps them: every Insert press flips InsertToggledOn, and
    // each letter typed tells by its case whether Caps Lock is on.
    bool InsertToggledOn = false;
    bool CapsLockToggled = false;
    // The compound-field edit whose mask the host cursor was last sent back to the first part of, 0 none.
    int CFMaskField = 0;
};
extern TDEKeyState DEKeys;

void ResetDEInputStateForTests();

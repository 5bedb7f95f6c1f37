#pragma once
// The data-entry form's keys: every keystroke made in the form becomes what the host expects, bytes for
// a character-mode host or key messages while the host message protocol is active.
//
// The handlers follow the classic key model of platform/app/key_events.h: the form previews each key
// (KeyDown, then KeyPress) before the focused control; a key-down handler consumes a key by setting it
// to 0, a key-press handler by setting the character to 0. Tab reaches the form as its dialog key
// (FormDialogKey) instead of its key down, as the classic dialog-key message does: when that handles
// the Tab the control never sees it, otherwise the standard focus change runs.
//
// What a key typed into a password field or on the resting place types is never logged: those log
// lines carry "*" in place of the character, and the key codes of character keys are masked the same way.
#include "platform/app/virtual_key_map.h"

class QWidget;
class TDataEntryForm;

// Binds the form's key preview and the handlers of its resting place, its saved-keystroke edit, its row
// strips and its display panels. Called once the form's components exist.
void DEWireFormKeys(TDataEntryForm& form);

// TDataEntryForm.FormKeyDown and FormKeyPress. The forwarding windows (custom forms, the HTML and
// screen-region pop-ups, the main window's message hook) call them too.
void FormKeyDown(int& key, pf::TShiftState shift);
void FormKeyPress(char& key);
// The CM_DIALOGKEY handler: true when the form handled the key (the message result 1); false lets the
// standard focus change run.
bool FormDialogKey(int key);
// The CM_WANTSPECIALKEY handler: the form wants Tab as a key of its own.
bool FormWantsSpecialKey(int key);

// The resting place's handlers (also those of the menu sub-window's view).
void CursorRestingPlaceKeyDown(int& key, pf::TShiftState shift);
void CursorRestingPlaceKeyPress(char& key);
void CursorRestingPlaceEnter();
void CursorRestingPlaceExit();
void SavedKeyStrokesEditEnter();
void SavedKeyStrokesEditExit();
void SavedKeyStrokesEditKeyPress(char& key);
// The display panels' and the row strips' key presses, and a click on a row strip.
void DEPanelXKeyPress(char& key);
void EditRowXKeyPress(char& key);
void EditRowXClick();

// TDataEntryForm.StepFieldInFormMode: local field stepping in whole-form editing mode.
void StepFieldInFormMode(int key);

// The resting place has the form's focus.
bool FocusOnRestingPlace();
// Whether a key's code or character is to be masked in the log: it types a character and goes to the
// resting place, the saved-keystroke edit or a password field.
bool IsTypingKey(int key);
bool SecretKeyTarget(const QWidget* target);

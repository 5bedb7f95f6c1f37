#pragma once
// The message handlers and session-state routines of the host message protocol that the dispatcher calls
// and that live with their own concerns: init and pop-ups, buttons, cursor and draw-screen, memo editor,
// status and menus, field layout and select lists, the session save and restore. Each handler reads the
// received header, body and text from mqProtocol.
class TGUIform;

// Init and pop-ups.
void mqInitMsg();        // 1
void mqPopupInitMsg();   // 6
void mqPopupEndMsg();    // 7
// Whether the init message enabled the data-entry form's raw-mode edit box.
bool mqRawModeEditEnabled();

// Buttons.
void mqButtonDefineMsg();  // 22
void mqButtonOpMsg();      // 23
// Takes host button definition n (0..49) off the screen.
void mqHideButton(int n);

// Cursor, draw-screen and miscellaneous.
void mqDrawScreenMsg();    // 3
void mqCursorMsg();        // 4
void mqMiscCommandMsg();   // 36
void mqRawPositionMsg();   // 41

// Memo editor.
void mqMemoEditorMsg();  // 42
void mqMemoTextMsg();    // 43
// Of the memo editor windows the first one in use and visible is marked unused, hidden and freed.
void mqCloseFirstVisibleMemo();

// Status, user messages and menus.
void mqMenuInitMsg();    // 8
void mqMenuEndMsg();     // 9
void mqUserMsg();        // 38
void mqStatusTextMsg();  // 39
void ClearStatusMsg();   // 40

// Field layout, field enter and select lists.
void mqFieldLayoutMsg();  // 10
void FieldEnterMsg();     // 12
void mqSelectInitMsg();   // 17
void mqSelectEndMsg();    // 18
// The select list window is shown.
bool mqSelectListVisible();

// The protocol session state: one saved slot and a stack of ten.
void mqSaveSession();
void mqRestoreSession();
void mqPushSessionState();
void mqPopSessionState();
void mqClearCurrentState();
// The saved slot holds a session (a restore would bring it back).
bool mqSavedSessionInUse();

// The packet commands' request for an embedded menu page is dropped.
void ClearEmbeddedPageRequest();

#pragma once
// What the data-entry form asks of the host message protocol's button definitions (not built yet).

// The host cell of host-defined button n (0..49) and the host pop-up it stands in (0: the screen itself);
// false, leaving the three at 0, when the host has defined no such button.
bool mqHostButtonCell(int n, int& row, int& col, int& subWindow);

// TMQmsgForm.mqBtnClick: host button n's keystrokes go to the host, or the active field's content with
// the button's field-leave message (1000 is the persistent Cancel button).
void mqBtnClick(int n);
// TMQmsgForm.mqKeyboardBtn: true when a field is active and host button n's keystrokes are all printable
// or CR; they are then typed into the active field.
bool mqKeyboardBtn(int n);

#pragma once
// What the data-entry form asks of the host message protocol's button definitions (not built yet).

// The host cell of host-defined button n (0..49) and the host pop-up it stands in (0: the screen itself);
// false, leaving the three at 0, when the host has defined no such button.
bool mqHostButtonCell(int n, int& row, int& col, int& subWindow);

// TMQmsgForm.mqBtnClick: host button n (0..49, 1000 the persistent Cancel) pressed: its keystrokes, or the
// active field's content with the button's field-leave message, go to the host (not built yet).
void mqBtnClick(int n);

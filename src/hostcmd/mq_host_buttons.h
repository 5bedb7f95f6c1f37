#pragma once
// What the data-entry form asks of the host message protocol's button definitions (not built yet).

// The host cell of host-defined button n (0..49) and the host pop-up it stands in (0: the screen itself);
// false, leaving the three at 0, when the host has defined no such button.
bool mqHostButtonCell(int n, int& row, int& col, int& subWindow);

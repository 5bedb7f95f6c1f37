#pragma once
// What the data-entry form's move asks of the host's selection list (not built yet;
// hostcmd/sl_form_follow.cpp).

// The selection list (TSLForm) is visible; its anchor cell (1-based host row and column); its position.
bool SLFormVisible();
void SLFormAnchor(int& row, int& col);
void SLFormSetPosition(int left, int top);

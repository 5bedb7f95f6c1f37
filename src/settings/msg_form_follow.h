#pragma once
// What the data-entry form's move asks of the HTML message window (not built yet;
// settings/msg_form_follow.cpp).

// The message window (TMSGform) exists and is visible.
bool MSGformVisible();
// TMSGform.PositionForm: the message window placed again relative to the data-entry form.
void MSGformPositionForm();
// TMSGform.DecideToHide: the message window closes itself when the host rectangle under it changed.
void MSGformDecideToHide();

#pragma once
// Idle step I-8: the program's dialogs in front of its other windows (not built yet;
// session/dialogs_in_front.cpp).

// When the application is active: the open message box, else the visible progress form, and then the
// visible access-password form come to the front; then, active or not, the visible ID-and-password form
// gets the focus (its notice logged once while nothing else is logged).
void BringDialogsToFront();

#pragma once
// The shared dialogs of the program (not built yet).

// Closes the access-password form (TLowLevelPWDform) when it is visible.
void CloseLowLevelPWDform();

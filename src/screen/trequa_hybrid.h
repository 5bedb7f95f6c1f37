#pragma once
// The Trequa family's hybrid screens (not built yet; the TGUIform one is in services/gui_form.h).

// TDataEntryForm.HandleTrequahybrid: a hybrid screen that is pending is shown.
void DEHandleTrequahybrid();

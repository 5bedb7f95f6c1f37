#pragma once
// The Trimbel menu recogniser (not built yet).

// TDataEntryForm.FindTrimbelMenu: looks for a Trimbel menu on the current screen.
void DEFindTrimbelMenu();
// TDataEntryForm.TrimbelMenuInUse: a Trimbel menu is shown in place of the screen.
bool DETrimbelMenuInUse();

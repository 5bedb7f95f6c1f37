#pragma once
// The Trimbel menu recogniser (not built yet).

// TDataEntryForm.FindTrimbelMenu: looks for a Trimbel menu on the current screen.
void DEFindTrimbelMenu();

#pragma once
// The mouse selection on the data-entry form's panels (not built yet).

// TDataEntryForm.ShowDEformSelection: shows the selection again after a rebuild.
void DEShowDEformSelection();
// TDataEntryForm.ClearDEformSelection: the mouse selection is taken away.
void DEClearDEformSelection();

#pragma once
// The mouse selection on the data-entry form's panels (not built yet). Its flag, DEformSelectionPresent,
// is kept with the form's state (data_entry_form.h).

// TDataEntryForm.ShowDEformSelection: shows the selection again after a rebuild.
void DEShowDEformSelection();
// TDataEntryForm.ClearDEformSelection: the mouse selection is taken away.
void DEClearDEformSelection();
// The selection half of TDataEntryForm.DEPanelMouseDown: a press at (x, y) in the client pixels of a
// display panel starts a selection or clears the one shown.
void DEPanelMouseDownSelection(int panelTag, int x, int y);
// TDataEntryForm.copySelectedDEformToClipboard: the mouse selection's text to the clipboard, each line
// trimmed when asked; pasteClipboardToTerminal: the clipboard's text to the host.
void DEcopySelectedDEformToClipboard(bool trim);
void DEpasteClipboardToTerminal();

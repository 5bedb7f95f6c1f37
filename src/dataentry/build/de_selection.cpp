#include "dataentry/build/de_selection.h"

#include "services/not_yet_built.h"

void DEShowDEformSelection()
{
    NotYetBuilt("TDataEntryForm.ShowDEformSelection");
}

void DEClearDEformSelection()
{
    NotYetBuilt("TDataEntryForm.ClearDEformSelection");
}

void DEPanelMouseDownSelection(int, int, int)
{
    NotYetBuilt("TDataEntryForm.DEPanelMouseDown selection");
}

void DEcopySelectedDEformToClipboard(bool)
{
    NotYetBuilt("TDataEntryForm.copySelectedDEformToClipboard");
}

void DEpasteClipboardToTerminal()
{
    NotYetBuilt("TDataEntryForm.pasteClipboardToTerminal");
}

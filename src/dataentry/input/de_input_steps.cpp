#include "dataentry/input/de_input_steps.h"

#include "services/not_yet_built.h"

TDEFieldFocus DEFieldFocus;

void DEDequeueKeysWhenNotInEditField()
{
    NotYetBuilt("TDataEntryForm.DequeueKeysWhenNotInEditField");
}

void DEActivateCRP()
{
    NotYetBuilt("TDataEntryForm.ActivateCRP");
}

void DEMakeComponentActive(int)
{
    NotYetBuilt("TDataEntryForm.MakeComponentActive");
}

bool DECUIcursorIn(int)
{
    NotYetBuilt("TDataEntryForm.CUIcursorIn");
    return false;
}

void DECursorFollowUp()
{
    NotYetBuilt("TDataEntryForm cursor follow-up");
}

void DEupdateDEmenu(const std::string&)
{
    NotYetBuilt("TDataEntryForm.updateDEmenu");
}

void DEupdateDEformPopupMenu(const std::string&)
{
    NotYetBuilt("TDataEntryForm.updateDEformPopupMenu");
}

bool DEAtStartOfBevel(int, int)
{
    NotYetBuilt("TDataEntryForm.AtStartOfBevel");
    return false;
}

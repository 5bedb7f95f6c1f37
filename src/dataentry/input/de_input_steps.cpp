#include "dataentry/input/de_input_steps.h"

#include "dataentry/input/de_focus.h"
#include "services/not_yet_built.h"


void DEDequeueKeysWhenNotInEditField()
{
    NotYetBuilt("TDataEntryForm.DequeueKeysWhenNotInEditField");
}

void DEActivateCRP()
{
    ActivateCRP();
}

void DEMakeComponentActive(int n)
{
    MakeComponentActive(n);
}

bool DEDequeueKeys(QWidget*)
{
    NotYetBuilt("TDataEntryForm.DequeueKeys");
    return false;
}

bool DESendUpdates(int, bool)
{
    NotYetBuilt("TDataEntryForm.SendUpdates");
    return false;
}

bool DEInsertToggledOn()
{
    NotYetBuilt("TDataEntryForm Insert toggle state");
    return false;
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

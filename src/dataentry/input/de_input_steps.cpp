/*
 * Forwards requests to the input side's own functions: the wrappers pass their arguments on
 * unchanged and hand back the callee's result, so rules about fields and queued keys belong in
 * those functions. Only the cursor follow-up has no callee and names itself to NotYetBuilt.
 */
#include "dataentry/input/de_input_steps.h"

#include "dataentry/input/de_field_send.h"
#include "dataentry/input/de_focus.h"
#include "dataentry/input/de_type_ahead.h"
#include "dataentry/input/de_navigation.h"
#include "services/not_yet_built.h"


void DEDequeueKeysWhenNotInEditField()
{
    DequeueKeysWhenNotInEditField();
}

void DEActivateCRP()
{
    ActivateCRP();
}

void DEMakeComponentActive(int n)
{
    MakeComponentActive(n);
}

bool DEDequeueKeys(QWidget* target)
{
    return DequeueKeys(target);
}

bool DESendUpdates(int mode, bool extra)
{
    return SendUpdates(mode, extra);
}

bool DECUIcursorIn(int index)
{
    return CUIcursorIn(index);
}

void DECursorFollowUp()
{
    NotYetBuilt("TDataEntryForm cursor follow-up");
}

bool DEAtStartOfBevel(int row, int col)
{
    return AtStartOfBevel(row, col);
}

/*
 * Switches the form's Lookup button for callers that need not check whether the form exists:
 * without a form or button the call does nothing.
 */
#include "dataentry/build/de_screen_services.h"

#include "dataentry/build/data_entry_form.h"
#include "services/not_yet_built.h"

#include <QToolButton>

TDEScreenFlags DEScreenFlags;

void SetDELookupButtonEnabled(bool enabled)
{
    if (TDataEntryForm* form = DataEntryForm(); form && form->LookupBtn) form->LookupBtn->setEnabled(enabled);
}

void FreeDEMenuTimer()
{
    NotYetBuilt("TDataEntryForm.QadrikMenuTimer.Free");
}

void ResetDEScreenFlagsForTests()
{
    DEScreenFlags = TDEScreenFlags{};
}

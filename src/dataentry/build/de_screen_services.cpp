#include "dataentry/build/de_screen_services.h"

#include "services/not_yet_built.h"

TDEScreenFlags DEScreenFlags;

void SetDELookupButtonEnabled(bool)
{
    NotYetBuilt("TDataEntryForm.LookupBtn");
}

void FreeDEMenuTimer()
{
    NotYetBuilt("TDataEntryForm.QadrikMenuTimer.Free");
}

void ResetDEScreenFlagsForTests()
{
    DEScreenFlags = TDEScreenFlags{};
}

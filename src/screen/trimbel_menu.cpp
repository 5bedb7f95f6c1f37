#include "screen/trimbel_menu.h"

#include "services/not_yet_built.h"

void DEFindTrimbelMenu()
{
    NotYetBuilt("TDataEntryForm.FindTrimbelMenu");
}

bool DETrimbelMenuInUse()
{
    NotYetBuilt("TDataEntryForm.TrimbelMenuInUse");
    return false;
}

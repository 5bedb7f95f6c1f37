#include "services/shared_dialogs.h"

#include "services/not_yet_built.h"

void CloseLowLevelPWDform()
{
    NotYetBuilt("TLowLevelPWDform.Close");
}

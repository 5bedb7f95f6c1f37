/*
 * Touches no window itself; the step only hands its name to NotYetBuilt.
 */
#include "session/dialogs_in_front.h"

#include "services/not_yet_built.h"

void BringDialogsToFront()
{
    NotYetBuilt("TGUIform.BringDialogsToFront");
}

/*
 * Holds the staging record; appending it queues nothing and only calls NotYetBuilt.
 */
#include "hostcmd/touch_controls.h"

#include "services/gui_form.h"
#include "services/not_yet_built.h"

tTouchControl NewTouchControl;

void TGUIform::addToTouchControl()
{
    NotYetBuilt("TGUIform.addToTouchControl");
}

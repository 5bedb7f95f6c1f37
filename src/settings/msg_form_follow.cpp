/*
 * Reports each request through NotYetBuilt and answers that the message window is not visible.
 */
#include "settings/msg_form_follow.h"

#include "services/not_yet_built.h"

bool MSGformVisible()
{
    NotYetBuilt("TMSGform.Visible");
    return false;
}

void MSGformPositionForm()
{
    NotYetBuilt("TMSGform.PositionForm");
}

void MSGformDecideToHide()
{
    NotYetBuilt("TMSGform.DecideToHide");
}

/*
 * Hands the idle steps' requests to NotYetBuilt by name and ignores their arguments.
 * TouchCommandsQueued differs: it reads TouchQueue.TouchControlPending, the flag
 * handleTouchControls tests before it takes the queue.
 */
#include "customforms/cde_idle_steps.h"

#include "hostcmd/touch_control.h"
#include "services/not_yet_built.h"

void CDEHideSubForm(int)
{
    NotYetBuilt("TCDEForm.HideSubForm");
}

void CDEDoIdleLoop()
{
    NotYetBuilt("TCDEForm.DoIdleLoop");
}

void CDEReloadCalendars()
{
    NotYetBuilt("TCDEForm.ReloadCalendars");
}

void CDEReloadComboBoxLists()
{
    NotYetBuilt("TCDEForm.ReloadComboBoxLists");
}

void CDEConvertTextFileToXLS(const std::string&, const std::string&)
{
    NotYetBuilt("TCDEForm.ConvertTextFileToXLS");
}

bool TouchCommandsQueued()
{
    return TouchQueue.TouchControlPending;
}

void CDEUpdateCustomScreen()
{
    NotYetBuilt("TCDEForm.UpdateCustomScreen");
}

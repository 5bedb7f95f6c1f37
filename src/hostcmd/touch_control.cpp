#include "hostcmd/touch_control.h"

#include "services/gui_form.h"
#include "services/not_yet_built.h"

tTouchControl NewTouchControl;

void TGUIform::addToTouchControl()
{
    NotYetBuilt("TGUIform.addToTouchControl");
}

void ReserveTouchControl(const std::string&, int, int)
{
    NotYetBuilt("TouchControl direct reservation");
}

void ResetTouchControlForTests()
{
    NewTouchControl = tTouchControl{};
}

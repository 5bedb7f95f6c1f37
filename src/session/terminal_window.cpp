#include "session/terminal_window.h"

#include "services/not_yet_built.h"

bool Terminal1ControlVisible()
{
    NotYetBuilt("Terminal1.Visible");
    return false;
}

void ShowTerminal1Control()
{
    NotYetBuilt("Terminal1.Show");
}

void DeactivateTerminal1Control()
{
    NotYetBuilt("Terminal1.Active");
}

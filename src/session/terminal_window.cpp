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

void SizeTerminal1Control(int, int)
{
    NotYetBuilt("Terminal1.Columns and Rows");
}

void Terminal1ControlSize(int& width, int& height)
{
    NotYetBuilt("Terminal1.Width and Height");
    width = height = 0;
}

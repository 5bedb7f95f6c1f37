// The raw terminal view of the main window (not built yet).
#include "session/raw_terminal.h"

#include "services/gui_form.h"
#include "services/not_yet_built.h"

TRawTerminalState RawTerminal;

void TGUIform::RawTermStart()
{
    NotYetBuilt("TGUIform.RawTermStart");
}

void TGUIform::RawTermEnd()
{
    NotYetBuilt("TGUIform.RawTermEnd");
}

void ResetRawTerminalForTests()
{
    RawTerminal = TRawTerminalState{};
}

void TGUIform::SetRawTermPanelLeft(int)
{
    NotYetBuilt("TGUIform.RawTermPanel1.Left");
}

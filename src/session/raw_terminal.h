#pragma once
// The raw terminal view's state (TGUIform::RawTermStart and RawTermEnd, session/raw_terminal.cpp).

struct TRawTerminalState
{
    // [TerminalMode] UseTermModePanel: the raw terminal is drawn inside the data-entry form's panel
    // rather than in the terminal window.
    bool UseTermModePanel = true;
};
extern TRawTerminalState RawTerminal;

void ResetRawTerminalForTests();

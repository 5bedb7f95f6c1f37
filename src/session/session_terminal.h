#pragma once
// The main window's terminal, Terminal1: the buffer that carries the host session and its emulator.
// The screen refresh reads the host screen from it.
#include "platform/term/emulator.h"
#include "session/terminal_buffer.h"

#include <memory>
#include <string>

struct TSessionTerminal
{
    std::unique_ptr<pf::TEmulator> Emulator;
    std::unique_ptr<TBuffer> Buffer;
};
extern TSessionTerminal Terminal1;

// A fresh Terminal1 of the given kind: rows = page height, the emulator attached. Returns false (and
// leaves Terminal1 empty) when the buffer refuses the size.
bool CreateTerminal1(pf::TEmuType emulation, int rows, int cols, TBufferOwner* owner = nullptr);

// Frees Terminal1 (the emulator after the buffer).
void DestroyTerminal1();

// The text of page row `row` (1-based) of Terminal1 as the host drew it, up to its first NUL; empty
// without a terminal or outside the page.
std::string TerminalRowText(int row);

void ResetSessionTerminalForTests();

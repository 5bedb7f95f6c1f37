#pragma once
// The main window's terminal, Terminal1: the buffer that carries the host session and its emulator.
// The screen refresh reads the host screen from it.
#include "platform/term/emulator.h"
#include "session/terminal_buffer.h"

#include <QFont>

#include <memory>
#include <string>

class TTerminalWindow;
class TGUIform;

struct TSessionTerminal
{
    std::unique_ptr<pf::TEmulator> Emulator;
    std::unique_ptr<TBuffer> Buffer;
    // The terminal's emulation as the emulator set-up chose it (SetTerminal1Emulation).
    pf::TEmuType EmuKind = pf::etANSI;
    bool ZebrinGUIMode = false;  // the emulator's switch: an attribute change takes one cell
    // The terminal's own options as the configuration sets them (ApplyTerminalSettings); every new
    // buffer starts with them.
    bool DestructiveBackspace = true;
    bool AutoWrap = true;
    int BackgroundColor = -2147483633;  // a colour value of the configuration; the system button face
    // The control that shows the buffer on the main window (owned by its parent widget); null without
    // a main window (replay, headless tests).
    TTerminalWindow* Window = nullptr;
    // The terminal font setting (the main window's terminal font label).
    QFont Font = DefaultTerminalFont();
    static QFont DefaultTerminalFont();
};
extern TSessionTerminal Terminal1;

// A fresh Terminal1 with the chosen emulation: rows = page height, the emulator attached; the owner
// window is Terminal1.Window unless another is given. Returns false
// (and leaves Terminal1 without buffer and emulator) when the buffer refuses the size.
bool CreateTerminal1(int rows, int cols, TBufferOwner* owner = nullptr);
// The same with an emulator of the given kind (a replay or a test picks its own); the Zebrin GUI mode
// switch is still the chosen one.
bool CreateTerminal1(pf::TEmuType emulation, int rows, int cols, TBufferOwner* owner = nullptr);

// SetTerminal1Emulation: services/subsystem_calls.h.

// Frees Terminal1 (the emulator after the buffer).
void DestroyTerminal1();

// The text of page row `row` (1-based) of Terminal1 as the host drew it, up to its first NUL; empty
// without a terminal or outside the page.
std::string TerminalRowText(int row);
// That text holds `text` at or after the 0-based position `from`.
bool TerminalRowContains(int row, const std::string& text, std::size_t from = 0);

// Gives Terminal1's control the configured background colour (Terminal1.BackgroundColor) and repaints
// it; without the control nothing happens. The control shows it where it has no host screen to show.
void ShowTerminal1Colour();

// Makes Terminal1's control inside the main window's raw-terminal panel: its cursor and column events go
// to the main window, its keys to the port of the session's connection.
void CreateTerminal1Window(TGUIform& form);

void ResetSessionTerminalForTests();

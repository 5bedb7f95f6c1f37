#pragma once
// The main window's terminal control, Terminal1's face on the screen (not built yet).

// The terminal control is visible.
bool Terminal1ControlVisible();
// Shows the terminal control and makes it the main window's active control.
void ShowTerminal1Control();
// Switches the terminal control off: it no longer takes host data or keys (the IBM 3151 emulation
// draws elsewhere).
void DeactivateTerminal1Control();
// The terminal control shows cols display columns and rows display rows (its size follows the font).
void SizeTerminal1Control(int cols, int rows);
// The terminal control's size in pixels (zero while it is not built).
void Terminal1ControlSize(int& width, int& height);

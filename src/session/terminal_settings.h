#pragma once
// The terminal options of the configuration: [TerminalMode] DestructiveBackSpace (only the exact value
// "False" switches it off; anything else leaves the terminal's own setting), [TerminalMode] AutoWrap
// (when present, on only for "True"; absent, the terminal's own automatic margins stay on) and [Colors]
// TerminalColor (the background, shown by the terminal control at once). The main window's creation and the
// replay tool both apply them through this one routine, so a replayed stream shows what the program
// shows with that configuration.
namespace pf {
class TIniFile;
}

void ApplyTerminalSettings(const pf::TIniFile& ini);

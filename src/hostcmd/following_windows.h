#pragma once
// What the main window's layout and creation ask of the host-driven windows
// (hostcmd/following_windows.cpp): the user-prompt and report windows take the main window's size, and
// the main window's system menu commands.

// The user-prompt window (TUserPromptForm) and the report window take a width and a height; nothing
// happens to one that does not exist.
void UserPromptFormSetSize(int width, int height);
void ReportFormSetSize(int width, int height);

// The main window's system menu commands "Print &Screen" and "&Print Window".
constexpr int SysCmdPrintScreen = 256;
constexpr int SysCmdPrintWindow = 272;
// The main window's handling of a system command from its system menu: the two captures, while
// [Menus] addPrintScreenToSystemMenu is on; true when the command was consumed, false for the default
// handling. The window's minimise and restore come from the window manager, not through here.
bool MainWindowSysCommand(int command);

#include "session/terminal_settings.h"

#include "platform/ini/ini_file.h"
#include "session/session_terminal.h"

void ApplyTerminalSettings(const pf::TIniFile& ini)
{
    TSessionTerminal& t = Terminal1;
    if (ini.ReadString("TerminalMode", "DestructiveBackSpace", "True") == "False") t.DestructiveBackspace = false;
    // Without the key the terminal keeps its own automatic margins, which the terminal descriptions of
    // the emulations promise and curses programs rely on (a full row runs on into the next one).
    if (ini.ValueExists("TerminalMode", "AutoWrap"))
        t.AutoWrap = ini.ReadString("TerminalMode", "AutoWrap", "False") == "True";
    t.BackgroundColor = ini.ReadInteger("Colors", "TerminalColor", -2147483633);
    ShowTerminal1Colour();
    if (t.Buffer) {
        t.Buffer->DestructiveBackspace = t.DestructiveBackspace;
        t.Buffer->AutoWrap = t.AutoWrap;
    }
}

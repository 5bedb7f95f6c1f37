#pragma once
// The windowed-terminal packets (41-49) of the Tenzor family with the terminal type "zebringui": the host
// saves a screen rectangle into a numbered slot before it draws a window over it and restores it by
// number, names custom screen files to open or capture, shows message boxes and coded screens. The
// handler (HandleWindowedTerminalPacket, hostcmd/packet_handlers.h) answers the host at once where the
// host waits for it: a slot number and DEL, "101" and DEL for a failure, or $80 "N".
#include <string>

struct TWindowedTerminalState
{
    // The custom screen file packet 44 or 45 named (program-style, in the form folder) and, from 44,
    // its name part; the designer's screen capture reads both.
    std::string TenzorScreenFile;
    std::string TenzorScreenName;
    // The custom screen file the main custom form shows (packet 44 in design mode).
    std::string CustomScreenFileName;
    // Packet 45 in design mode: the designer captures the host screen into TenzorScreenFile once the
    // host has described its input fields (data tunnel).
    bool CaptureCUIpending1 = false;
};
extern TWindowedTerminalState WindowedTerminal;

// The answers the host waits for.
extern const std::string SlotFailedAnswer;  // "101" DEL: no slot (101 lies outside the 100 slots)
extern const std::string FileDoneAnswer;    // $80 "N"

// A folder or file name part a host may give: letters, digits, "_" and "-" only, not empty.
bool IsPlainNameToken(const std::string& part);
// Packets 44 and 45: the custom screen file FormFolder + folder + "\" + name + ".dat", or empty when a
// part is not a plain name token or the result would lie outside the form folder.
std::string TenzorScreenFileName(const std::string& folder, const std::string& name);

void ResetWindowedTerminalForTests();

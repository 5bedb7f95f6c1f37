#pragma once
// The command packet interpreter: the handler of packet 5, "(@" WORD "," arguments "@)".
//
// The packet text is split into fields (hostcmd/command_packet_text.h) and the word is tested against
// every row of the command index in its order (CommandIndex in command_packets.cpp). Most commands only
// raise a pending flag for the idle step machine, answer a question through OutputString, or queue a touch
// command for the custom forms (hostcmd/touch_control.h). A failure is logged with the command's tag
// followed by the packet text; only a few commands answer the host when they fail.
//
// The packet is in-band: any text the host application displays can hold one. The commands that act
// outside the session (run a program, delete or write a file, zip, mail, read a file back, set the path
// variable) run only when the main configuration file names their word in [Security] HostCommands
// (comma-separated, empty by default). A refused command is logged with its "msg1" tag and the reason,
// and answers as a failed one does.
#include <string>

class TGUIform;
struct TCommandPacket;

// The state the command packets keep for later steps.
struct TCommandPacketState
{
    bool CSEDITpending = false;         // the host opened the custom form designer
    std::string CustomScreenFileName;   // the file the host opened the designer on
};
extern TCommandPacketState CommandPackets;

// Interprets one command packet text, as packet 5 (or the DataFlex log-on packet) collected it.
void InterpretCommandPacket(TGUIform& form, const std::string& packetText);

// True when [Security] HostCommands names the word (any letter case, blanks around names ignored).
bool HostCommandAllowed(const std::string& word);
// The command words that act outside the session and need the allow-list.
bool HostCommandNeedsPermission(const std::string& word);

// The named-value reply: the name and the value framed by the configured delimiters (DelimiterD1 name
// DelimiterD1 value DelimiterD2 DelimiterD4), or for the Halbek family 0xFD name 0xFD value 0xFE CR.
std::string NamedValueReply(const std::string& name, const std::string& value);

void ResetCommandPacketsForTests();

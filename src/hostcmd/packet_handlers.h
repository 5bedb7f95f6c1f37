#pragma once
// What a completed in-band packet does: the matcher hands each one to the handler of its packet number.
//
//   5            the command packet: "(@", a command word and arguments, "@)"
//   1-4, 6-31, 40  the family packets: screen marks, prompts, the message-protocol marker
//   41-49        the windowed-terminal packets of the Tenzor family
//   32 (outside the DataFlex type), 33-39, 50: no handler
#include <functional>

class TGUIform;
struct tMyPacket;

// Runs the handler of a packet number; `source` is the completed definition whose collected text the
// handler reads (for the DataFlex log-on packet, handled as a command packet, that is packet 32).
void RunPacketHandler(TGUIform& form, int handlerNo, const tMyPacket& source);
// True when a packet number has a handler.
bool PacketHasHandler(int handlerNo);

struct TPacketHandlerState
{
    // Called with the handler number and the definition before the handler runs: the matcher's tests
    // watch the dispatch through it.
    std::function<void(int handlerNo, const tMyPacket& source)> OnDispatch;
    // Packet 7 saw a host "<OK>" message box (the packet is disabled until the box is dealt with).
    bool ProgressOkBoxPending = false;
    // The host switched the terminal into the Unibol reserved mode (in-band packets 1, 2, 3 and 17; packet
    // 18 ends it): Enter goes out as the data-entry form's EnterKeySequence after a navigation choice.
    bool ReservedModeFlag = false;
};
extern TPacketHandlerState PacketHandlers;

// The handlers, by group: the family packets in hostcmd/family_packets.cpp, the windowed-terminal packets
// in hostcmd/windowed_terminal_packets.cpp.
void HandleCommandPacket(TGUIform& form, const tMyPacket& source);
void HandleFamilyPacket(TGUIform& form, int packetNo, const tMyPacket& source);
void HandleWindowedTerminalPacket(TGUIform& form, int packetNo, const tMyPacket& source);

// ClearPacketCommandFlags and the Ensure... routines of the host dialog windows the family packets show
// (created once and kept until the program ends) are declared with the services that call them
// (services/subsystem_calls.h).

void ResetPacketHandlersForTests();

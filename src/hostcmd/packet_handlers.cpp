/*
 * Routes a completed packet to one of three handler groups by its number. GroupOf alone maps
 * numbers to groups, so PacketHasHandler and RunPacketHandler cannot disagree. Command packets
 * have their collected text taken out here and interpreted; the other two groups receive the
 * number and the definition unchanged.
 */
#include "hostcmd/packet_handlers.h"

#include "dataentry/build/de_screen_services.h"
#include "hostcmd/command_packets.h"
#include "hostcmd/packets.h"
#include "session/data_arrival.h"
#include "services/not_yet_built.h"
#include "services/subsystem_calls.h"

TPacketHandlerState PacketHandlers;

namespace {

enum class THandlerGroup { None, Command, Family, WindowedTerminal };

THandlerGroup GroupOf(int handlerNo)
{
    // Number 5 must be tested first, since it also lies within 1 to 31; 32 to 39 and 50 end up as
    // None.
    if (handlerNo == 5) return THandlerGroup::Command;
    if ((handlerNo >= 1 && handlerNo <= 31) || handlerNo == 40) return THandlerGroup::Family;
    if (handlerNo >= 41 && handlerNo <= 49) return THandlerGroup::WindowedTerminal;
    return THandlerGroup::None;
}

}  // namespace

bool PacketHasHandler(int handlerNo)
{
    return GroupOf(handlerNo) != THandlerGroup::None;
}

void RunPacketHandler(TGUIform& form, int handlerNo, const tMyPacket& source)
{
    const THandlerGroup group = GroupOf(handlerNo);
    if (group == THandlerGroup::None) return;
    // The observer sees only numbers that have a handler; an empty std::function is skipped
    // because calling it would throw.
    if (PacketHandlers.OnDispatch) PacketHandlers.OnDispatch(handlerNo, source);
    switch (group) {
    case THandlerGroup::Command: HandleCommandPacket(form, source); break;
    case THandlerGroup::Family: HandleFamilyPacket(form, handlerNo, source); break;
    case THandlerGroup::WindowedTerminal: HandleWindowedTerminalPacket(form, handlerNo, source); break;
    case THandlerGroup::None: break;
    }
}

void HandleCommandPacket(TGUIform& form, const tMyPacket& source)
{
    InterpretCommandPacket(form, PacketData(source));
}

void ClearPacketCommandFlags()
{
    // A packet table set up afresh starts without the holds an earlier host asked for: the string
    // triggers act again (PAUSE) and the data-entry form offers drop-down lists again (DD-).
    DataArrival.pauseScreen = false;
    DEScreenFlags.InhibitDropDowns = false;
}

void ResetPacketHandlersForTests()
{
    PacketHandlers = TPacketHandlerState{};
}

#pragma once
// The family packets (1-4, 6-31, 40): marks a host family leaves in the screen stream. Their handler
// (HandleFamilyPacket, hostcmd/packet_handlers.h) runs inside the matcher while host bytes are still
// arriving, so it only raises flags, starts timers or switches the terminal mode; the idle step, the
// screen flow and the data-entry display act once the host has paused.
//
// Most flags the handler raises live with the step that works them off (session/idle_step.h,
// screen/finder_settings.h, hostcmd/host_messages.h, ...); what only this handler writes is here.
#include <string>

struct tMyPacket;

struct TFamilyPacketState
{
    // A frame line (packets 19 and 21) arrived while the lookup panel closes.
    bool HorzOrVertLineDuringLKPClosePending = false;
};
extern TFamilyPacketState FamilyPackets;

// Packets 6 and 13: the menu-as-lookup text is a data-entry screen (true) or a menu (false). Empty
// text, or a last eight characters that hold a cursor move with one or two digits for row and column,
// or that end with the frame's bottom-right corner, make it a data-entry screen.
bool MenuAsLookupIsDataEntry(const std::string& text);

void ResetFamilyPacketsForTests();

#pragma once
// The matcher that watches every host byte for the in-band packets.
//
// The matcher only observes: it never removes a byte, so the terminal shows every byte of a packet. Each
// of the 50 definitions keeps its own match state, so one byte can advance several definitions and
// overlapping definitions run side by side. A completed definition runs the handler of its packet number
// (hostcmd/packet_handlers.h) and is reset.
#include "services/records/packet_table.h"

// One byte through one definition, by its state; returns the state afterwards (2: complete). The number
// names the definition in the log lines of an overflow.
unsigned char StepPacket(tMyPacket& packet, int number, unsigned char byte);

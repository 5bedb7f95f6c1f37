/*
 * Defines the one shared set of marks and restores its defaults.
 */
#include "hostcmd/packet_marks.h"

TPacketMarks PacketMarks;

void ResetPacketMarksForTests()
{
    PacketMarks = TPacketMarks{};
}

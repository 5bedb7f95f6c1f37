#pragma once
// Marks that the packet matcher and the host's lookup reader leave for the idle step machine, which reads
// and clears them.

struct TPacketMarks
{
    // A CR follows the next host dialog answer once (the mark is then cleared).
    bool OneShotCR = false;
    // The host's lookup packet was handled; the end of the lookup clears it.
    bool LookupHandled = false;
    // The lookup reader's box mode (application type 1): the lookup is a framed box whose bottom-right
    // corner cell it saved, with the matcher's marks of a lookup box and of a change in it.
    bool LookupBoxMode = false;
    int LookupCornerRow = 0, LookupCornerCol = 0;
    bool LookupBoxMarked = false;
    bool LookupChangeMarked = false;
};
extern TPacketMarks PacketMarks;

void ResetPacketMarksForTests();

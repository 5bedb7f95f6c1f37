#pragma once
// The packet table for the host family in force: which in-band packets the matcher watches for.
#include <string>

// Start strings of the Unibol family's reserved-mode packets.
extern const std::string PacketStartOne;
extern const std::string PacketStartTwo;

// The packet table for the application type and the switches as they are now (Families, FamilySettings),
// in its fixed order: later rows replace earlier ones for the same number.
void DefinePacketTable();
// Packets 41 to 49 of the windowed-terminal mode (Tenzor with the terminal type "zebringui").
void DefineZebrinPackets();

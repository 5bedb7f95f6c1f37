#pragma once
// The in-band packets: short byte sequences that host applications embed in the terminal stream, and the
// matcher that watches every host byte for them.
//
// The matcher only observes: it never removes a byte, so the terminal shows every byte of a packet. Each
// of the 50 definitions keeps its own match state, so one byte can advance several definitions and
// overlapping definitions run side by side. A completed definition runs the handler of its packet number
// (hostcmd/packet_handlers.h) and is reset.
#include <array>
#include <string>

constexpr int MaxPackets = 50;
constexpr int MaxPacketData = 4096;

struct tMyPacket
{
    std::string pStart;                                // the packet begins when these bytes arrive in a row
    std::string pEnd;                                  // empty: no end string
    std::array<unsigned char, MaxPacketData> pData{};  // pData[0] is position 1
    int pDataNdx = 1;                                  // next free position of pData (1 = empty)
    int pStartNdx = 1;                                 // position in pStart of the next byte expected
    int pEndNdx = 1;                                   // position in pEnd of the next byte expected
    int pMaxLength = 0;  // limit on pCount, 0 or less: none; with pEndByCount the exact length
    int pCount = 0;      // bytes of the packet in progress, start-string bytes included
    bool pEnabled = false;
    bool pKeepStart = false;   // matched start bytes are stored
    bool pKeepEnd = false;     // end-string bytes stay in pData on completion
    bool pStoreData = false;   // bytes after the start string are stored
    bool pEndByCount = false;  // ends when pCount reaches pMaxLength; pEnd is not used
    unsigned char pState = 0;  // 0 seeking the start string, 1 collecting, 2 complete
};

struct TPacketState
{
    std::array<tMyPacket, MaxPackets + 1> MyPackets;  // 1..50 by packet number; slot 0 unused
    unsigned char StuffChar = 0;                      // the byte the next CheckPackets call matches
    std::string PacketText;     // collected text of the last command or menu-as-lookup packet
    bool TunnelActive = false;  // a data tunnel is open: the string triggers set and clear it
};
extern TPacketState Packets;

// Definition n (1 to 50); out-of-range numbers give a scratch definition that is never matched.
tMyPacket& MyPacket(int n);
// The collected text of a definition: pData from position 1 up to pDataNdx minus 1.
std::string PacketData(const tMyPacket& packet);

// One byte through one definition, by its state; returns the state afterwards (2: complete). The number
// names the definition in the log lines of an overflow.
unsigned char StepPacket(tMyPacket& packet, int number, unsigned char byte);
// Back to seeking: the three indexes 1, pCount 0, pState 0. Strings and flags stay.
void ResetPacketMatch(tMyPacket& packet);

// Writes a definition's strings, limit and flags and resets its three indexes; pCount and pState are
// left as they are, so a packet partly matched goes on.
void DefinePacket(int n, const std::string& start, const std::string& end, int maxLength, bool enabled,
                  bool keepStart, bool keepEnd, bool storeData);

// Start strings of the Unibol family's reserved-mode packets.
extern const std::string PacketStartOne;
extern const std::string PacketStartTwo;

// The packet table for the application type and the switches as they are now (Families, FamilySettings),
// in its fixed order: later rows replace earlier ones for the same number.
void DefinePacketTable();
// Packets 41 to 49 of the windowed-terminal mode (Tenzor with the terminal type "zebringui").
void DefineZebrinPackets();

void ResetPacketsForTests();

#pragma once
// The in-band packet definitions: the 50 short byte sequences that host applications embed in the terminal
// stream, each with its own match state. The emulator set-up writes them (services/packet_table_setup.h);
// the matcher of the host command channels watches every host byte against them (hostcmd/packets.h).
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

// Back to seeking: the three indexes 1, pCount 0, pState 0. Strings and flags stay.
void ResetPacketMatch(tMyPacket& packet);

// Writes a definition's strings, limit and flags and resets its three indexes; pCount and pState are
// left as they are, so a packet partly matched goes on.
void DefinePacket(int n, const std::string& start, const std::string& end, int maxLength, bool enabled,
                  bool keepStart, bool keepEnd, bool storeData);

void ResetPacketsForTests();

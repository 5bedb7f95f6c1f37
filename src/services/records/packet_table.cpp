/*
 * Keeps the packet definitions and their match positions in one shared table, reached by packet
 * number through a range-checked accessor.
 */
#include "services/records/packet_table.h"

#include <algorithm>

TPacketState Packets;

namespace {
tMyPacket ScratchPacket;
}  // namespace

tMyPacket& MyPacket(int n)
{
    if (n < 1 || n > MaxPackets) {
        // Cleared on every bad number, so nothing written through an earlier scratch reference is
        // seen by the next caller.
        ScratchPacket = tMyPacket{};
        return ScratchPacket;
    }
    return Packets.MyPackets[static_cast<size_t>(n)];
}

std::string PacketData(const tMyPacket& packet)
{
    // The index is one past the last byte, so 4 means three bytes are stored; 1 gives empty text.
    const int length = std::min(packet.pDataNdx - 1, MaxPacketData);
    if (length <= 0) return std::string();
    return std::string(reinterpret_cast<const char*>(packet.pData.data()), static_cast<size_t>(length));
}

void ResetPacketMatch(tMyPacket& p)
{
    p.pStartNdx = 1;
    p.pEndNdx = 1;
    p.pDataNdx = 1;
    p.pCount = 0;
    p.pState = 0;
}

void DefinePacket(int n, const std::string& start, const std::string& end, int maxLength, bool enabled,
                  bool keepStart, bool keepEnd, bool storeData)
{
    // Without this return the values would land in the scratch definition.
    if (n < 1 || n > MaxPackets) return;
    tMyPacket& p = MyPacket(n);
    p.pStart = start;
    p.pEnd = end;
    p.pMaxLength = maxLength;
    p.pDataNdx = 1;
    p.pStartNdx = 1;
    p.pEndNdx = 1;
    p.pEnabled = enabled;
    p.pKeepStart = keepStart;
    p.pKeepEnd = keepEnd;
    p.pStoreData = storeData;
}

void ResetPacketsForTests()
{
    Packets = TPacketState{};
}

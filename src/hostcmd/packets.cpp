#include "hostcmd/packets.h"

#include "hostcmd/packet_handlers.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "session/trigger_settings.h"

#include <algorithm>

namespace {

constexpr int kDataFlexType = 6;
constexpr int kCommandPacket = 5;
constexpr int kDataFlexLogonPacket = 32;

void LogWhenEnabled(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

void ResetWithLog(tMyPacket& p, int number, const char* what)
{
    ResetPacketMatch(p);
    LogWhenEnabled("P" + std::to_string(number) + what);
}

}  // namespace

unsigned char StepPacket(tMyPacket& p, int number, unsigned char byte)
{
    if (p.pState == 0) {
        const int startLength = static_cast<int>(p.pStart.size());
        if (startLength == 0) return p.pState;  // nothing to seek: never starts
        if (p.pStartNdx < 1 || p.pStartNdx > startLength) p.pStartNdx = 1;
        const unsigned char expected =
            static_cast<unsigned char>(p.pStart[static_cast<size_t>(p.pStartNdx - 1)]);
        if (byte == expected) {
            ++p.pCount;
            if (p.pStartNdx == startLength)
                p.pState = (p.pEnd.empty() && !p.pEndByCount) ? 2 : 1;
            else
                ++p.pStartNdx;
            if (p.pKeepStart && p.pDataNdx >= 1 && p.pDataNdx <= MaxPacketData) {
                p.pData[static_cast<size_t>(p.pDataNdx - 1)] = byte;
                ++p.pDataNdx;
            }
        } else if (p.pStartNdx > 1) {
            // A broken partial match: the byte is not tried as a new start ("((@" hides the command
            // packet). Nor does it count toward the next match: a count carried over would end a packet
            // that ends by count one byte early and drop a packet that fits its maximum.
            p.pStartNdx = 1;
            p.pDataNdx = 1;
            p.pCount = 0;
        }
        return p.pState;
    }

    if (p.pState != 1) return p.pState;

    ++p.pCount;
    if (p.pMaxLength > 0 && p.pCount > p.pMaxLength) {
        ResetWithLog(p, number, ".pMaxLength");
        return p.pState;
    }
    bool overflowed = false;
    if (p.pStoreData) {
        if (p.pDataNdx > MaxPacketData || p.pDataNdx < 1) {
            // The definition starts over, yet the byte is still tested against the end below: a one-byte
            // end completes the packet with nothing collected.
            ResetWithLog(p, number, ".pDataMax");
            overflowed = true;
        } else {
            p.pData[static_cast<size_t>(p.pDataNdx - 1)] = byte;
            ++p.pDataNdx;
        }
    }
    if (p.pEndByCount) {
        if (p.pCount == p.pMaxLength) p.pState = 2;
        return p.pState;
    }
    const int endLength = static_cast<int>(p.pEnd.size());
    if (endLength == 0) return p.pState;
    if (p.pEndNdx < 1 || p.pEndNdx > endLength) p.pEndNdx = 1;
    if (byte == static_cast<unsigned char>(p.pEnd[static_cast<size_t>(p.pEndNdx - 1)])) {
        if (p.pEndNdx == endLength) {
            p.pState = 2;
            if (!p.pKeepEnd) p.pDataNdx = std::max(1, p.pDataNdx - endLength);
        } else {
            ++p.pEndNdx;
        }
    } else {
        // Not retried as the first end byte: "@@)" does not end a packet ending in "@)".
        p.pEndNdx = 1;
    }
    // A definition that started over seeks its start with nothing of its end matched.
    if (overflowed && p.pState != 2) p.pEndNdx = 1;
    return p.pState;
}

void TGUIform::CheckPackets()
{
    if (Packets.TunnelActive) return;
    const unsigned char byte = Packets.StuffChar;
    for (int n = 1; n <= MaxPackets; ++n) {
        tMyPacket& p = MyPacket(n);
        if (!p.pEnabled) continue;
        if (StepPacket(p, n, byte) != 2) continue;

        p.pCount = 0;
        if (!TrigSettings.DisableAllKeys) {
            int handler = n;
            if (Families.AppTypeCode == kDataFlexType && n == kDataFlexLogonPacket) {
                // The DataFlex log-on screen opens the menu page as if the host had asked for it.
                LogWhenEnabled("Fake-P5");
                const char* command = "M,LM.HTM";
                for (int i = 0; i < 8; ++i)
                    p.pData[static_cast<size_t>(i)] = static_cast<unsigned char>(command[i]);
                p.pDataNdx = 9;
                handler = kCommandPacket;
            }
            RunPacketHandler(*this, handler, p);
        }
        ResetPacketMatch(MyPacket(n));
    }
}

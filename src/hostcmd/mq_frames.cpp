/*
 * Reads message frames out of the circular receive buffer and packs headers for sending. A
 * received header's lengths have to pass mqLengthsValid before mqRingAdvance turns them into an
 * end position, because a negative count is not wrapped back; mqMessageComplete then tests that
 * end against the writer. Ring positions start at 1, offsets into the copied strings at 0.
 */
#include "hostcmd/mq_frames.h"

#include "session/receive_ring.h"

namespace {

unsigned char At(const TReceiveRing& ring, int pos)
{
    return ring.nB1[static_cast<std::size_t>(pos)];
}

}  // namespace

int mqRingAdvance(int from, long long count)
{
    // With a ring of 100000, 99990 advanced by 20 gives 100010 and wraps to 10; position 100000
    // itself is a valid slot and stays.
    long long p = from + count;
    while (p > ReceiveRingSize)
        p -= ReceiveRingSize;
    return static_cast<int>(p);
}

std::string mqRingBytes(const TReceiveRing& ring, int from, int count)
{
    std::string out;
    if (count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    int p = from;
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<char>(At(ring, p)));
        p = TReceiveRing::NextSlot(p);
    }
    return out;
}

TmqHeader mqReadHeaderAt(const TReceiveRing& ring, int from)
{
    const std::string b = mqRingBytes(ring, from, mqHeaderSize);
    auto u16 = [&b](int i) {
        return static_cast<uint16_t>((static_cast<unsigned char>(b[i]) << 8) | static_cast<unsigned char>(b[i + 1]));
    };
    auto u32 = [&b](int i) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(b[i])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(b[i + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(b[i + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(b[i + 3]));
    };
    TmqHeader h;
    h.MsgID = u16(0);
    h.MsgType = u16(2);
    h.Reserved1 = u16(4);
    // The length words are signed: 0xFFFF becomes -1 here, which mqLengthsValid rejects for
    // textLen.
    h.textLen = static_cast<int16_t>(u16(6));
    h.ItemLen = static_cast<int16_t>(u16(8));
    h.ExtraWord = u16(10);
    h.bodyLen = static_cast<int32_t>(u32(12));
    h.Reserved2 = static_cast<int32_t>(u32(16));
    return h;
}

// F equal to N means nothing is unread. When F > N the unread bytes wrap, so the end may lie
// before the wrap (E > F) or after it: F 99990, N 15, E 10 is complete, E 20 is not.
bool mqMessageComplete(int F, int N, int E)
{
    if (F < N) return F < E && E <= N;
    if (F > N) return E > F || E <= N;
    return false;
}

bool mqLengthsValid(const TmqHeader& h)
{
    if (h.textLen < 0 || h.bodyLen < 0) return false;
    if (h.bodyLen > mqBodyBufferSize || h.textLen > mqTextBufferSize) return false;
    // The ring holds at most 99999 unread bytes: a longer frame could never be complete.
    return mqHeaderSize + static_cast<long long>(h.bodyLen) + h.textLen <= ReceiveRingSize - 1;
}

std::string mqWord(unsigned value)
{
    std::string w(2, '\0');
    w[0] = static_cast<char>((value / 256) & 0xFF);
    w[1] = static_cast<char>(value % 256);
    return w;
}

unsigned mqWordAt(const std::string& bytes, std::size_t at)
{
    if (at + 2 > bytes.size()) return 0;
    return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

std::string mqPackOutHeader(const TmqHeader& h)
{
    std::string out;
    out.reserve(mqHeaderSize);
    out += mqWord(h.MsgID);
    out += mqWord(h.MsgType);
    out += mqWord(h.Reserved1);
    out += mqWord(static_cast<uint16_t>(h.textLen));
    out += mqWord(static_cast<uint16_t>(h.ItemLen));
    out += mqWord(h.ExtraWord);
    out += mqWord(0);
    // Only the low 16 bits go out: a bodyLen of 300 gives the bytes 0, 0, 1, 44.
    out += mqWord(static_cast<uint16_t>(h.bodyLen));
    out += std::string(4, '\0');
    return out;
}

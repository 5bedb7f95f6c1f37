/*
 * Keeps the write side of the byte ring and counts what is unread; reading is left to the caller.
 */
#include "session/receive_ring.h"

TReceiveRing ReceiveRing;

int TReceiveRing::Unread() const
{
    const int n = nB1next - nB1first;
    // nB1first 99999 and nB1next 2 give -99997, so 3 unread: slots 99999, 100000 and 1.
    return n >= 0 ? n : n + ReceiveRingSize;
}

bool TReceiveRing::Put(unsigned char byte)
{
    if (Full()) return false;
    nB1[static_cast<std::size_t>(nB1next)] = byte;
    nB1next = NextSlot(nB1next);
    return true;
}

void TReceiveRing::Clear()
{
    nB1first = 1;
    nB1next = 1;
}

void ResetReceiveRingForTests()
{
    ReceiveRing = TReceiveRing{};
}

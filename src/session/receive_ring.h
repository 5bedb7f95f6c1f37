#pragma once
// The receive ring nB1: every host byte in arrival order, for the host message protocol's reader.
//
// Slots 1 to 100000; nB1next is the next slot to write, nB1first the next to read (advanced only by the
// reader); the unread bytes run from nB1first up to, not including, nB1next, wrapping, and the ring is
// empty when the two are equal. So it holds at most 99999 unread bytes. A full ring takes nothing more:
// the writer stops taking bytes from the port until the reader has made room (no byte is overwritten,
// on any connection type).
#include <array>
#include <cstddef>

constexpr int ReceiveRingSize = 100000;

struct TReceiveRing
{
    std::array<unsigned char, ReceiveRingSize + 1> nB1{};  // nB1[0] is not used
    int nB1first = 1;
    int nB1next = 1;

    // Slot after i, wrapping.
    static int NextSlot(int i) { return i >= ReceiveRingSize ? 1 : i + 1; }
    bool Empty() const { return nB1first == nB1next; }
    bool Full() const { return NextSlot(nB1next) == nB1first; }
    int Unread() const;
    // Bytes that can still be written.
    int Room() const { return ReceiveRingSize - 1 - Unread(); }
    // Stores one byte at nB1next and advances; false (nothing stored) when the ring is full.
    bool Put(unsigned char byte);
    // Back to empty, both indices 1 (the main window's creation).
    void Clear();
};
extern TReceiveRing ReceiveRing;

void ResetReceiveRingForTests();

#pragma once
// The frame of the host message protocol, both directions: a 20-byte big-endian header, then bodyLen
// body bytes, then textLen text bytes, no padding.
//
//   bytes 0-1   message id        kept from every received message; sent back in every outgoing one
//   bytes 2-3   message type
//   bytes 4-5   reserved          0 on output
//   bytes 6-7   textLen           signed
//   bytes 8-9   item length       signed; the length of one item of a list of equal texts
//   bytes 10-11 extra word        0 on output
//   bytes 12-15 bodyLen           signed; on output bytes 12-13 are 0 (bodies stay below 65536)
//   bytes 16-19 reserved          0 on output
//
// Pure byte work: reading frames out of the receive ring and composing outgoing ones.
#include <cstdint>
#include <string>

constexpr int mqHeaderSize = 20;
constexpr int mqBodyBufferSize = 8192;
constexpr int mqTextBufferSize = 100000;
constexpr int mqOutFrameSize = 25000;

struct TmqHeader
{
    uint16_t MsgID = 0;
    uint16_t MsgType = 0;
    uint16_t Reserved1 = 0;
    int16_t textLen = 0;
    int16_t ItemLen = 0;
    uint16_t ExtraWord = 0;
    int32_t bodyLen = 0;
    int32_t Reserved2 = 0;
};

struct TReceiveRing;

// The 20 header bytes from ring position `from` on (wrapping), big-endian.
TmqHeader mqReadHeaderAt(const TReceiveRing& ring, int from);
// `count` bytes of the ring from position `from` on, wrapping.
std::string mqRingBytes(const TReceiveRing& ring, int from, int count);
// Ring position `from` advanced by `count`, wrapping (count may reach 2 * 100000).
int mqRingAdvance(int from, long long count);
// The completeness test: a message from F ending before E (one past its last byte) is all in the ring
// whose writer stands at N.
bool mqMessageComplete(int F, int N, int E);
// Lengths a received header may carry: none negative, the body within its 8192-byte buffer, the text
// within its 100000-byte buffer, and the whole frame within what the ring can hold.
bool mqLengthsValid(const TmqHeader& h);

// The 20 header bytes as the writer of outgoing headers puts them (bytes 12-13 and 16-19 zero).
std::string mqPackOutHeader(const TmqHeader& h);
// A 16-bit big-endian word.
std::string mqWord(unsigned value);
// The big-endian word at 0-based `at` of `bytes`, 0 when it is not all there.
unsigned mqWordAt(const std::string& bytes, std::size_t at);

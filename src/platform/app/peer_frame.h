// The frames a peer program receives over its local socket: posted messages and copy-data blocks.
// Pure byte handling, so that the wire format is checked without sockets.
//
// Every frame, all integers little-endian:
//   magic    4 bytes   "SVWL"
//   kind     1 byte    1 = posted message, 2 = copy data
//   length   u32       payload length, at most kMaxPeerPayload
//   payload  length bytes:
//     posted message:  msg u32, wparam i64, lparam i64                      (exactly 20 bytes)
//     copy data:       id u32, sender length u32, sender bytes (UTF-8),
//                      data length u32, data bytes                         (lengths add up exactly)
// Anything else (wrong magic, unknown kind, oversized or inconsistent lengths) is malformed: the receiver
// drops it and closes the connection, since it can no longer tell where the next frame starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pf {

constexpr size_t kPeerFrameHeader = 9;
constexpr uint32_t kMaxPeerPayload = 16u * 1024u * 1024u;

struct TPeerFrame
{
    enum class Kind : uint8_t { Message = 1, CopyData = 2 };
    Kind kind = Kind::Message;
    uint32_t msg = 0;
    int64_t wParam = 0;
    int64_t lParam = 0;
    uint32_t id = 0;
    std::string sender;  // UTF-8
    std::string data;
};

enum class TPeerFrameStatus { Complete, NeedMore, Malformed };

// Empty when the frame cannot be encoded (payload above kMaxPeerPayload).
std::string EncodePeerFrame(const TPeerFrame& frame);
// Decodes the frame at the start of buffer. Complete: frame filled and consumed set to its size.
TPeerFrameStatus DecodePeerFrame(const std::string& buffer, TPeerFrame& frame, size_t& consumed);

}  // namespace pf

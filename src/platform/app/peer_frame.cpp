/*
 * Converts peer frames to bytes and back. EncodePeerFrame builds the payload first, because its
 * size goes into the header. DecodePeerFrame checks magic, kind and length as soon as each has
 * arrived, then reads the payload through a TReader bounded to exactly that frame. It keeps
 * nothing between calls, so a caller told NeedMore calls again with the same bytes plus the new
 * ones.
 */
#include "platform/app/peer_frame.h"

#include <cstring>
#include <utility>

namespace pf {

namespace {

constexpr char kMagic[4] = {'S', 'V', 'W', 'L'};
constexpr size_t kMessagePayload = 4 + 8 + 8;

void PutU32(std::string& out, uint32_t v)
{
    // Lowest byte first, whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutI64(std::string& out, int64_t value)
{
    const auto v = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads from a bounded range; every read checks what is left, so a lying length cannot overrun.
class TReader
{
public:
    TReader(const std::string& s, size_t begin, size_t end) : s_(s), pos_(begin), end_(end) {}

    bool U32(uint32_t& v)
    {
        // Compares what is left instead of pos_ + 4, which cannot wrap because pos_ never passes
        // end_.
        if (end_ - pos_ < 4) return false;
        v = 0;
        // The cast to unsigned char stops a byte such as 0xFF from being sign-extended over the
        // higher bytes.
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(static_cast<unsigned char>(s_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return true;
    }

    bool I64(int64_t& value)
    {
        if (end_ - pos_ < 8) return false;
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= uint64_t(static_cast<unsigned char>(s_[pos_ + i])) << (8 * i);
        pos_ += 8;
        value = static_cast<int64_t>(v);
        return true;
    }

    // When the length is read but too few bytes follow, pos_ has already moved past the length, so
    // the caller must give up on the payload.
    bool Bytes(std::string& out)
    {
        uint32_t n = 0;
        if (!U32(n) || end_ - pos_ < n) return false;
        out.assign(s_, pos_, n);
        pos_ += n;
        return true;
    }

    bool AtEnd() const { return pos_ == end_; }

private:
    const std::string& s_;
    size_t pos_;
    size_t end_;
};

}  // namespace

std::string EncodePeerFrame(const TPeerFrame& frame)
{
    std::string payload;
    if (frame.kind == TPeerFrame::Kind::Message) {
        PutU32(payload, frame.msg);
        PutI64(payload, frame.wParam);
        PutI64(payload, frame.lParam);
    } else {
        // The 12 bytes are the id and the two length fields.
        if (frame.sender.size() + frame.data.size() + 12 > kMaxPeerPayload) return {};
        PutU32(payload, frame.id);
        PutU32(payload, static_cast<uint32_t>(frame.sender.size()));
        payload += frame.sender;
        PutU32(payload, static_cast<uint32_t>(frame.data.size()));
        payload += frame.data;
    }
    std::string out(kMagic, sizeof kMagic);
    out.push_back(static_cast<char>(frame.kind));
    PutU32(out, static_cast<uint32_t>(payload.size()));
    out += payload;
    return out;
}

TPeerFrameStatus DecodePeerFrame(const std::string& buffer, TPeerFrame& frame, size_t& consumed)
{
    consumed = 0;
    // Reject a wrong magic as soon as its first bytes are in, rather than waiting for a full header.
    const size_t magicSeen = buffer.size() < sizeof kMagic ? buffer.size() : sizeof kMagic;
    // An empty buffer compares zero bytes, passes here and ends as NeedMore below.
    if (std::memcmp(buffer.data(), kMagic, magicSeen) != 0) return TPeerFrameStatus::Malformed;
    if (buffer.size() < 5) return TPeerFrameStatus::NeedMore;
    const auto kind = static_cast<unsigned char>(buffer[4]);
    if (kind != uint8_t(TPeerFrame::Kind::Message) && kind != uint8_t(TPeerFrame::Kind::CopyData))
        return TPeerFrameStatus::Malformed;
    if (buffer.size() < kPeerFrameHeader) return TPeerFrameStatus::NeedMore;
    uint32_t length = 0;
    TReader(buffer, 5, kPeerFrameHeader).U32(length);
    if (length > kMaxPeerPayload) return TPeerFrameStatus::Malformed;
    if (kind == uint8_t(TPeerFrame::Kind::Message) && length != kMessagePayload)
        return TPeerFrameStatus::Malformed;
    // The subtraction cannot wrap, since the buffer holds at least a header by now.
    if (buffer.size() - kPeerFrameHeader < length) return TPeerFrameStatus::NeedMore;

    // Decoded into a local, so the caller's frame stays unchanged unless the result is Complete.
    TPeerFrame f;
    f.kind = static_cast<TPeerFrame::Kind>(kind);
    TReader r(buffer, kPeerFrameHeader, kPeerFrameHeader + length);
    const bool ok = f.kind == TPeerFrame::Kind::Message ? r.U32(f.msg) && r.I64(f.wParam) && r.I64(f.lParam)
                                                        : r.U32(f.id) && r.Bytes(f.sender) && r.Bytes(f.data);
    // With a 3-byte sender and 5 data bytes the length must be 4 + 4 + 3 + 4 + 5 = 20; a larger
    // one leaves bytes unread and is refused.
    if (!ok || !r.AtEnd()) return TPeerFrameStatus::Malformed;
    frame = std::move(f);
    consumed = kPeerFrameHeader + length;
    return TPeerFrameStatus::Complete;
}

}  // namespace pf

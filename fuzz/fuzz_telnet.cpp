// libFuzzer target: host bytes through the telnet decoder of the network port (pf::TTelnetCodec). The
// stream is decoded whole, one byte at a time and split in two at every byte (spread over the stream
// when it is long); every way must give the same data, the same replies and the same option states. The
// data, encoded again for the wire, must decode to itself, and replies stay in proportion to the input.
#include "fuzz_support.h"
#include "fuzz_targets.h"

#include "platform/comm/telnet.h"

#include <string>

namespace {

struct TDecoded
{
    std::string Data;
    std::string Replies;
    std::string Options;  // per option: local and remote state
    int Notes = 0;
};

std::string OptionStates(const pf::TTelnetCodec& codec)
{
    std::string s;
    for (int option = 0; option < 256; ++option) {
        s += codec.LocalEnabled(static_cast<std::uint8_t>(option)) ? 'L' : '-';
        s += codec.RemoteEnabled(static_cast<std::uint8_t>(option)) ? 'R' : '-';
    }
    return s;
}

// Feeds the stream in blocks that end at each of the given offsets (the last block to the end).
template <typename Splits>
TDecoded Decode(const std::string& terminalType, const std::string& own, const std::string& stream,
                Splits splits)
{
    pf::TTelnetCodec codec;
    codec.SetTerminalType(terminalType);
    TDecoded out;
    codec.OnNote = [&out](const std::string&) { ++out.Notes; };
    codec.NoteOwnCommands(own);
    std::size_t from = 0;
    splits([&](std::size_t to) {
        out.Data += codec.Receive(stream.substr(from, to - from), out.Replies);
        from = to;
    });
    out.Data += codec.Receive(stream.substr(from), out.Replies);
    out.Options = OptionStates(codec);
    return out;
}

void Same(const TDecoded& a, const TDecoded& b, const std::string& how)
{
    FUZZ_CHECK(a.Data == b.Data, "data differs when fed " + how);
    FUZZ_CHECK(a.Replies == b.Replies, "replies differ when fed " + how);
    FUZZ_CHECK(a.Options == b.Options, "option states differ when fed " + how);
    FUZZ_CHECK(a.Notes == b.Notes, "notes differ when fed " + how);
}

// The data as the codec hands it on when it comes encoded: outside binary mode the NUL of a CR NUL pair
// is padding.
std::string WithoutCrNulPadding(const std::string& data)
{
    std::string out;
    bool lastWasCr = false;
    for (char c : data) {
        if (c == 0 && lastWasCr) {
            lastWasCr = false;
            continue;
        }
        lastWasCr = c == '\r';
        out += c;
    }
    return out;
}

const char* const TerminalTypes[] = {"vt100", "ibm3151", "ansi", "scoansi"};

}  // namespace

void FuzzTelnetInit() {}

void FuzzTelnetOne(const std::uint8_t* data, std::size_t size)
{
    selvane::fuzz::TInput input(data, size);
    const std::uint8_t options = input.Byte();
    const std::string terminalType = TerminalTypes[options & 3];
    // Negotiation commands the program sent itself before the host's stream, when asked for.
    const std::string own = input.Bit(options, 2) ? input.Until('\n') : std::string();
    const std::string stream = input.Rest();
    const std::size_t n = stream.size();

    const TDecoded whole = Decode(terminalType, own, stream, [](auto) {});
    FUZZ_CHECK(whole.Data.size() <= n, "more data than bytes received");
    // The longest reply, the terminal type, answers a six-byte request.
    FUZZ_CHECK(whole.Replies.size() <= 2 * n, "replies out of proportion to the input");

    Same(whole, Decode(terminalType, own, stream, [n](auto endBlock) {
             for (std::size_t i = 1; i < n; ++i)
                 endBlock(i);
         }),
         "one byte at a time");
    // Two blocks, split at every byte of a short stream, at 64 places spread over a long one.
    const std::size_t step = n <= 256 ? 1 : n / 64;
    for (std::size_t at = 0; at <= n; at += step)
        Same(whole, Decode(terminalType, own, stream, [at](auto endBlock) { endBlock(at); }),
             "split at " + std::to_string(at));

    // What the application received, sent back through the encoder, is data again and nothing else.
    pf::TTelnetCodec encoder;
    pf::TTelnetCodec decoder;
    std::string replies;
    const std::string again = decoder.Receive(encoder.Encode(whole.Data), replies);
    FUZZ_CHECK(again == WithoutCrNulPadding(whole.Data), "encoded data does not decode to itself");
    FUZZ_CHECK(replies.empty(), "encoded data started a negotiation");
}

SELVANE_FUZZ_ENTRY(FuzzTelnetInit, FuzzTelnetOne)

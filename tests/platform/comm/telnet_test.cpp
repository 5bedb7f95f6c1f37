#include "platform/comm/telnet.h"
#include "support/byte_string.h"

#include <gtest/gtest.h>

namespace {

using namespace pf::telnet;

struct TReceiveCase
{
    const char* Name;
    std::vector<std::string> Blocks;  // fed in turn
    std::string Data;                 // all data that came out
    std::string Replies;              // all replies that came out
};

TEST(TelnetCodec, ReceiveTable)
{
    const std::string ttypeIs = B({IAC, SB, OptTerminalType, TTypeIs}) + "ibm3151" + B({IAC, SE});
    const std::vector<TReceiveCase> cases = {
        {"plain data", {"hello\r\n"}, "hello\r\n", ""},
        {"IAC IAC is one 0xFF", {B({'a', IAC, IAC, 'b'})}, B({'a', 255, 'b'}), ""},
        {"DO TERMINAL-TYPE is accepted",
         {B({IAC, DO, OptTerminalType})},
         "",
         B({IAC, WILL, OptTerminalType})},
        {"TERMINAL-TYPE SEND gets the type",
         {B({IAC, DO, OptTerminalType, IAC, SB, OptTerminalType, TTypeSend, IAC, SE})},
         "",
         B({IAC, WILL, OptTerminalType}) + ttypeIs},
        {"sub-negotiation split over blocks",
         {B({IAC, SB, OptTerminalType}), B({TTypeSend, IAC}), B({SE, 'x'})},
         "x",
         ttypeIs},
        {"WILL ECHO gets DO ECHO once",
         {B({IAC, WILL, OptEcho}), B({IAC, WILL, OptEcho})},
         "",
         B({IAC, DO, OptEcho})},
        {"WILL SGA and DO SGA",
         {B({IAC, WILL, OptSuppressGoAhead, IAC, DO, OptSuppressGoAhead})},
         "",
         B({IAC, DO, OptSuppressGoAhead, IAC, WILL, OptSuppressGoAhead})},
        {"BINARY both ways",
         {B({IAC, DO, OptBinary, IAC, WILL, OptBinary})},
         "",
         B({IAC, WILL, OptBinary, IAC, DO, OptBinary})},
        {"DO ECHO is refused (we do not echo)", {B({IAC, DO, OptEcho})}, "", B({IAC, WONT, OptEcho})},
        {"unknown WILL refused", {B({IAC, WILL, 31})}, "", B({IAC, DONT, 31})},
        {"unknown DO refused", {B({IAC, DO, 39})}, "", B({IAC, WONT, 39})},
        {"WONT for an option never on: silence", {B({IAC, WONT, OptEcho})}, "", ""},
        {"WILL then WONT ECHO",
         {B({IAC, WILL, OptEcho}), B({IAC, WONT, OptEcho})},
         "",
         B({IAC, DO, OptEcho, IAC, DONT, OptEcho})},
        {"negotiation split after IAC",
         {B({'a', IAC}), B({WILL}), B({OptEcho, 'b'})},
         "ab",
         B({IAC, DO, OptEcho})},
        {"one-byte commands vanish", {B({'a', IAC, NOP, 'b', IAC, GA, 'c'})}, "abc", ""},
        {"CR NUL is a bare CR", {B({'\r', 0, 'x'})}, "\rx", ""},
    };
    for (const TReceiveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        pf::TTelnetCodec codec;
        codec.SetTerminalType("ibm3151");
        std::string data, replies;
        for (const std::string& b : c.Blocks)
            data += codec.Receive(b, replies);
        EXPECT_EQ(data, c.Data);
        EXPECT_EQ(replies, c.Replies);
    }
}

TEST(TelnetCodec, EncodeDoublesDataIacButKeepsOwnCommands)
{
    pf::TTelnetCodec codec;
    EXPECT_EQ(codec.Encode(B({'a', 255, 'b'})), B({'a', 255, 255, 'b'}));
    EXPECT_EQ(codec.Encode(B({255})), B({255, 255}));
    EXPECT_EQ(codec.Encode(B({255, 255})), B({255, 255, 255, 255}));
    // The program's own option bytes go out as written.
    const std::string own = B({255, 251, 3, 255, 253, 3, 255, 253, 1});
    EXPECT_EQ(codec.Encode(own), own);
    // IAC followed by something that is not a complete negotiation is data.
    EXPECT_EQ(codec.Encode(B({255, 251})), B({255, 255, 251}));
}

TEST(TelnetCodec, HostAnswerToOurOwnRequestGetsNoReply)
{
    pf::TTelnetCodec codec;
    codec.Encode(B({IAC, WILL, OptSuppressGoAhead, IAC, DO, OptSuppressGoAhead, IAC, DO, OptEcho}));
    std::string replies;
    codec.Receive(B({IAC, DO, OptSuppressGoAhead, IAC, WILL, OptSuppressGoAhead, IAC, WILL, OptEcho}),
                  replies);
    EXPECT_EQ(replies, "");
    EXPECT_TRUE(codec.LocalEnabled(OptSuppressGoAhead));
    EXPECT_TRUE(codec.RemoteEnabled(OptSuppressGoAhead));
    EXPECT_TRUE(codec.RemoteEnabled(OptEcho));
    // A refusal of our request is taken without a reply either.
    pf::TTelnetCodec other;
    other.Encode(B({IAC, DO, OptEcho}));
    replies.clear();
    other.Receive(B({IAC, WONT, OptEcho}), replies);
    EXPECT_EQ(replies, "");
    EXPECT_FALSE(other.RemoteEnabled(OptEcho));
}

}  // namespace

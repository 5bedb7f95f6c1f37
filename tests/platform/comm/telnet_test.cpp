/*
 * Feeds the telnet codec byte strings directly, with no socket, and compares the data it returns
 * and the replies it asks to have sent. Receive keeps its parsing state and the agreed options
 * from one call to the next, so a command may be cut at any point between blocks. Outgoing data
 * goes through Encode and never negotiates, while commands the program sends itself are reported
 * through NoteOwnCommands, so that the host's answers are recognised as answers. Problems are
 * reported through OnNote.
 */
#include "platform/comm/telnet.h"
#include "support/byte_string.h"

#include <gtest/gtest.h>

namespace {

using namespace pf::telnet;

struct TReceiveCase
{
    const char* Name;
    // Where the cuts fall matters: each block is a separate Receive call on the same codec.
    std::vector<std::string> Blocks;  // fed in turn
    std::string Data;                 // all data that came out
    std::string Replies;              // all replies that came out
};

TEST(TelnetCodec, ReceiveTable)
{
    // The full answer to SEND, with the type name the loop below gives to each codec.
    const std::string ttypeIs = B({IAC, SB, OptTerminalType, TTypeIs}) + "ibm3151" + B({IAC, SE});
    // An option is answered only when its state changes: the second WILL ECHO gets nothing, and so
    // does a WONT for an option that was never on. In the split sub-negotiation the first block
    // already earns the WILL, but the type is sent only when SE opens the third block, and the x
    // after it is data.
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
         {B({IAC, DO, OptTerminalType, IAC, SB, OptTerminalType}), B({TTypeSend, IAC}), B({SE, 'x'})},
         "x",
         B({IAC, WILL, OptTerminalType}) + ttypeIs},
        {"TERMINAL-TYPE SEND without agreement is not answered",
         {B({'a', IAC, SB, OptTerminalType, TTypeSend, IAC, SE, 'b'})},
         "ab",
         ""},
        {"TERMINAL-TYPE SEND after the option was turned off again is not answered",
         {B({IAC, DO, OptTerminalType, IAC, DONT, OptTerminalType, IAC, SB, OptTerminalType, TTypeSend, IAC,
             SE})},
         "",
         B({IAC, WILL, OptTerminalType, IAC, WONT, OptTerminalType})},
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
        // A new codec for each case, since options agreed in one would silence replies in the
        // next.
        pf::TTelnetCodec codec;
        codec.SetTerminalType("ibm3151");
        // Receive returns the data of one block but appends to replies, so both end up holding the
        // output of the whole case.
        std::string data, replies;
        for (const std::string& b : c.Blocks)
            data += codec.Receive(b, replies);
        EXPECT_EQ(data, c.Data);
        EXPECT_EQ(replies, c.Replies);
    }
}

TEST(TelnetCodec, EncodeDoublesEveryDataIac)
{
    // The rule looks at single bytes and not at what they might mean: two 0xFF become four, and
    // nine bytes with three 0xFF become twelve. Without it the host would carry out field contents
    // as commands.
    const std::pair<std::string, std::string> cases[] = {
        {B({'a', 255, 'b'}), B({'a', 255, 255, 'b'})},
        {B({255}), B({255, 255})},
        {B({255, 255}), B({255, 255, 255, 255})},
        // Data that looks like a negotiation is data all the same: a field value, a file block.
        {B({255, 251, 3, 255, 253, 3, 255, 253, 1}),
         B({255, 255, 251, 3, 255, 255, 253, 3, 255, 255, 253, 1})},
        {B({'x', 255, 254, 24, 'y'}), B({'x', 255, 255, 254, 24, 'y'})},
        {B({255, 250, 24, 1, 255, 240}), B({255, 255, 250, 24, 1, 255, 255, 240})},
        {"", ""},
    };
    for (const auto& [data, wire] : cases) {
        pf::TTelnetCodec codec;
        EXPECT_EQ(codec.Encode(data), wire);
        // Option 3 is the one named by the WILL and DO bytes in the fourth case, so a codec that
        // read its own data as a negotiation would show here.
        EXPECT_FALSE(codec.LocalEnabled(3) || codec.RemoteEnabled(3)) << "data never negotiates";
    }
}

TEST(TelnetCodec, OurOwnCommandsAreRequestsThatTheHostAnswersWithoutAReply)
{
    pf::TTelnetCodec codec;
    // Marks three requests as outstanding: one to switch on an option on this side, two for the
    // host's side.
    codec.NoteOwnCommands(B({IAC, WILL, OptSuppressGoAhead, IAC, DO, OptSuppressGoAhead, IAC, DO, OptEcho}));
    std::string replies;
    // These are the host's agreements. Without the note they would look like new requests and be
    // answered, as in the table above.
    codec.Receive(B({IAC, DO, OptSuppressGoAhead, IAC, WILL, OptSuppressGoAhead, IAC, WILL, OptEcho}),
                  replies);
    EXPECT_EQ(replies, "");
    EXPECT_TRUE(codec.LocalEnabled(OptSuppressGoAhead));
    EXPECT_TRUE(codec.RemoteEnabled(OptSuppressGoAhead));
    EXPECT_TRUE(codec.RemoteEnabled(OptEcho));
    // A refusal of our request is taken without a reply either.
    pf::TTelnetCodec other;
    // The option stays off when the host refuses, and there is nothing to confirm.
    other.NoteOwnCommands(B({IAC, DO, OptEcho}));
    replies.clear();
    other.Receive(B({IAC, WONT, OptEcho}), replies);
    EXPECT_EQ(replies, "");
    EXPECT_FALSE(other.RemoteEnabled(OptEcho));
}

TEST(TelnetCodec, OurWillTerminalTypeAgreedByTheHostLetsSendBeAnswered)
{
    pf::TTelnetCodec codec;
    codec.SetTerminalType("vt100");
    codec.NoteOwnCommands(B({IAC, WILL, OptTerminalType}));
    std::string replies;
    // Offering the type is not enough. Until the host's DO arrives the option is off, and a SEND
    // is passed over.
    codec.Receive(B({IAC, SB, OptTerminalType, TTypeSend, IAC, SE}), replies);
    EXPECT_EQ(replies, "") << "asked, not yet agreed";
    // The DO completes our own offer, so no second WILL goes out; the SEND behind it in the same
    // block is then answered.
    codec.Receive(B({IAC, DO, OptTerminalType, IAC, SB, OptTerminalType, TTypeSend, IAC, SE}), replies);
    EXPECT_EQ(replies, B({IAC, SB, OptTerminalType, TTypeIs}) + "vt100" + B({IAC, SE}));
}

TEST(TelnetCodec, AnOverlongSubNegotiationIsNotedOnceAndDroppedInStep)
{
    std::vector<std::string> notes;
    pf::TTelnetCodec codec;
    codec.SetTerminalType("ansi");
    codec.OnNote = [&notes](const std::string& n) { notes.push_back(n); };
    std::string replies;
    // Agrees the option first, so that the missing answer further down can only be due to the
    // length. The "a" marks the data before the long part.
    std::string data = codec.Receive(B({IAC, DO, OptTerminalType, 'a'}), replies);
    // A TERMINAL-TYPE SEND padded far past the cap, with escaped 0xFF bytes inside, fed in
    // small blocks: nothing of it may leak into the data or get an answer.
    std::string sb = B({IAC, SB, OptTerminalType, TTypeSend});
    // The loop runs three times the cap, and every seventh step, from the first on, adds an
    // escaped 0xFF. An IAC IAC inside the body must not be taken for its end.
    for (size_t i = 0; i < 3 * pf::TTelnetCodec::MaxSubNegotiation; ++i)
        sb += i % 7 == 0 ? B({IAC, IAC}) : std::string(1, 'p');
    sb += B({IAC, SE}) + "bc";
    // Blocks of 100 bytes make the codec carry on dropping across many calls, well after the cap
    // is passed.
    for (size_t at = 0; at < sb.size(); at += 100)
        data += codec.Receive(sb.substr(at, 100), replies);
    // Only the bytes around the sub-negotiation remain: a from the first call, bc from behind IAC
    // SE.
    EXPECT_EQ(data, "abc");
    EXPECT_EQ(replies, B({IAC, WILL, OptTerminalType}));
    // One note for the whole sub-negotiation, although the body keeps arriving long after the
    // limit.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "TelnetSBTooLong:option 24, over 1024 bytes, dropped");

    // The next sub-negotiation of a normal size is read as usual.
    data = codec.Receive(B({IAC, SB, OptTerminalType, TTypeSend, IAC, SE, 'd'}), replies);
    EXPECT_EQ(data, "d");
    // replies was not cleared, so the WILL from the start still stands in front of the new answer.
    EXPECT_EQ(replies,
              B({IAC, WILL, OptTerminalType, IAC, SB, OptTerminalType, TTypeIs}) + "ansi" + B({IAC, SE}));
    EXPECT_EQ(notes.size(), 1u);
}

TEST(TelnetCodec, AnUnaskedTerminalTypeSendIsNoted)
{
    std::vector<std::string> notes;
    pf::TTelnetCodec codec;
    codec.OnNote = [&notes](const std::string& n) { notes.push_back(n); };
    std::string replies;
    // No DO came before it and no WILL was offered, so the SEND gets a note in place of an answer.
    codec.Receive(B({IAC, SB, OptTerminalType, TTypeSend, IAC, SE}), replies);
    EXPECT_EQ(replies, "");
    EXPECT_EQ(notes, std::vector<std::string>{"TelnetTTypeSendNotAgreed"});
}

}  // namespace

/*
 * Checks how packets, each made of a start string, data and an end string or byte count, are
 * picked out of a stream of bytes. Feed hands the bytes to CheckPackets one by one through
 * Packets.StuffChar, and the dispatch hook stores each completed packet's handler number and data
 * in a list that the tests compare. Progress is kept in the definitions between bytes, so many
 * tests also look at a definition's state and indexes after feeding. Definitions and handlers are
 * global and are reset around each test; a test that loops over cases has to reset and define
 * again itself.
 */
#include "support/shell_fixture.h"

#include "hostcmd/packet_handlers.h"
#include "hostcmd/packets.h"
#include "services/gui_form.h"
#include "services/records/families.h"
#include "session/trigger_settings.h"

#include <string>
#include <vector>

namespace {

// Kept as a string of its own because a hex escape takes in any hex digits that follow it in the
// same literal.
const std::string ESC = "\x1b";

// The default comparison lets a test compare whole lists, so order and number of the completions
// are checked too.
struct Completed
{
    int Handler;
    std::string Data;
    bool operator==(const Completed&) const = default;
};

class PacketMatcherTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetPacketsForTests();
        ResetPacketHandlersForTests();
        // The hook captures the fixture, so it must not outlive the test that set it.
        PacketHandlers.OnDispatch = [this](int handler, const tMyPacket& source) {
            completed.push_back({handler, PacketData(source)});
        };
    }
    void TearDown() override
    {
        ResetPacketsForTests();
        ResetPacketHandlersForTests();
        ShellFixture::TearDown();
    }
    void Feed(const std::string& bytes)
    {
        for (char c : bytes) {
            // Through unsigned char, a byte such as 0xD9 arrives as 217 and not as a negative
            // number where char is signed.
            Packets.StuffChar = static_cast<unsigned char>(c);
            form.CheckPackets();
        }
    }
    // The two false flags in the middle leave the start and end strings out of the data, so
    // "(@A@)" yields "A".
    void DefineCommandPacket() { DefinePacket(5, "(@", "@)", 1000, true, false, false, true); }

    TGUIform form;
    std::vector<Completed> completed;
};

TEST_F(PacketMatcherTest, CommandPacketsInAStream)
{
    DefineCommandPacket();
    struct Case
    {
        const char* Name;
        std::string Stream;
        std::vector<Completed> Expected;
    };
    // A byte that breaks a partial match is not tried again as a first byte. In "((@X@)" the
    // second "(" breaks the start, so "@" finds nothing begun; in "(@A@@)B@)" the second "@"
    // breaks the end, and "A@@)B" is all data.
    const std::vector<Case> cases = {
        {"plain", "abc(@VERSION@)def", {{5, "VERSION"}}},
        {"two in a row", "(@A,1@)(@B@)", {{5, "A,1"}, {5, "B"}}},
        {"empty", "(@@)", {{5, ""}}},
        {"extra ( hides the packet", "((@X@)", {}},
        {"( then text then a packet", "(x(@Y@)", {{5, "Y"}}},
        {"@@) does not end it", "(@A@@)B@)", {{5, "A@@)B"}}},
        {"no end yet", "(@unfinished", {}},
        {"end without start", "A@)", {}},
    };
    for (const Case& c : cases) {
        // Without this, "(@unfinished" would still be collecting when the next case arrives, and
        // "A@)" would complete it.
        ResetPacketsForTests();
        DefineCommandPacket();
        completed.clear();
        Feed(c.Stream);
        EXPECT_EQ(completed, c.Expected) << c.Name;
    }
}

TEST_F(PacketMatcherTest, APacketSplitAnywhereAcrossBlocksCompletesTheSame)
{
    const std::string stream = "xx(@EMAIL,a@b,c@)yy";
    // Both limits are included, so an empty first and an empty second block are covered. The lone
    // "@" inside the address also begins an end match that has to be given up.
    for (size_t split = 0; split <= stream.size(); ++split) {
        ResetPacketsForTests();
        DefineCommandPacket();
        completed.clear();
        Feed(stream.substr(0, split));
        Feed(stream.substr(split));
        ASSERT_EQ(completed.size(), 1u) << split;
        EXPECT_EQ(completed[0].Data, "EMAIL,a@b,c") << split;
    }
}

TEST_F(PacketMatcherTest, MaximumLengthCountsTheWholePacket)
{
    DefineCommandPacket();
    // Start and end count toward the limit: 2 + 996 + 2 = 1000.
    const std::string exact = "(@" + std::string(996, 'x') + "@)";  // 1000 bytes
    ASSERT_EQ(exact.size(), 1000u);
    Feed(exact);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Data.size(), 996u);

    completed.clear();
    Feed("(@" + std::string(997, 'x') + "@)");  // 1001 bytes: dropped
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(MyPacket(5).pState, 0);
    Feed("(@OK@)");  // and the definition is ready for the next
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Data, "OK");
}

TEST_F(PacketMatcherTest, StoredDataBeyondTheBufferResetsTheDefinition)
{
    DefinePacket(5, "(@", "@)", 0, true, false, false, true);  // no length limit
    Feed("(@" + std::string(MaxPacketData, 'y'));
    // pDataNdx is the next free position, counted from 1, so a full buffer shows one more than its
    // size.
    EXPECT_EQ(MyPacket(5).pDataNdx, MaxPacketData + 1);
    Feed("z");  // the 4097th byte: no room
    EXPECT_EQ(MyPacket(5).pState, 0);
    EXPECT_EQ(MyPacket(5).pDataNdx, 1);
    // The definition has already started over, so this end has no packet to finish.
    Feed("@)");
    EXPECT_TRUE(completed.empty());
    Feed("(@again@)");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Data, "again");
}

TEST_F(PacketMatcherTest, TheOverflowingByteIsStillTestedAgainstTheEnd)
{
    // A one-byte end arriving as the overflowing byte still completes, with nothing collected.
    DefinePacket(3, "S", "%", 0, true, false, false, true);
    // The buffer is full when "%" arrives. The data is thrown away first and the end matched
    // afterwards, which is why the handler runs with an empty string.
    Feed("S" + std::string(MaxPacketData, 'q') + "%");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Data, "");
}

TEST_F(PacketMatcherTest, KeepStartAndKeepEnd)
{
    // Packet 8 keeps both its strings and returns the whole prompt; packet 2 keeps neither and
    // returns just "menu".
    DefinePacket(8, "Press ", "To Continue", 60, true, true, true, true);
    DefinePacket(2, ESC + "[?w1", "%", 0, true, false, false, true);
    Feed("Press F1 To Continue" + ESC + "[?w1menu%");
    const std::vector<Completed> expected = {{8, "Press F1 To Continue"}, {2, "menu"}};
    EXPECT_EQ(completed, expected);
}

TEST_F(PacketMatcherTest, PacketsWithoutEndCompleteOnTheLastStartByte)
{
    // With an empty end string there is nothing to collect, so the data is empty and packet 16 can
    // complete again later in the same stream.
    DefinePacket(16, "\xd9", "", 2, true, false, false, false);
    DefinePacket(17, "AB", "", 7, true, false, false, false);
    Feed("\xd9 xAB \xd9");
    const std::vector<Completed> expected = {{16, ""}, {17, ""}, {16, ""}};
    EXPECT_EQ(completed, expected);
}

TEST_F(PacketMatcherTest, EndByCountTakesAFixedNumberOfBytes)
{
    DefinePacket(41, ESC + "M!", "", 18, true, false, false, true);
    // The maximum of 18 now serves as the exact length: 3 start bytes and 15 of data. The text
    // "rest" comes after the packet and stays out of it.
    MyPacket(41).pEndByCount = true;
    const std::string body = "0123456789ABCDE";  // 15 bytes after the start string
    Feed(ESC + "M!" + body + "rest");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Data, body);
}

TEST_F(PacketMatcherTest, OverlappingDefinitionsRunSideBySide)
{
    DefinePacket(44, ESC + "X\x01", "\x03", 12, true, false, false, true);
    // The end string needs its length given because it begins with a zero byte. The packet just
    // fits its maximum: 3 + 2 + 2 = 7.
    DefinePacket(48, ESC + "X\x01", std::string("\0\xfe", 2), 7, true, false, false, true);
    Feed(ESC + "X\x01" + "ab" + std::string("\0\xfe", 2) + "cd\x03");
    // 48 ends on its own end; 44 goes on collecting through it to its own.
    const std::vector<Completed> expected = {{48, "ab"}, {44, std::string("ab\0\xfe", 4) + "cd"}};
    EXPECT_EQ(completed, expected);
}

TEST_F(PacketMatcherTest, AStartStringInsideAnotherPacketsDataStartsBoth)
{
    DefineCommandPacket();
    DefinePacket(26, "\xff\xfemqinit", "\xfe\xff", 10, true, false, false, false);
    DefinePacket(9, "Press ", "to continue", 60, true, true, true, true);
    Feed("(@MSG,Press x to continue@)");
    // One byte advances every definition: the prompt inside the command text completes first.
    const std::vector<Completed> expected = {{9, "Press x to continue"}, {5, "MSG,Press x to continue"}};
    EXPECT_EQ(completed, expected);
}

TEST_F(PacketMatcherTest, LowerNumbersRunFirstForTheSameByte)
{
    DefinePacket(12, ":", ESC + "[4m", 25, true, false, false, false);
    DefinePacket(27, "^", "", 1, true, false, false, false);
    DefinePacket(4, "login", ":", 6, true, false, false, false);
    Feed("login:");
    // 4 completes on ":" while 12 starts on the same byte.
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Handler, 4);
    // The colon has completed the start of packet 12, which is now collecting; one byte served two
    // definitions.
    EXPECT_EQ(MyPacket(12).pState, 1);
}

TEST_F(PacketMatcherTest, ABrokenStartIsNoNewStartAndCountsNothingAfterwards)
{
    // The second "l" breaks "lo" and is not a new start, so "llogin:" is not recognised; nor does it count
    // toward the next match: the next "login:" fits its maximum of 6 and completes.
    DefinePacket(4, "login", ":", 6, true, false, false, false);
    Feed("llogin:");
    EXPECT_TRUE(completed.empty());
    // A leftover count of 1 would make the next "login:" 7 bytes long, beyond its maximum of 6.
    EXPECT_EQ(MyPacket(4).pCount, 0);
    Feed("login:");
    ASSERT_EQ(completed.size(), 1u);
}

TEST_F(PacketMatcherTest, ABrokenStartLeavesAPacketEndingByCountWhole)
{
    // ESC ESC breaks the start ESC "M!" on a byte that is its first character: the save packet that
    // follows still takes exactly its 15 bytes.
    DefinePacket(41, ESC + "M!", "", 18, true, false, false, true);
    MyPacket(41).pEndByCount = true;
    const std::string body = "0123456789ABCDE";
    // A byte left in the count by the broken start would end the packet after 14 data bytes
    // instead of 15.
    Feed(ESC + ESC + "x" + ESC + "M!" + body + "rest");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Data, body);
}

TEST_F(PacketMatcherTest, AnOverflowLeavesNoPartOfTheEndMatched)
{
    // The overflowing byte is the first of a two-byte end: the definition starts over with nothing of its
    // end matched, so a later packet ends only on its whole end string.
    DefinePacket(5, "(@", "@)", 0, true, false, false, true);
    Feed("(@" + std::string(MaxPacketData, 'y') + "@");
    EXPECT_EQ(MyPacket(5).pState, 0);
    // 1 means that the first byte of the end is expected next. Had the index stayed at 2, the ")"
    // right after the next "(@" would complete an empty packet.
    EXPECT_EQ(MyPacket(5).pEndNdx, 1);
    Feed("(@)x@)");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Data, ")x");
}

TEST_F(PacketMatcherTest, DisabledDefinitionsAndOpenTunnelsSeeNothing)
{
    DefineCommandPacket();
    MyPacket(5).pEnabled = false;
    Feed("(@A@)");
    EXPECT_TRUE(completed.empty());

    MyPacket(5).pEnabled = true;
    Packets.TunnelActive = true;
    Feed("(@A@)");
    EXPECT_TRUE(completed.empty());
    // The start index is still at its first position, so the bytes seen during the tunnel did not
    // even begin a match.
    EXPECT_EQ(MyPacket(5).pStartNdx, 1);
    Packets.TunnelActive = false;
    Feed("(@A@)");
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(PacketMatcherTest, DisableAllKeysResetsWithoutHandlers)
{
    DefineCommandPacket();
    TrigSettings.DisableAllKeys = true;
    Feed("(@A@)");
    EXPECT_TRUE(completed.empty());
    // The definition is back in its resting state although no handler ran, so nothing half
    // collected remains.
    EXPECT_EQ(MyPacket(5).pState, 0);
    EXPECT_EQ(MyPacket(5).pDataNdx, 1);
}

TEST_F(PacketMatcherTest, DataFlexLogonRunsTheMenuCommand)
{
    // The text fed below is exactly 20 bytes long, the maximum given here.
    DefinePacket(32, "Systems Logon", "Module", 20, true, true, true, true);
    Families.AppTypeCode = 6;
    Feed("Systems Logon Module");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Handler, 5);
    // For application type 6 the matched text is replaced by a menu command and passed to handler
    // 5, the one for command packets.
    EXPECT_EQ(completed[0].Data, "M,LM.HTM");

    // In other types packet 32 has no handler.
    completed.clear();
    Families.AppTypeCode = 7;
    Feed("Systems Logon Module");
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(MyPacket(32).pState, 0);
}

TEST_F(PacketMatcherTest, HandlerGroups)
{
    // The numbers lie on both sides of the group limits, such as 31 and 32, 39 and 40, 49 and 50.
    // Packet 32 counts as having no handler, since what it does depends on the application type.
    for (int n : {1, 4, 5, 6, 31, 40, 41, 49})
        EXPECT_TRUE(PacketHasHandler(n)) << n;
    for (int n : {0, 32, 33, 39, 50, 51})
        EXPECT_FALSE(PacketHasHandler(n)) << n;
    // Nothing is defined in this test, so asking for these numbers has to give a disabled
    // definition.
    EXPECT_FALSE(MyPacket(0).pEnabled);
    EXPECT_FALSE(MyPacket(99).pEnabled);
}

}  // namespace

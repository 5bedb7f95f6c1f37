/*
 * Drives the TCP port against a real loopback server in the same process, then holds the port
 * doubles to the same behaviour. Bytes the host writes pass through the port's telnet layer, are
 * announced through OnTriggerAvail and are fetched with GetBlock; what the program writes is
 * compared as it arrives at the host's socket. Both ends depend on the Qt event loop, so steps
 * that need the other side are waited for with WaitUntil. The rule tested most closely is that a
 * host's close becomes one disconnect, raised only after the reader has taken the last byte.
 */
#include "comm_test_wait.h"
#include "platform/comm/tcp_port.h"
#include "support/byte_string.h"
#include "support/fake_port.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <ostream>

namespace {

using namespace pf::telnet;

// What the port reported, in order: "avail:<bytes read>" and "trig:<handle>".
struct TRecorder
{
    std::vector<std::string> Events;
    // All bytes read so far, joined. Tests wait on its size, because how the stream is cut into
    // announcements can vary.
    std::string Data;
    int Connects = 0;
    int Disconnects = 0;
    std::vector<int> Errors;

    // The callbacks hold the recorder's address, so it must stay in place while the port can still
    // raise events. Attaching replaces whatever handlers the port had.
    void Attach(pf::TPort& port)
    {
        // Takes the whole announced count inside the callback, so no announced byte stays unread.
        // Tests that need a slower reader put their own handler here afterwards.
        port.OnTriggerAvail = [this, &port](size_t count) {
            const std::string got = port.GetBlock(count);
            Data += got;
            Events.push_back("avail:" + got);
        };
        port.OnTriggerData = [this](uint16_t h) { Events.push_back("trig:" + std::to_string(h)); };
        port.OnConnect = [this] { ++Connects; };
        port.OnDisconnect = [this] { ++Disconnects; };
        port.OnError = [this](int code) { Errors.push_back(code); };
    }
};

// A loopback host: accepts one connection and keeps what it received.
class TcpPortTest : public ::testing::Test
{
protected:
    // Port 0 lets the system pick a free port, which serverPort() then reports. The handlers go in
    // before any Open, so the first connect is already counted.
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        port.WsAddress = "127.0.0.1";
        port.WsPort = std::to_string(server.serverPort());
        port.SetTerminalType("scoansi");
        rec.Attach(port);
    }

    void Connect()
    {
        ASSERT_TRUE(port.Open());
        // Open returns before the connection is made, so the listener's side is awaited first and
        // the port's own OnConnect after it. Settings such as WsTelnet have to be made before this
        // method runs.
        ASSERT_TRUE(WaitUntil([this] { return server.hasPendingConnections() || host; }));
        host.reset(server.nextPendingConnection());
        ASSERT_TRUE(host);
        ASSERT_TRUE(WaitUntil([this] { return rec.Connects == 1; }));
        EXPECT_TRUE(port.IsConnected());
    }

    void HostSend(const std::string& bytes)
    {
        host->write(bytes.data(), static_cast<qint64>(bytes.size()));
        // Hands the bytes to the system without waiting for the event loop; what the system does
        // not take at once goes out later, as events are processed.
        host->flush();
    }

    // Waits until the host has received at least n bytes.
    std::string HostReceived(size_t n)
    {
        // Adds to what earlier calls collected, so n and the result count from the start of the
        // connection, not from the last call. If the wait runs out, the short string is returned
        // and the caller's comparison fails.
        WaitUntil([&] {
            received += host->readAll().toStdString();
            return received.size() >= n;
        });
        return received;
    }

    QTcpServer server;
    pf::TTcpPort port;
    TRecorder rec;
    // Must stay below server: Qt makes the accepted socket a child of the server, and members are
    // destroyed in reverse order. The socket is thus deleted here first and leaves its parent; the
    // other way round it would be deleted twice.
    std::unique_ptr<QTcpSocket> host;
    std::string received;
};

TEST_F(TcpPortTest, NegotiatesTerminalTypeAndStripsTelnetFromTheData)
{
    Connect();
    // Data stands before, between and after the commands. The host gets WILL for its DO and DO for
    // its WILL, then the type name in answer to SEND. Six data bytes remain: abc, d, one 0xFF from
    // the doubled IAC, and e.
    HostSend(B({IAC, DO, OptTerminalType, IAC, WILL, OptEcho}) + "abc" +
             B({IAC, SB, OptTerminalType, TTypeSend, IAC, SE}) + B({'d', IAC, IAC, 'e'}));
    const std::string expected = B({IAC, WILL, OptTerminalType, IAC, DO, OptEcho}) +
                                 B({IAC, SB, OptTerminalType, TTypeIs}) + "scoansi" + B({IAC, SE});
    EXPECT_EQ(HostReceived(expected.size()), expected);
    ASSERT_TRUE(WaitUntil([this] { return rec.Data.size() >= 6; }));
    EXPECT_EQ(rec.Data, B({'a', 'b', 'c', 'd', 255, 'e'}));
}

TEST_F(TcpPortTest, TriggerSplitAcrossWritesFiresAfterItsBytesAreAnnounced)
{
    Connect();
    const uint16_t h = port.AddDataTrigger("Login:");
    ASSERT_NE(h, 0);
    HostSend("Welcome\r\nLog");
    // The first 12 bytes must be announced before the rest is sent, or both writes could arrive as
    // one block and the trigger would not be split.
    ASSERT_TRUE(WaitUntil([this] { return rec.Data.size() >= 12; }));
    HostSend("in: more");
    ASSERT_TRUE(WaitUntil([this] { return rec.Data.size() >= 20; }));
    // The second block is cut right after the match: "in:" completes the trigger text and is
    // announced, then the trigger fires, then " more" follows on its own. A handler can therefore
    // read everything up to the match when it is called.
    const std::vector<std::string> expected = {"avail:Welcome\r\nLog",
                                               "avail:in:", "trig:" + std::to_string(h), "avail: more"};
    EXPECT_EQ(rec.Events, expected);
}

TEST_F(TcpPortTest, DataHasEveryIacDoubledAndOnlyControlWritesSendCommands)
{
    Connect();
    const std::size_t before = port.Trace().EntryCount();
    // Nine bytes that are valid telnet commands. Sent as data they grow to 12, since each of the
    // three 0xFF is doubled; sent as a control write they go out unchanged.
    const std::string own = B({IAC, WILL, OptSuppressGoAhead, IAC, DO, OptSuppressGoAhead, IAC, DO, OptEcho});
    EXPECT_TRUE(port.PutString(B({'x', 255, 'y'})));
    EXPECT_TRUE(port.PutString(own)) << "the same bytes as data";
    EXPECT_TRUE(port.WriteControl(own));
    EXPECT_TRUE(port.PutString("pw", true));
    const std::string expected =
        B({'x', 255, 255, 'y'}) + B({255, 255, 251, 3, 255, 255, 253, 3, 255, 255, 253, 1}) + own + "pw";
    EXPECT_EQ(HostReceived(expected.size()), expected);
    EXPECT_GT(port.OutBuffFree(), 0u);
    // The trace keeps what the program wrote, a secret one as asterisks.
    const auto entries = port.Trace().Entries();
    // Four writes give at least four new entries. Counted from the back they are the masked "pw",
    // the control write, the same bytes as data, and the first string with its 0xFF still single.
    ASSERT_GE(entries.size(), before + 4);
    EXPECT_EQ(entries.back().Data, "**");
    EXPECT_EQ(entries[entries.size() - 2].Data, own);
    EXPECT_EQ(entries[entries.size() - 4].Data, B({'x', 255, 'y'}));

    // Only the control write was a request: the host's agreement gets no reply, and SGA is on.
    HostSend(B({IAC, DO, OptSuppressGoAhead, IAC, WILL, OptSuppressGoAhead, IAC, WILL, OptEcho}) + "k");
    // The "k" comes last in the host's write, so once it has arrived the three answers before it
    // have been handled.
    ASSERT_TRUE(WaitUntil([this] { return rec.Data == "k"; }));
    EXPECT_TRUE(port.Telnet().LocalEnabled(OptSuppressGoAhead));
    EXPECT_TRUE(port.Telnet().RemoteEnabled(OptEcho));
    // A marker written after them: whatever the port replied would have reached the host before it.
    EXPECT_TRUE(port.PutString("m"));
    EXPECT_EQ(HostReceived(expected.size() + 1), expected + "m") << "no reply to the answers";
}

TEST_F(TcpPortTest, WithoutTelnetDataGoesRawAndControlWritesAreRefused)
{
    // Set before connecting. Without telnet a 0xFF has no special meaning, so three bytes go out
    // as three, and a command has no way to be sent.
    port.WsTelnet = false;
    Connect();
    EXPECT_FALSE(port.WriteControl(B({IAC, DO, OptEcho})));
    EXPECT_TRUE(port.PutString(B({'x', 255, 'y'})));
    EXPECT_EQ(HostReceived(3), B({'x', 255, 'y'}));
}

TEST_F(TcpPortTest, AnOverlongSubNegotiationIsTracedAndTheDataAfterItArrives)
{
    Connect();
    // The body is 5000 bytes against a cap of 1024. The codec still has to follow it to IAC SE, or
    // the rest of the body would turn up as data in front of "after".
    HostSend(B({IAC, SB, 39}) + std::string(5000, 'e') + B({IAC, SE}) + "after");
    ASSERT_TRUE(WaitUntil([this] { return rec.Data.size() >= 5; }));
    EXPECT_EQ(rec.Data, "after");
    int notes = 0;
    // Counts exact matches, so a note repeated for each further block would fail the test too.
    for (const pf::TTraceEntry& e : port.Trace().Entries())
        if (e.Type == pf::teUserString && e.Data == "TelnetSBTooLong:option 39, over 1024 bytes, dropped")
            ++notes;
    EXPECT_EQ(notes, 1);
}

TEST_F(TcpPortTest, HostClosingIsADisconnectAndClosesThePort)
{
    Connect();
    // The text never occurs in the stream. The trigger is there so that the count of 0 below shows
    // that the disconnect removed it.
    port.AddDataTrigger("zz");
    HostSend("bye");
    // Qt sends what is still waiting before it closes, so "bye" goes ahead of the close.
    host->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([this] { return rec.Disconnects == 1; }));
    EXPECT_EQ(rec.Data, "bye");
    EXPECT_TRUE(rec.Errors.empty());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.TriggerCount(), 0u);
    EXPECT_FALSE(port.PutString("late"));
    EXPECT_EQ(port.OutBuffFree(), 0u);
    // 0 means no trigger was added; a valid handle is never 0, as the split trigger test also
    // requires.
    EXPECT_EQ(port.AddDataTrigger("x"), 0);
}

TEST_F(TcpPortTest, HandlerClosingThePortDropsTheRestOfTheBlock)
{
    Connect();
    const uint16_t h = port.AddDataTrigger("STOP");
    // Replaces the recorder's own trigger handler and closes the port while it is still delivering
    // a block. Of the 12 bytes only "abSTOP" is announced: "cd" and the second STOP are dropped,
    // which leaves two events. Closing from this side raises no disconnect.
    port.OnTriggerData = [this, h](uint16_t got) {
        rec.Events.push_back("trig:" + std::to_string(got));
        if (got == h) port.Close();
    };
    HostSend("abSTOPcdSTOP");
    ASSERT_TRUE(WaitUntil([this] { return !port.IsOpen(); }));
    EXPECT_EQ(rec.Data, "abSTOP");
    EXPECT_EQ(rec.Events.size(), 2u);
    EXPECT_EQ(rec.Disconnects, 0);
}

// ---- the host closing while the reader holds back -------------------------------------------------

// A reader like the session's: it takes at most Room bytes per announcement, pauses the port when bytes
// are left over and resumes it from the event loop once it has made room. It notes how much it had
// read when the disconnect came.
struct TPausingReader
{
    explicit TPausingReader(pf::TPort& port, size_t room) : Port(port), Room(room) {}

    void Attach()
    {
        Port.OnTriggerAvail = [this](size_t count) {
            // The count is capped by what is really in the buffer and by Room, so with a Room of
            // 4096 a larger block is left partly unread.
            Data += Port.GetBlock(std::min({count, Port.InBuffUsed(), Room}));
            // With nothing left there is no reason to pause. When the port is paused already, a
            // resume is on its way and a second timer is not started.
            if (Port.InBuffUsed() == 0 || Port.ReceivePaused()) return;
            Port.SetReceivePaused(true);
            // The resume runs from the event loop and not inside the announcement, so the port is
            // never resumed in the middle of its own callback.
            QTimer::singleShot(0, &Context, [this] { Port.SetReceivePaused(false); });
        };
        Port.OnDisconnect = [this] {
            ++Disconnects;
            ReadAtDisconnect = Data.size();
        };
    }

    pf::TPort& Port;
    size_t Room;
    // The pending resume is tied to this object. Qt drops the timer's call when it is destroyed,
    // so no resume reaches a reader that is gone.
    QObject Context;
    std::string Data;
    int Disconnects = 0;
    // Compared with the full stream length, it shows whether the disconnect overtook any bytes,
    // which the final size alone could not tell.
    size_t ReadAtDisconnect = 0;
};

bool TraceHas(pf::TTcpPort& port, const std::string& prefix)
{
    // rfind with position 0 matches only at the start of the text, so this is a plain prefix test.
    // Only user string entries are looked at.
    for (const pf::TTraceEntry& e : port.Trace().Entries())
        if (e.Type == pf::teUserString && e.Data.rfind(prefix, 0) == 0) return true;
    return false;
}

// What is still queued runs; nothing waits for time to pass.
void RunPendingEvents()
{
    // Handling one event can post another, so a single pass might stop short of a late callback.
    // Checks that something did not happen come after this.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A host's stream of n data bytes ending in a log-out line, with the wire form telnet gives it: every
// 0xFF doubled, a CR NUL now and then (the NUL is padding) and commands that carry no data.
struct THostStream
{
    std::string Data;
    std::string Wire;
};

THostStream MakeHostStream(size_t n, bool telnet)
{
    THostStream st;
    for (size_t i = 0; i < n; ++i) {
        // 7 is odd, so each run of 256 bytes holds every byte value once, and i / 256 shifts each
        // run by one: index 0 gives 0, index 256 gives 1. Neighbouring runs differ, so a lost or
        // swapped block shows up in the comparison.
        const char c = static_cast<char>((i * 7 + i / 256) % 256);
        st.Data += c;
        st.Wire += c;
        if (!telnet) continue;
        // Index 73 is the first such byte: 73 * 7 = 511, which leaves 255. The CR follows at index
        // 75, where 525 leaves 13. Only the wire form gets the extra bytes.
        if (static_cast<uint8_t>(c) == IAC) st.Wire += c;
        if (c == '\r') st.Wire += '\0';
        // One command after every 5000 data bytes, so 4 of them in 20000 and 60 in 300000.
        if (i % 5000 == 4999) st.Wire += B({IAC, NOP});
    }
    // In telnet CR LF is a line end of its own, so this CR takes no NUL and both forms get the
    // same 15 bytes.
    st.Data += "\r\nLogged out.\r\n";
    st.Wire += "\r\nLogged out.\r\n";
    return st;
}

struct THostCloseCase
{
    bool Telnet;
    // Pattern bytes only; the log-out line adds 15 more, so the reader of a 20000 byte case ends
    // with 20015.
    size_t Bytes;
    // The socket's own buffer takes the whole stream, so it sees the close while the port is paused;
    // otherwise the close comes in only once the reader has drained that buffer.
    bool CloseSeenWhilePaused;
};

// GoogleTest finds this by the argument's type and uses it to show the parameter in failure
// messages.
void PrintTo(const THostCloseCase& c, std::ostream* os)
{
    *os << (c.Telnet ? "telnet, " : "raw, ") << c.Bytes << " bytes";
}

class TcpPortHostCloseTest : public TcpPortTest, public ::testing::WithParamInterface<THostCloseCase>
{
};

TEST_P(TcpPortHostCloseTest, EveryByteReachesThePausedReaderBeforeTheOneDisconnect)
{
    const THostCloseCase c = GetParam();
    port.WsTelnet = c.Telnet;
    Connect();
    TPausingReader reader(port, 4096);
    // Takes over the data and disconnect handlers from the recorder, which still collects errors.
    // At 4096 bytes a time, even the short stream needs at least five reads.
    reader.Attach();
    const THostStream st = MakeHostStream(c.Bytes, c.Telnet);

    // Paused before the host sends, so the data and the close both meet a reader that is holding
    // back.
    port.SetReceivePaused(true);
    HostSend(st.Wire);
    host->disconnectFromHost();
    if (c.CloseSeenWhilePaused) {
        ASSERT_TRUE(WaitUntil([this] { return TraceHas(port, "HostClosed:"); }));
        // Gives a premature disconnect or announcement the chance to happen before the checks that
        // neither did.
        RunPendingEvents();
        EXPECT_EQ(reader.Disconnects, 0);
        EXPECT_TRUE(reader.Data.empty());
        EXPECT_TRUE(port.IsOpen()) << "still readable";
        // Open and connected part ways here: the port stays open for reading what is buffered,
        // while the connection counts as gone and writes are refused.
        EXPECT_FALSE(port.IsConnected());
        EXPECT_FALSE(port.PutString("late")) << "the host is gone";
        EXPECT_EQ(port.OutBuffFree(), 0u);
    }
    port.SetReceivePaused(false);

    ASSERT_TRUE(WaitUntil([&] { return reader.Disconnects > 0; }, 20000));
    // The wait ends at the first disconnect; these rounds would bring out a second one.
    RunPendingEvents();
    EXPECT_EQ(reader.Disconnects, 1);
    EXPECT_EQ(reader.ReadAtDisconnect, st.Data.size()) << "the disconnect came before the last byte";
    EXPECT_EQ(reader.Data.size(), st.Data.size());
    // Compared inside EXPECT_TRUE, so a failure prints the message and not two strings of up to
    // 300000 bytes.
    EXPECT_TRUE(reader.Data == st.Data) << "the bytes arrived out of order or changed";
    EXPECT_TRUE(rec.Errors.empty());
    EXPECT_FALSE(port.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Streams, TcpPortHostCloseTest,
                         ::testing::Values(THostCloseCase{false, 20000, true}, THostCloseCase{true, 20000, true},
                                           THostCloseCase{false, 300000, false},
                                           THostCloseCase{true, 300000, false}),
                         [](const ::testing::TestParamInfo<THostCloseCase>& info) {
                             // Gives names such as Raw20000 and Telnet300000. GoogleTest wants
                             // them unique and free of spaces, so two cases must not share both
                             // mode and size.
                             return std::string(info.param.Telnet ? "Telnet" : "Raw") +
                                    std::to_string(info.param.Bytes);
                         });

TEST_F(TcpPortTest, HostClosingIsHeldWhileTheReaderLeavesBytesUnread)
{
    Connect();
    port.OnTriggerAvail = [](size_t) {};  // reads later, on its own
    HostSend("Goodbye");
    host->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([this] { return TraceHas(port, "HostClosed:"); }));
    RunPendingEvents();
    EXPECT_EQ(rec.Disconnects, 0);
    // Takes four of the seven bytes. The disconnect is held for the remaining three, although the
    // port is not paused: unread bytes alone are enough.
    EXPECT_EQ(port.GetBlock(4), "Good");
    RunPendingEvents();
    EXPECT_EQ(rec.Disconnects, 0) << "bytes are still unread";
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.GetChar(), 'b');
    // Asking for ten returns the two that are left. This empties the buffer and lets the held
    // disconnect go.
    EXPECT_EQ(port.GetBlock(10), "ye");
    ASSERT_TRUE(WaitUntil([this] { return rec.Disconnects > 0; }));
    RunPendingEvents();
    EXPECT_EQ(rec.Disconnects, 1);
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(TcpPortTest, ClosingAHeldPortDropsEverythingAtOnceAndRaisesNothing)
{
    Connect();
    port.SetReceivePaused(true);
    HostSend("Logged out.\r\n");
    host->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([this] { return TraceHas(port, "HostClosed:"); }));
    // An explicit Close does not wait for the reader: the unread line is discarded, and the host's
    // close that was being held is never reported.
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.InBuffUsed(), 0u);
    // Resuming after the close must not bring back the dropped bytes or the held disconnect.
    port.SetReceivePaused(false);
    RunPendingEvents();
    EXPECT_EQ(rec.Disconnects, 0);
    EXPECT_TRUE(rec.Data.empty());
    EXPECT_TRUE(rec.Errors.empty());
}

// The session tests' port doubles put on the wire what the real ports would.
TEST(FakePorts, EncodeAndTakeControlWritesAsTheRealPortsDo)
{
    const std::string command = B({IAC, DO, OptEcho});
    FakeTcpPort tcp;
    EXPECT_FALSE(tcp.WriteControl(command)) << "closed";
    tcp.Open();
    EXPECT_TRUE(tcp.PutString(B({'a', 255})));
    EXPECT_TRUE(tcp.WriteControl(command));
    // Sent is the wire form, with the data's 0xFF doubled and the command as it is; ControlSent
    // keeps the command alone.
    EXPECT_EQ(tcp.Sent, B({'a', 255, 255}) + command);
    EXPECT_EQ(tcp.ControlSent, command);
    tcp.WsTelnet = false;
    tcp.Sent.clear();
    EXPECT_FALSE(tcp.WriteControl(command));
    EXPECT_TRUE(tcp.PutString(B({'a', 255})));
    EXPECT_EQ(tcp.Sent, B({'a', 255}));

    FakeSerialPort serial;
    serial.Open();
    // A serial line has no telnet layer, so the double refuses the command and sends a 0xFF once.
    EXPECT_FALSE(serial.WriteControl(command));
    EXPECT_TRUE(serial.PutString(B({'a', 255})));
    EXPECT_EQ(serial.Sent, B({'a', 255}));
    EXPECT_EQ(serial.ControlSent, "");
}

// The double's hang-up waits for the reader as the real port's does.
TEST(FakePorts, HangUpWaitsUntilThePausedReaderHasEverything)
{
    FakeTcpPort tcp;
    TRecorder rec;
    rec.Attach(tcp);
    tcp.HostAnswers();
    tcp.SetReceivePaused(true);
    tcp.Deliver("Logged out.");
    tcp.HostHangsUp();
    EXPECT_TRUE(tcp.IsOpen());
    EXPECT_EQ(rec.Disconnects, 0);
    EXPECT_FALSE(tcp.PutString("late"));
    tcp.SetReceivePaused(false);
    // Lifting the pause is one step and acting on it another: the double delivers the kept bytes,
    // then the disconnect, by the time this returns.
    tcp.RunResume();
    EXPECT_EQ(rec.Data, "Logged out.");
    EXPECT_EQ(rec.Disconnects, 1);
    EXPECT_FALSE(tcp.IsOpen());

    // A reader that leaves bytes unread and takes them later.
    FakeTcpPort late;
    int disconnects = 0;
    // No OnTriggerAvail is set, so "bye" stays in the buffer and holds back the disconnect without
    // any pause.
    late.OnDisconnect = [&] { ++disconnects; };
    late.HostAnswers();
    late.Deliver("bye");
    late.HostHangsUp();
    EXPECT_EQ(disconnects, 0);
    EXPECT_EQ(late.GetBlock(3), "bye");
    late.RunResume();
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(late.IsOpen());
}

TEST(TcpPortErrors, RefusedConnectionRaisesWinsockCodeAndClosesThePort)
{
    // A port nobody listens on: bind, note, close.
    quint16 freePort = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        // The listener closes at the end of this block, before the port under test tries the
        // number.
        freePort = s.serverPort();
    }
    pf::TTcpPort port;
    TRecorder rec;
    rec.Attach(port);
    port.WsAddress = "127.0.0.1";
    port.WsPort = std::to_string(freePort);
    // Open succeeds, since the refusal is only known later and comes through OnError. A connection
    // that was never made raises neither a connect nor a disconnect.
    ASSERT_TRUE(port.Open());
    EXPECT_TRUE(port.IsOpen());
    ASSERT_TRUE(WaitUntil([&] { return !rec.Errors.empty(); }));
    EXPECT_EQ(rec.Errors, std::vector<int>{pf::wserr::WSAECONNREFUSED});
    EXPECT_EQ(rec.Connects, 0);
    EXPECT_EQ(rec.Disconnects, 0);
    EXPECT_FALSE(port.IsOpen());
}

TEST(TcpPortErrors, BadServiceOrAddressFailsTheOpen)
{
    pf::TTcpPort port;
    port.WsAddress = "127.0.0.1";
    port.WsPort = "no-such-service-here";
    // A service that cannot be resolved fails at once, with the reason in LastError, and no event
    // has to be waited for.
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(port.LastError(), pf::wserr::WSAEINVAL);
    // The service is valid now, so the empty address alone makes the second Open fail.
    port.WsPort = "23";
    port.WsAddress = "";
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.IsOpen());
}

TEST(TcpPortErrors, ServiceNames)
{
    EXPECT_EQ(pf::TTcpPort::ResolveServicePort("telnet"), 23);
    EXPECT_EQ(pf::TTcpPort::ResolveServicePort("TELNET"), 23);
    EXPECT_EQ(pf::TTcpPort::ResolveServicePort("8085"), 8085);
    // 0 and 70000 lie outside the usable range of 1 to 65535, and -1 cannot be mistaken for a
    // port.
    EXPECT_EQ(pf::TTcpPort::ResolveServicePort("0"), -1);
    EXPECT_EQ(pf::TTcpPort::ResolveServicePort("70000"), -1);
    EXPECT_EQ(pf::TTcpPort::ResolveServicePort(""), -1);
}

}  // namespace

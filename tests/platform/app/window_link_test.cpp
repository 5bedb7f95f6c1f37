/*
 * Exercises the link that carries window messages and data blocks between windows, first as raw
 * frames, then inside one process, then over a local socket. The frame tests encode and decode
 * bytes without any window. The window tests mostly resolve a caption to a TWindowRef, which
 * points either to a widget of this process or to a peer's server name, and send through it. A
 * TWindowPublisher plays the remote side within this same process, so its deliveries arrive only
 * while the test runs the event loop, which is why socket sends are followed by bounded waits.
 */
#include "platform/app/window_link.h"

#include "platform/app/peer_frame.h"

#include "app_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using apptest::Receiver;
using apptest::WidgetReceiver;
using namespace pf;

// Captions unique per test process: tests of several processes may run at once.
QString UniqueCaption(const char* base)
{
    // With base "Own Window", process 4711 looks for "Own Window 4711" and process 4712 for "Own
    // Window 4712", so neither finds the other's window or socket.
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(base)).arg(QCoreApplication::applicationPid());
}

// Resets the shared application on both sides of a test, so the next one starts from the same
// state even when a failed ASSERT ended this one early.
class WindowLinkTest : public ::testing::Test
{
protected:
    void SetUp() override { Application().Reset(); }
    void TearDown() override { Application().Reset(); }
};

// --- frames ------------------------------------------------------------------------------------------------

TEST(PeerFrameTest, RoundTripsAndSplitsAStream)
{
    TPeerFrame message;
    message.kind = TPeerFrame::Kind::Message;
    message.msg = 1327;
    // A negative value and the smallest 64-bit number show that sign and full width survive the
    // encoding.
    message.wParam = -5;
    message.lParam = INT64_MIN;
    TPeerFrame block;
    block.kind = TPeerFrame::Kind::CopyData;
    block.id = 7;
    block.sender = "Selvane \xc3\xa9";
    // The explicit length 7 keeps the bytes after the embedded NUL; built from the literal alone,
    // the string would end after "a".
    block.data = std::string("a\0b\xff\x1b[H", 7);
    const std::string stream = EncodePeerFrame(message) + EncodePeerFrame(block);

    // Every cut short of the first frame's end needs more bytes.
    const size_t firstSize = EncodePeerFrame(message).size();
    // The cuts start at zero bytes, so empty input also counts as an unfinished frame. Presetting
    // used to 99 proves that the decoder itself writes 0; a reader that drops used bytes from its
    // buffer would otherwise lose the start of the frame.
    for (size_t n = 0; n < firstSize; ++n) {
        TPeerFrame f;
        size_t used = 99;
        EXPECT_EQ(DecodePeerFrame(stream.substr(0, n), f, used), TPeerFrameStatus::NeedMore) << n;
        EXPECT_EQ(used, 0u);
    }
    TPeerFrame f;
    size_t used = 0;
    ASSERT_EQ(DecodePeerFrame(stream, f, used), TPeerFrameStatus::Complete);
    EXPECT_EQ(used, firstSize);
    EXPECT_EQ(f.kind, TPeerFrame::Kind::Message);
    EXPECT_EQ(f.msg, 1327u);
    EXPECT_EQ(f.wParam, -5);
    EXPECT_EQ(f.lParam, INT64_MIN);

    // The second frame begins exactly where the first ended. Both f and used still hold the first
    // result here, so the decoder has to overwrite them.
    ASSERT_EQ(DecodePeerFrame(stream.substr(used), f, used), TPeerFrameStatus::Complete);
    EXPECT_EQ(f.kind, TPeerFrame::Kind::CopyData);
    EXPECT_EQ(f.id, 7u);
    EXPECT_EQ(f.sender, block.sender);
    EXPECT_EQ(f.data, block.data);
}

// Lowest byte first, as the frame's length fields expect: U32(20) gives the bytes 14 00 00 00 in
// hex.
std::string U32(uint32_t v)
{
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// A header is nine bytes: four of magic, one of kind, four of payload length. Each case must be
// Malformed and not NeedMore, because a reader told to wait would keep the connection open for
// bytes that cannot make the frame valid.
TEST(PeerFrameTest, MalformedFramesAreRecognised)
{
    const std::string copyHeader = std::string("SVWL\x02", 5);
    // A message payload is exactly 20 bytes, so 19 and 21 both fail. A copy payload spends 12
    // bytes on the id and two lengths: in the trailing-bytes case 12 plus 1 data byte makes 13,
    // one less than the announced 14. The two oversized cases carry no payload at all, so the
    // length must be refused from the header alone.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"wrong magic", "GET / HTTP/1.0\r\n\r\n"},
        {"wrong first byte", "X"},
        {"unknown kind", std::string("SVWL\x07", 5) + U32(0)},
        {"kind zero", std::string("SVWL\x00", 5) + U32(20) + std::string(20, '\0')},
        {"message payload too short", std::string("SVWL\x01", 5) + U32(19) + std::string(19, '\0')},
        {"message payload too long", std::string("SVWL\x01", 5) + U32(21) + std::string(21, '\0')},
        {"oversized length", copyHeader + U32(kMaxPeerPayload + 1)},
        {"length 0xFFFFFFFF", copyHeader + U32(0xFFFFFFFFu)},
        {"sender longer than payload", copyHeader + U32(12) + U32(1) + U32(100) + U32(0)},
        {"data longer than payload", copyHeader + U32(12) + U32(1) + U32(0) + U32(5)},
        {"payload with trailing bytes", copyHeader + U32(14) + U32(1) + U32(0) + U32(1) + "ab"},
        {"copy payload too short for its fields", copyHeader + U32(3) + "abc"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TPeerFrame f;
        size_t used = 0;
        EXPECT_EQ(DecodePeerFrame(bytes, f, used), TPeerFrameStatus::Malformed);
    }
}

TEST(PeerFrameTest, BlocksAboveTheLimitAreNotEncoded)
{
    TPeerFrame block;
    block.kind = TPeerFrame::Kind::CopyData;
    // The data alone fills the limit, so the id and length fields push the payload over it. An
    // empty result is how the encoder reports the refusal.
    block.data.assign(kMaxPeerPayload, 'x');
    EXPECT_TRUE(EncodePeerFrame(block).empty());
}

// --- lookup and local windows ------------------------------------------------------------------------------

TEST(PeerServerNameTest, KeepsOnlyPortableCharacters)
{
    EXPECT_EQ(PeerServerName(QStringLiteral("Terminal-2.0_x")),
              QStringLiteral("selvane-window-Terminal-2.0_x"));
    // Each character outside the kept set becomes one underscore: the colon and the accented
    // letter at the end give two, and runs are not merged.
    EXPECT_EQ(PeerServerName(QStringLiteral("A b/c\\d:\u00e9")), QStringLiteral("selvane-window-A_b_c_d__"));
    EXPECT_EQ(PeerServerName(QString()), QStringLiteral("selvane-window-"));
}

TEST_F(WindowLinkTest, FindsOwnTopLevelWindowByExactCaption)
{
    const QString caption = UniqueCaption("Own Window");
    QWidget window;
    window.setWindowTitle(caption);
    // Having a parent makes this widget a child, so its caption must not be found although it is
    // set.
    QWidget child(&window);
    child.setWindowTitle(UniqueCaption("Child"));

    // A window of this process fills local and leaves peer empty. The match is exact: a change of
    // case or one trailing space finds nothing, and an empty caption gives a null reference.
    const TWindowRef found = FindTopLevelWindow(caption);
    EXPECT_EQ(found.local.data(), &window);
    EXPECT_TRUE(found.peer.isEmpty());
    EXPECT_TRUE(FindTopLevelWindow(caption.toLower()).IsNull());
    EXPECT_TRUE(FindTopLevelWindow(caption + QStringLiteral(" ")).IsNull());
    EXPECT_TRUE(FindTopLevelWindow(UniqueCaption("Child")).IsNull());  // not top-level
    EXPECT_TRUE(FindTopLevelWindow(QString()).IsNull());
}

TEST_F(WindowLinkTest, LocalWindowGetsPostedMessagesAndSynchronousCopyData)
{
    WidgetReceiver window;
    std::vector<std::string> blocks;
    // For WM_COPYDATA, LParam holds the address of the block. The handler turns it into text at
    // once instead of keeping the pointer beyond the call.
    window.onMessage = [&](TMessage& m) {
        if (m.Msg != WM_COPYDATA) return;
        const auto* block = reinterpret_cast<const TCopyData*>(m.LParam);
        blocks.push_back(std::to_string(block->id) + ":" + block->data + ":" +
                         block->senderPeer.toStdString());
    };
    TWindowRef ref;
    ref.local = &window;

    EXPECT_TRUE(SendCopyData(ref, QStringLiteral("sender"), 3, "VT100"));
    EXPECT_EQ(blocks, std::vector<std::string>{"3:VT100:sender"});  // handled before the call returned

    // A posted message is queued, so the loop has to run before it shows up. The count to wait for
    // is 2 because the WM_COPYDATA above was recorded as the first message.
    EXPECT_TRUE(PostWindowMessage(ref, 1327, 1, 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.messages.size() == 2; }, 2000));
    EXPECT_EQ(window.messages.back().Msg, 1327u);
    EXPECT_FALSE(window.messages.back().FromPeer);

    // An ordinary QWidget does not take copy data, and the sender learns this from the false
    // result.
    QWidget plain;
    TWindowRef plainRef;
    plainRef.local = &plain;
    EXPECT_FALSE(SendCopyData(plainRef, QStringLiteral("sender"), 3, "x"));

    const TWindowRef none;
    EXPECT_FALSE(PostWindowMessage(none, 1, 0, 0));
    EXPECT_FALSE(SendCopyData(none, QStringLiteral("sender"), 1, "x"));
}

// --- peers over the local socket ---------------------------------------------------------------------------

TEST_F(WindowLinkTest, PeerReceivesMessagesAndCopyDataOverTheSocket)
{
    const QString caption = UniqueCaption("Peer Terminal");
    Receiver target;
    std::vector<TCopyData> blocks;
    // The publisher splits what it receives: messages go to target, data blocks to the callback.
    TWindowPublisher publisher(caption, &target, [&](const TCopyData& block) { blocks.push_back(block); });
    ASSERT_TRUE(publisher.Listening());

    // No widget here has this caption, so the lookup goes on to the socket and returns the
    // publisher's server name instead of a local pointer.
    const TWindowRef ref = FindTopLevelWindow(caption);
    ASSERT_FALSE(ref.IsNull());
    EXPECT_TRUE(ref.local.isNull());
    EXPECT_EQ(ref.peer, publisher.ServerName());

    // Four raw bytes and the eight of " host:23" make 12; the length must be given because the
    // first byte is NUL.
    const std::string binary("\x00\x01\xfe\xff host:23", 12);
    // Messages and blocks alternate, so frames of both kinds have to be told apart in one run of
    // sends. The last block is empty and must still arrive.
    EXPECT_TRUE(PostWindowMessage(ref, 1327, 11, -12));
    EXPECT_TRUE(SendCopyData(ref, QStringLiteral("Selvane \u00e9"), 1, binary));
    EXPECT_TRUE(PostWindowMessage(ref, 0x0531, 0, 0));
    EXPECT_TRUE(SendCopyData(ref, QStringLiteral("Selvane"), 0, std::string()));

    ASSERT_TRUE(QTest::qWaitFor([&] { return target.messages.size() == 2 && blocks.size() == 2; }, 2000));
    EXPECT_EQ(target.Numbers(), (std::vector<unsigned>{1327, 0x0531}));
    EXPECT_EQ(target.messages[0].WParam, 11);
    EXPECT_EQ(target.messages[0].LParam, -12);
    EXPECT_TRUE(target.messages[0].FromPeer);
    // The peer here is this very process: the system names it on both ends of the socket.
    EXPECT_EQ(ref.peerPid, QCoreApplication::applicationPid());
    EXPECT_EQ(blocks[0].senderPid, QCoreApplication::applicationPid());
    EXPECT_TRUE(CopyDataCameFrom(blocks[0], ref));
    EXPECT_EQ(blocks[0].id, 1u);
    EXPECT_EQ(blocks[0].data, binary);
    EXPECT_EQ(blocks[0].senderPeer, QStringLiteral("Selvane \u00e9"));
    EXPECT_EQ(blocks[1].id, 0u);
    EXPECT_TRUE(blocks[1].data.empty());
}

// When both process ids are known they decide, and the name the sender gives is ignored. If either
// is 0, the name is compared with the peer's server name. A local window accepts only blocks from
// this process, and a null reference matches nothing.
TEST_F(WindowLinkTest, ABlockCameFromAWindowOnlyWhenTheSystemSaysSo)
{
    const qint64 self = QCoreApplication::applicationPid();
    QWidget local;
    local.setWindowTitle(QStringLiteral("Emulator"));
    TWindowRef localRef;
    localRef.local = &local;
    const TWindowRef peer{nullptr, PeerServerName(QStringLiteral("Emulator")), 4242};
    const TWindowRef peerWithoutPid{nullptr, PeerServerName(QStringLiteral("Emulator")), 0};
    const TWindowRef none;
    struct TCase
    {
        const char* Name;
        TCopyData Block;
        // A reference suffices because the windows are declared before the table and outlive it.
        const TWindowRef& Window;
        bool CameFrom;
    };
    const TCase cases[] = {
        {"the peer's process", {0, "", QStringLiteral("Anything"), 4242}, peer, true},
        {"another process naming the peer", {0, "", QStringLiteral("Emulator"), 4343}, peer, false},
        {"no process known: the name", {0, "", QStringLiteral("Emulator"), 4343}, peerWithoutPid, true},
        {"no process known, another name", {0, "", QStringLiteral("Other"), 0}, peer, false},
        {"a local window, sent here", {0, "", QStringLiteral("Emulator"), self}, localRef, true},
        {"a local window's name from elsewhere", {0, "", QStringLiteral("Emulator"), 4242}, localRef, false},
        {"no window", {0, "", QStringLiteral("Emulator"), 4242}, none, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CopyDataCameFrom(c.Block, c.Window), c.CameFrom);
    }
}

TEST_F(WindowLinkTest, MalformedFramesAreDroppedAndThePublisherStaysUp)
{
    const QString caption = UniqueCaption("Peer Malformed");
    Receiver target;
    int blocks = 0;
    TWindowPublisher publisher(caption, &target, [&](const TCopyData&) { ++blocks; });
    ASSERT_TRUE(publisher.Listening());

    TPeerFrame valid;
    valid.kind = TPeerFrame::Kind::Message;
    valid.msg = 55;
    // The oversized case is a bare nine-byte header announcing 0xFFFFFFFF bytes, so it has to be
    // refused before any payload comes.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"garbage", QByteArray("hello, is anybody there?")},
        {"oversized", QByteArray("SVWL\x02\xff\xff\xff\xff", 9)},
        {"valid frame, then garbage", QByteArray::fromStdString(EncodePeerFrame(valid)) + "junk"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        QLocalSocket raw;
        raw.connectToServer(publisher.ServerName());
        ASSERT_TRUE(raw.waitForConnected(1000));
        raw.write(bytes);
        raw.flush();
        // The publisher answers a bad frame by closing the connection, which the raw socket sees
        // as its own state change.
        EXPECT_TRUE(QTest::qWaitFor([&] { return raw.state() == QLocalSocket::UnconnectedState; }, 2000));
    }
    // Only the valid frame in front of the junk got through.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !target.messages.empty(); }, 2000));
    EXPECT_EQ(target.Numbers(), std::vector<unsigned>{55});
    EXPECT_EQ(blocks, 0);

    // A new lookup and send show that only the offending connections were closed, not the server.
    const TWindowRef ref = FindTopLevelWindow(caption);
    EXPECT_TRUE(SendCopyData(ref, QStringLiteral("s"), 9, "still there"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return blocks == 1; }, 2000));
}

TEST_F(WindowLinkTest, PublishingTakesOverAStaleNameButNotALiveOne)
{
    const QString caption = UniqueCaption("Peer Stale");
    const QString path = QDir::tempPath() + QLatin1Char('/') + PeerServerName(caption);
    {
        // On Unix a local server's name is a file in the temp directory, so a plain file left
        // there stands in the way of listening.
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    Receiver target;
    TWindowPublisher first(caption, &target);
    EXPECT_TRUE(first.Listening());
    // Built while first is still listening, so the name is taken by a live server. The lookup
    // afterwards shows that the failed attempt did not remove the first one's socket.
    TWindowPublisher second(caption, &target);
    EXPECT_FALSE(second.Listening());
    EXPECT_FALSE(FindTopLevelWindow(caption).IsNull());
}

TEST_F(WindowLinkTest, GonePeerIsNotFoundAndMessagesToItFail)
{
    const QString caption = UniqueCaption("Peer Gone");
    Receiver target;
    // Declared outside the block so that it outlives the publisher and still names a server that
    // is gone.
    TWindowRef ref;
    {
        TWindowPublisher publisher(caption, &target);
        ASSERT_TRUE(publisher.Listening());
        ref = FindTopLevelWindow(caption);
        ASSERT_FALSE(ref.IsNull());
        EXPECT_TRUE(PostWindowMessage(ref, 1, 0, 0));  // leaves a kept connection behind
        ASSERT_TRUE(QTest::qWaitFor([&] { return target.messages.size() == 1; }, 2000));
    }
    EXPECT_TRUE(FindTopLevelWindow(caption).IsNull());
    // Let the loop notice that the kept connection was closed by the other end.
    QTest::qWait(50);
    // Neither the kept connection nor a new one can reach the server, so the send reports failure.
    EXPECT_FALSE(PostWindowMessage(ref, 2, 0, 0));
}

}  // namespace

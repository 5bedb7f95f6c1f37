// The whole program against the demo host in its protocol mode, over loopback: the host logs in on the
// terminal, announces the host message protocol with its "mqinit" marker and serves messages; the client
// switches to message mode, echoes the marker, reads the messages, and what the user types goes to the
// host as key messages.
#include "demo_session.h"

#include "hostcmd/host_messages.h"
#include "hostcmd/mq_key_input.h"
#include "hostcmd/mq_protocol.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "session/ports.h"
#include "session/receive_ring.h"
#include "platform/comm/tcp_port.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QTest>

#include <set>

namespace {

const char* const DEHandOff = "TGUIform.HandleDataEntryScreenReady";
const std::string Marker("\xff\xfemqinit\xfe\xff", 10);

std::string W(unsigned v)
{
    return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

// A key message as the client writes it: the last received id, type 5, body 1 0 key.
std::string KeyMessage(unsigned id, unsigned key)
{
    return W(id) + W(5) + std::string(10, '\0') + W(6) + std::string(4, '\0') + W(1) + W(0) + W(key);
}

class DemoProtocolTest : public DemoSessionTest
{
protected:
    void SetUp() override
    {
        DemoSessionTest::SetUp();
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.insert(routine); });
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver(nullptr);
        DemoSessionTest::TearDown();
    }
    bool OpenProtocolSession();
    static bool DemoHostBuilt() { return QFileInfo(QStringLiteral(SELVANE_DEMOHOST_PATH)).isExecutable(); }

    std::set<std::string> reached;
};

// Logs in on the terminal; true once the host's marker switched the session to message mode, the echo
// reached the host and the host's first six messages were read.
bool DemoProtocolTest::OpenProtocolSession()
{
    if (!StartSession({"ANSI", "ANSI"}, {"--protocol"})) return false;
    if (!WaitForHandOff(DEHandOff, "SIGN ON")) {
        ADD_FAILURE() << "no log-in screen\n" << ModelText();
        return false;
    }
    EXPECT_TRUE(HostMessages.MQMsgRawMode) << "a session starts as a terminal";
    TypeToHost("demo\rdemo\r");
    if (!RunLoopUntil([] { return !HostMessages.MQMsgRawMode; })) {
        ADD_FAILURE() << "no switch to message mode\n" << ModelText();
        return false;
    }
    if (!RunLoopUntil([&] { return HostReceived().find(Marker) != std::string::npos; })) {
        ADD_FAILURE() << "the host got no echo of its marker";
        return false;
    }
    // Init, button, field layout, draw screen, cursor and the wait for a key: the last id is 6.
    if (!RunLoopUntil([] { return mqProtocol.LastMsgID == 6; })) {
        ADD_FAILURE() << "the host's messages were not read; last id " << mqProtocol.LastMsgID;
        return false;
    }
    return true;
}

TEST_F(DemoProtocolTest, TheHostSwitchesToMessagesAndTheSendPathsKeysReachItAsKeyMessages)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    ASSERT_TRUE(OpenProtocolSession());
    EXPECT_EQ(mqProtocol.mqSessionCount, 1) << "the init message opened a session";
    EXPECT_TRUE(ReceiveRing.Empty());
    EXPECT_TRUE(reached.count("mqInitMsg"));
    EXPECT_TRUE(reached.count("mqDrawScreenMsg"));

    // What the send path is given goes as key messages, one per character, with the last id.
    const std::size_t before = HostReceived().size();
    TypeToHost("x");
    ASSERT_TRUE(RunLoopUntil([&] { return HostReceived().size() >= before + 26; }));
    EXPECT_EQ(HostReceived().substr(before, 26), KeyMessage(6, 'x'));
    // The host answers every key with the cursor and a new wait for a key (ids 7 and 8).
    EXPECT_TRUE(RunLoopUntil([] { return mqProtocol.LastMsgID == 8; }));
}

TEST_F(DemoProtocolTest, AKeyTypedInTheFormReachesTheHostAsAKeyMessage)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    ASSERT_TRUE(OpenProtocolSession());
    // With no field active the key waits in the keystroke queue until the host asks for one (message 36).
    ASSERT_TRUE(RunLoopUntil([] { return QApplication::focusWidget() != nullptr; }));
    const std::size_t before = HostReceived().size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    if (reached.count("mqMiscCommandMsg")) {
        EXPECT_FALSE(mqKeyQueueEmpty()) << "the key is queued";
        GTEST_SKIP() << "the host's wait for a key (message 36) has no handler yet: the typed key stays queued";
    }
    ASSERT_TRUE(RunLoopUntil([&] { return HostReceived().size() >= before + 26; }));
    EXPECT_EQ(HostReceived().substr(before, 26), KeyMessage(6, 263));
    // F3 ends the host's last session: raw mode, and the client disconnects.
    EXPECT_TRUE(RunLoopUntil([] { return HostMessages.MQMsgRawMode && !SessionPorts.ApdWinsockPort1->IsOpen(); }));
}

}  // namespace

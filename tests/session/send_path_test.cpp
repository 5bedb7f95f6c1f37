#include "hostcmd/host_messages.h"
#include "platform/comm/port_trace.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "session/loopback_host.h"
#include "session/ports.h"
#include "session/send_path.h"
#include "session/trigger_settings.h"
#include "support/byte_string.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <random>

namespace {

class SendPathTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetSessionPortsForTests();
        ResetTriggerSettingsForTests();
        ResetSendPathForTests();
        SendPath.OnBeforeSend = [this] { ++resets; };
    }
    void TearDown() override
    {
        ResetSendPathForTests();
        ResetSessionPortsForTests();
        ShellFixture::TearDown();
    }
    // What the program wrote to the network port so far, one string per write, from its trace.
    std::vector<std::string> Writes()
    {
        std::vector<std::string> out;
        for (const pf::TTraceEntry& e : SessionPorts.ApdWinsockPort1->Trace().Entries())
            if (e.Type == pf::teDataWritten) out.push_back(e.Data);
        return out;
    }

    TGUIform form;
    TLoopbackHost host;
    int resets = 0;
};

TEST_F(SendPathTest, NetworkSendsReachTheHostInOrder)
{
    ASSERT_TRUE(host.ConnectSessionPort());
    EXPECT_TRUE(form.OutputString("user\r"));
    EXPECT_TRUE(form.OutputChar('\xff'));
    EXPECT_TRUE(form.OutputString(B({255, 251, 3, 255, 253, 3, 255, 253, 1})));
    EXPECT_TRUE(form.OutputString("secret\r", true));
    EXPECT_TRUE(form.OutputString(""));
    // Text that looks like telnet commands is data too: each 0xFF doubled.
    const std::string expected =
        "user\r" + B({255, 255}) + B({255, 255, 251, 3, 255, 255, 253, 3, 255, 255, 253, 1}) + "secret\r";
    EXPECT_EQ(host.Received(expected.size()), expected);
    EXPECT_EQ(resets, 5) << "every send clears the other subsystems' send state";
    const std::vector<std::string> writes = Writes();
    ASSERT_GE(writes.size(), 4u);
    EXPECT_EQ(writes[3], "*******") << "a password never reaches the trace in clear";
}

TEST_F(SendPathTest, ClosedPortsReportAndLogTheLostSend)
{
    LogState.LoggingEnabled = true;
    LogState.TextLogOnly = true;
    OpenLogFile();
    EXPECT_FALSE(form.OutputString("early")) << "no ports yet: nothing to send on";
    EXPECT_FALSE(SessionPorts.ApdWinsockPort1) << "a send does not create the ports";
    CreateSessionPorts();
    EXPECT_FALSE(form.OutputString("abc"));
    EXPECT_FALSE(form.OutputChar('x'));
    SessionPorts.UseComPortConnection = true;
    EXPECT_FALSE(form.OutputString("pw", true));
    const std::string log = ReadWholeFile(TextLogFileName());
    EXPECT_NE(log.find("OutputString:PortClosed;3 bytes not sent"), std::string::npos) << log;
    EXPECT_NE(log.find("OutputChar:PortClosed;1 bytes not sent"), std::string::npos);
    EXPECT_NE(log.find("OutputString:PortClosed;2 bytes not sent"), std::string::npos);
    EXPECT_EQ(log.find("pw"), std::string::npos);
}

TEST_F(SendPathTest, HostMessageProtocolSendsOneKeyMessagePerByte)
{
    std::string keys;
    HostMessages.MQMsgRawMode = false;
    SendPath.SendKeyMessage = [&keys](unsigned char c) { keys += static_cast<char>(c); };
    ASSERT_TRUE(host.ConnectSessionPort());
    EXPECT_TRUE(form.OutputString("AB"));
    EXPECT_TRUE(form.OutputChar('C'));
    EXPECT_EQ(keys, "ABC");
    EXPECT_TRUE(Writes().empty()) << "nothing raw goes to the port";

    // The same on a serial connection, as long as the port is open; a closed one drops the string.
    keys.clear();
    SessionPorts.UseComPortConnection = true;
    EXPECT_FALSE(form.OutputString("DE"));
    EXPECT_EQ(keys, "");
    EXPECT_TRUE(form.OutputChar('F')) << "a single byte is not tested for an open port";
    EXPECT_EQ(keys, "F");
}

TEST_F(SendPathTest, InterCharDelayPausesAfterEveryByte)
{
    ASSERT_TRUE(host.ConnectSessionPort());
    TrigSettings.InterCharDelay = 100;
    // Each pause records how many writes had gone to the port by then.
    std::vector<std::pair<int, size_t>> pauses;
    SendPath.Pause = [&](int ms) { pauses.push_back({ms, Writes().size()}); };
    using W = std::vector<std::string>;

    // One write per byte, also for bytes that look like a telnet command, a pause after each.
    EXPECT_TRUE(form.OutputString("ab" + B({255, 253, 1}) + "c", true));
    EXPECT_EQ(Writes(), W({"*", "*", "*", "*", "*", "*"})) << "a paced password stays hidden in the trace";
    EXPECT_EQ(pauses, (std::vector<std::pair<int, size_t>>{
                          {100, 1}, {100, 2}, {100, 3}, {100, 4}, {100, 5}, {100, 6}}));
    EXPECT_EQ(resets, 6) << "every byte is a send of its own";

    // Every byte is on the wire before the call returns, in order, the 0xFF doubled.
    const std::string first = "ab" + B({255, 255, 253, 1}) + "c";
    EXPECT_EQ(host.Received(first.size()), first);

    // An empty string is written as it is, without a pause; a single byte is never paced.
    pauses.clear();
    EXPECT_TRUE(form.OutputString(""));
    EXPECT_TRUE(form.OutputChar('z'));
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(Writes().back(), "z");
    EXPECT_EQ(host.Received(first.size() + 1), first + "z");

    // The port closing in the middle: the rest is dropped, logged, and the caller told.
    LogState.LoggingEnabled = true;
    LogState.TextLogOnly = true;
    OpenLogFile();
    SendPath.Pause = [](int) { SessionPorts.ApdWinsockPort1->Close(); };
    EXPECT_FALSE(form.OutputString("xyz"));
    const std::string log = ReadWholeFile(TextLogFileName());
    EXPECT_NE(log.find("OutputString:PortClosed;2 bytes not sent"), std::string::npos) << log;
}

// The host's telnet layer as far as data goes: IAC IAC is one 0xFF; any other IAC would be a command,
// which data must never become (counted in commands).
std::string UndoTelnetEscaping(const std::string& wire, int& commands)
{
    std::string data;
    for (size_t i = 0; i < wire.size(); ++i) {
        if (static_cast<unsigned char>(wire[i]) != 255) {
            data += wire[i];
            continue;
        }
        if (i + 1 < wire.size() && static_cast<unsigned char>(wire[i + 1]) == 255)
            data += wire[i];
        else
            ++commands;
        ++i;
    }
    return data;
}

TEST_F(SendPathTest, BinaryBlocksReachTheHostByteExact)
{
    ASSERT_TRUE(host.ConnectSessionPort());
    std::vector<std::string> blocks;
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    blocks.push_back(all);
    for (size_t run : {1u, 2u, 3u, 8u, 255u})
        blocks.push_back("r" + std::string(run, '\xff') + "r");
    std::string commandLike;
    for (int verb = 250; verb <= 255; ++verb)
        commandLike += B({255, verb, 24, 255, verb, 1, 255, verb, 255});
    blocks.push_back(commandLike);
    blocks.push_back(B({255}));
    blocks.push_back(B({255, 251}));
    std::mt19937 random(12);
    for (size_t size : {1u, 7u, 100u, 4096u, 8192u, 20000u}) {
        std::string block;
        for (size_t i = 0; i < size; ++i)
            block += static_cast<char>(random() % 4 == 0 ? 255 : random() % 256);
        blocks.push_back(block);
    }

    std::string sent;
    for (const std::string& block : blocks) {
        EXPECT_TRUE(form.OutputString(block));
        sent += block;
    }
    // Paced sends go byte by byte: each 0xFF must still be doubled on its own.
    TrigSettings.InterCharDelay = 1;
    SendPath.Pause = [](int) {};
    EXPECT_TRUE(form.OutputString(commandLike));
    sent += commandLike;

    size_t wireSize = sent.size();
    for (char c : sent)
        wireSize += static_cast<unsigned char>(c) == 255 ? 1 : 0;
    const std::string& wire = host.Received(wireSize);
    int commands = 0;
    const std::string data = UndoTelnetEscaping(wire, commands);
    EXPECT_EQ(commands, 0) << "no data byte may reach the host as a telnet command";
    EXPECT_EQ(wire.size(), wireSize);
    EXPECT_TRUE(data == sent) << "the host got " << data.size() << " data bytes of " << sent.size();
}

// An external emulator window of our own: it keeps the copy-data blocks it is sent.
class TEmulatorWindow : public QWidget, public pf::TMessageHandler
{
public:
    bool HandleMessage(pf::TMessage& m) override
    {
        if (m.Msg != pf::WM_COPYDATA) return false;
        const auto* block = reinterpret_cast<const pf::TCopyData*>(m.LParam);
        Blocks.push_back(std::to_string(block->id) + ":" + block->data);
        return true;
    }
    std::vector<std::string> Blocks;
};

TEST_F(SendPathTest, ExternalEmulatorGetsCopyDataBlocksOfAtMostAHundredBytes)
{
    TEmulatorWindow window;
    WindowLinks.VexmoorWindow.local = &window;
    Families.ExternalEmulatorMode = true;
    EXPECT_TRUE(form.OutputString(std::string(100, 'a') + std::string(100, 'b') + "cc"));
    EXPECT_TRUE(form.OutputChar('q'));
    WindowLinks.VexmoorWindow = {};
    const std::vector<std::string> expected = {"0:" + std::string(100, 'a'), "0:" + std::string(100, 'b'),
                                               "0:cc", "0:q"};
    EXPECT_EQ(window.Blocks, expected);
    EXPECT_EQ(resets, 2);
    EXPECT_FALSE(SessionPorts.ApdWinsockPort1) << "no port is involved";
}

}  // namespace

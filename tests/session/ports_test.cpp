/*
 * Checks how a session's network or serial port is set up: the terminal type it announces over
 * telnet, the data triggers put on it and taken off, the packets defined for menus used as
 * lookups, and the serial settings read from the configuration. The form's methods work on
 * program-wide records such as SessionPorts, TrigSettings and Families, so a test fills those
 * records first, calls the form, and then reads handles and counts back from the same records and
 * the port. Network tests need a connected port before AddDataTriggers, which RegisterOnNetwork
 * provides by way of the loopback host. Serial tests go through ApdComPort1 instead, with a
 * missing device or a pseudo-terminal pair behind it.
 */
#include "hostcmd/packets.h"
#include "platform/comm/pty_pair.h"
#include "platform/comm/serial_port.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "services/subsystem_calls.h"
#include "session/loopback_host.h"
#include "session/ports.h"
#include "session/session_terminal.h"
#include "session/trigger_settings.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class SessionPortsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Ports, trigger settings and packets outlive a test, so they are reset before each one;
        // otherwise a handle or an enabled trigger of the test before would change the counts.
        ResetSessionPortsForTests();
        ResetTriggerSettingsForTests();
        ResetPacketsForTests();
    }
    void TearDown() override
    {
        // The ports go while form and host still exist: members of the fixture are destroyed only
        // after TearDown has returned.
        ResetSessionPortsForTests();
        ResetSessionTerminalForTests();
        ShellFixture::TearDown();
    }
    // Registers the triggers on a connected network port and returns how many the port holds.
    size_t RegisterOnNetwork()
    {
        // EXPECT and not ASSERT, because an ASSERT macro returns without a value and cannot stand
        // in a function that returns size_t.
        EXPECT_TRUE(host.ConnectSessionPort());
        form.AddDataTriggers();
        return SessionPorts.ApdWinsockPort1->TriggerCount();
    }
    void EnableTrigger(TTrigKind kind, int n, const std::string& text)
    {
        // n counts from 1 as the program numbers its triggers, the array from 0: trigger 4 is
        // element 3. This only fills the settings; the port learns of the trigger when
        // AddDataTriggers runs, so call it before that.
        TTrigInfo& t = TrigSettings.Triggers[kind][n - 1];
        t.TrigString = text;
        t.Enabled = true;
    }

    TGUIform form;
    TLoopbackHost host;
};

TEST_F(SessionPortsTest, ThePortAnnouncesTheTerminalTypeTheSetUpChose)
{
    // Chosen before the port exists, and again while it exists.
    SetTelnetTerminalType("ibm3151");
    CreateSessionPorts();
    EXPECT_EQ(SessionPorts.ApdWinsockPort1->Telnet().TerminalType(), "ibm3151");
    // Compares addresses: the logging must hold the trace of this very port, so a port made anew
    // has to be registered anew.
    EXPECT_EQ(WinsockPortTrace(), &SessionPorts.ApdWinsockPort1->Trace()) << "registered with the logging";
    SetTelnetTerminalType("ZebrinGUI");
    EXPECT_EQ(SessionPorts.ApdWinsockPort1->Telnet().TerminalType(), "ZebrinGUI") << "letter case kept";
}

// What the host reads in answer to TERMINAL-TYPE SEND on the wire, for the configuration in force.
TEST_F(SessionPortsTest, TheHostReadsTheTerminalTypeOfEachEmulatorSetUp)
{
    // Telnet bytes. The answer is IAC SB TTYPE, a zero byte for IS, the type, then IAC SE: 13
    // bytes for "quillon". The zero is added as a char, because the literal "\0" would append
    // nothing.
    const std::string IAC = "\xff", SB = "\xfa", SE = "\xf0", DO = "\xfd", TTYPE = "\x18";
    const auto answer = [&](const std::string& type) { return IAC + SB + TTYPE + '\0' + type + IAC + SE; };
    WriteConfig("[Keys]\nEmuType=VT100\n[Application]\nKelmar=True\n");
    form.SetUpAppType();
    form.SetUpEmulator();
    ASSERT_TRUE(host.ConnectSessionPort());
    // The request for the option and the SEND subnegotiation (code 1) go out together. The port
    // first accepts with three bytes, so the test waits for 3 + 13 = 16 bytes and searches for the
    // answer inside them.
    host.Send(IAC + DO + TTYPE + IAC + SB + TTYPE + "\x01" + IAC + SE);
    // After the acceptance of the option, the answer.
    EXPECT_NE(host.Received(3 + answer("quillon").size()).find(answer("quillon")), std::string::npos);

    // The configuration table runs the set-up again while the session is up.
    WriteConfig("[Connection]\nTenzor=True\nTermType=ZebrinGUI\n");
    form.SetUpEmulator();
    // Without this the bytes of the first answer would already satisfy the wait for 15 bytes. The
    // option is in force by now, so no acceptance precedes the second answer and it can be
    // compared whole.
    host.received.clear();
    host.Send(IAC + SB + TTYPE + "\x01" + IAC + SE);
    EXPECT_EQ(host.Received(answer("ZebrinGUI").size()), answer("ZebrinGUI"));
}

TEST_F(SessionPortsTest, RegistrationByFamily)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Setup;
        size_t Count;
    };
    // Each count is written as the four fixed markers plus what the case adds, so Unibol over
    // telnet gives 4 + 5 = 9.
    const std::vector<TCase> cases = {
        {"fixed markers only", [] {}, 4},
        {"Unibol over telnet", [] { Families.AppTypeCode = 2; }, 4 + 5},
        {"Marquen", [] { Families.AppTypeCode = 1; }, 4 + 4},
        {"Tenzor", [] { Families.TenzorSwitch = true; }, 4 + 2},
        {"Jovik", [] { Families.Jovikapp = true; }, 4 + 3},
        {"system mode 1 over telnet", [] { Families.SystemMode = 1; }, 4 + 1},
        {"configured triggers",
         [this] {
             EnableTrigger(tkLogin, 1, "login:");
             EnableTrigger(tkAutoResponse, 4, "More?");
             EnableTrigger(tkDEAdvanceByRows, 1, "never");  // not a stream trigger
         },
         4 + 2},
        {"system mode 2 registers no configured trigger",
         [this] {
             Families.SystemMode = 2;
             EnableTrigger(tkLogin, 1, "login:");
         },
         4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Resets come before Setup, which would otherwise be undone. The listener must be closed
        // too: a QTcpServer that is already listening refuses a second listen, and
        // ConnectSessionPort would return false.
        ResetSessionPortsForTests();
        ResetFamiliesForTests();
        ResetTriggerSettingsForTests();
        host.socket.reset();
        host.server.close();
        c.Setup();
        EXPECT_EQ(RegisterOnNetwork(), c.Count);
    }
}

TEST_F(SessionPortsTest, RegisteredTriggersFireWithTheirHandles)
{
    Families.AppTypeCode = 2;
    EnableTrigger(tkMenuScreenEnd, 3, "Selection:");
    // Longer than what the host sends: 255 of the 300 characters arrive and the trigger is still
    // expected to fire, so the match rests on the first 255.
    const std::string longTrigger(300, 'x');
    EnableTrigger(tkDEScreenEnd, 1, longTrigger);
    RegisterOnNetwork();
    std::vector<uint16_t> fired;
    pf::TTcpPort& port = *SessionPorts.ApdWinsockPort1;
    port.OnTriggerAvail = [&port](size_t n) { port.GetBlock(n); };
    port.OnTriggerData = [&fired](uint16_t h) { fired.push_back(h); };
    // One stream with five matches in the order of the expected list: two in the leading sequence,
    // then "Selection:", the run of x and the closing Unibol sequence.
    host.Send("\x1b[85;100 Selection: " + std::string(255, 'x') + "\x1b[?5u");
    ASSERT_TRUE(WaitUntil([&] { return fired.size() >= 5; }));
    const std::vector<uint16_t> expected = {
        SessionPorts.TunnelStartTrigHandle, SessionPorts.Tunnel100TrigHandle,
        TrigSettings.Triggers[tkMenuScreenEnd][2].Handle, TrigSettings.Triggers[tkDEScreenEnd][0].Handle,
        SessionPorts.UnibolTrig2Handle};
    EXPECT_EQ(fired, expected);
    // Zero means that no trigger is registered, so equal lists alone would not prove that the
    // triggers had handles.
    for (uint16_t h : expected)
        EXPECT_NE(h, 0);
}

TEST_F(SessionPortsTest, RemoveTakesOffTheScreenTriggersAndZerosTheirHandles)
{
    Families.SystemMode = 1;
    EnableTrigger(tkLogin, 1, "login:");
    EnableTrigger(tkTerminalModeEnd, 4, "~~");
    EnableTrigger(tkLookupStart, 1, "[[");  // stays until the port closes
    RegisterOnNetwork();
    const size_t before = SessionPorts.ApdWinsockPort1->TriggerCount();
    const uint16_t lookup = TrigSettings.Triggers[tkLookupStart][0].Handle;
    form.RemoveDataTriggers();
    // The three are the log-in trigger, the terminal mode end and the push return that system mode
    // 1 adds. By the counts of RegistrationByFamily, 4 + 1 + 3 = 8 triggers become 5.
    EXPECT_EQ(SessionPorts.ApdWinsockPort1->TriggerCount(), before - 3);
    EXPECT_EQ(TrigSettings.Triggers[tkLogin][0].Handle, 0);
    EXPECT_EQ(TrigSettings.Triggers[tkTerminalModeEnd][3].Handle, 0);
    EXPECT_EQ(SessionPorts.PushReturnTrigHandle, 0);
    EXPECT_EQ(TrigSettings.Triggers[tkLookupStart][0].Handle, lookup);
    EXPECT_NE(SessionPorts.TunnelEndTrigHandle, 0);
}

TEST_F(SessionPortsTest, HandlesOfAnEarlierConnectionAreNeverUsedOnTheNextOne)
{
    Families.SystemMode = 1;
    EnableTrigger(tkLogin, 1, "login:");
    EnableTrigger(tkLookupEnd, 2, "]]");
    RegisterOnNetwork();
    pf::TTcpPort& port = *SessionPorts.ApdWinsockPort1;
    // The receive road arms the shell prompt; then the host drops the line (no RemoveDataTriggers) and
    // the session connects again.
    auto dropAndReconnect = [&port] {
        // An ASSERT in here leaves only the lambda, not the test. The prompt's handle is stored
        // before the close, so the record keeps a handle of the connection that has ended.
        SessionPorts.ShellPromptTriggerHandle = port.AddDataTrigger("$ ");
        port.Close();
        ASSERT_TRUE(port.Open());
    };
    dropAndReconnect();
    form.AddDataTriggers();
    EXPECT_EQ(SessionPorts.ShellPromptTriggerHandle, 0) << "so the receive road registers it again";
    // Every handle kept is one of the new connection's and names one trigger.
    std::vector<uint16_t> kept = {SessionPorts.PacketStartTrigHandle,
                                  SessionPorts.TunnelStartTrigHandle,
                                  SessionPorts.Tunnel100TrigHandle,
                                  SessionPorts.TunnelEndTrigHandle,
                                  SessionPorts.PushReturnTrigHandle,
                                  TrigSettings.Triggers[tkLogin][0].Handle,
                                  TrigSettings.Triggers[tkLookupEnd][1].Handle};
    // Once sorted, a front other than zero proves that no handle is zero, and equal neighbours
    // would show a handle kept twice. The seven handles are the port's whole count: four fixed,
    // the push return and two configured.
    std::sort(kept.begin(), kept.end());
    EXPECT_NE(kept.front(), 0);
    EXPECT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end());
    EXPECT_EQ(kept.size(), port.TriggerCount());

    // Removing after a reconnect that has not registered yet leaves the new connection's triggers alone.
    dropAndReconnect();
    // The records still hold eight handles of the ended connection, the seven above and the shell
    // prompt's. Nine new triggers outnumber them, so a removal by old handles on a port that
    // numbers from the start again would lower the count.
    for (int i = 0; i < 9; ++i)
        port.AddDataTrigger("a trigger of the new connection");
    form.RemoveDataTriggers();
    EXPECT_EQ(port.TriggerCount(), 9u);
}

TEST_F(SessionPortsTest, MenuAsLookupDefinesItsTwoPackets)
{
    WriteConfig("[Keys]\r\nMenuAsLookup=True\r\n");
    RegisterOnNetwork();
    EXPECT_TRUE(SessionPorts.MenuAsLookup);
    // Built from a count and a char, since 217 is a single raw byte. The packet ends are cursor
    // moves to column 79 of rows 24 and 25.
    EXPECT_EQ(MyPacket(6).pStart, std::string(1, static_cast<char>(217)));
    EXPECT_EQ(MyPacket(6).pEnd, "\x1b[24;79H");
    EXPECT_EQ(MyPacket(13).pEnd, "\x1b[25;79H");
    EXPECT_EQ(MyPacket(13).pMaxLength, 100);
    EXPECT_TRUE(MyPacket(13).pStoreData);
}

TEST_F(SessionPortsTest, ComportSettingsTable)
{
    struct TCase
    {
        // The keys below the [Comport] heading. Check runs even where Ok is false, to see how far
        // the set-up came.
        const char* Ini;
        bool Ok;
        std::function<void(const pf::TSerialPort&)> Check;
    };
    const std::vector<TCase> cases = {
        {"", true,
         [](const pf::TSerialPort& p) {
             EXPECT_EQ(p.ComNumber, 0);
             // A missing key is not left alone: it gives the set-up's own default, here 300, while
             // a port the set-up has not reached yet has 19200, as the last case shows.
             EXPECT_EQ(p.Baud, 300);
             EXPECT_EQ(p.HWFlowOptions, 0u);
             EXPECT_EQ(p.Parity, pf::TParity::pNone);
             EXPECT_EQ(p.SWFlowOptions, pf::TSWFlowOptions::swfNone);
             EXPECT_EQ(p.TapiMode, pf::TTapiMode::tmOff);
             EXPECT_EQ(p.BufferFull, 14384u);
         }},
        {"ComNumber=2\r\nBaud=9600\r\nDatabits=7\r\nStopbits=2\r\nUseDTR=True\r\nUseRTS=False\r\n", true,
         [](const pf::TSerialPort& p) {
             EXPECT_EQ(p.ComNumber, 2);
             // Port numbers count from 1 and the device names from 0, so ComNumber 2 is ttyS1.
             EXPECT_EQ(p.Device(), "/dev/ttyS1");
             EXPECT_EQ(p.Baud, 9600);
             EXPECT_EQ(p.DataBits, 7);
             EXPECT_EQ(p.StopBits, 2);
             // UseDTR also brings the demand for DSR, as UseRTS brings that for CTS in the next
             // case.
             EXPECT_EQ(p.HWFlowOptions, unsigned(pf::hwfUseDTR | pf::hwfRequireDSR));
         }},
        {"UseRTS=True\r\nParity=Mark\r\nSWFlowOptions=Receive\r\n", true,
         [](const pf::TSerialPort& p) {
             EXPECT_EQ(p.HWFlowOptions, unsigned(pf::hwfUseRTS | pf::hwfRequireCTS));
             EXPECT_EQ(p.Parity, pf::TParity::pMark);
             EXPECT_EQ(p.SWFlowOptions, pf::TSWFlowOptions::swfReceive);
         }},
        // Unknown texts leave what the port had: parity none and software flow both from the start.
        {"Parity=mark\r\nSWFlowOptions=Xon\r\n", true,
         [](const pf::TSerialPort& p) {
             // Letter case counts: "mark" is not "Mark". Software flow stays at both here, whereas
             // a missing key sets it to none.
             EXPECT_EQ(p.Parity, pf::TParity::pNone);
             EXPECT_EQ(p.SWFlowOptions, pf::TSWFlowOptions::swfBoth);
         }},
        // A number that is not an integer stops the set-up: the keys after it are not applied.
        {"ComNumber=3\r\nBaud=fast\r\nDatabits=7\r\n", false,
         [](const pf::TSerialPort& p) {
             EXPECT_EQ(p.ComNumber, 3);
             EXPECT_EQ(p.Baud, 19200);
             EXPECT_EQ(p.DataBits, 8);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Ini);
        // A fresh port for each row, or the values a port "had" would be those of the row before.
        // CreateSessionPorts is not called: the port is there once LoadComportSettings has run.
        ResetSessionPortsForTests();
        SessionPorts.UseComPortConnection = true;
        WriteConfig(std::string("[Comport]\r\n") + c.Ini);
        EXPECT_EQ(form.LoadComportSettings(), c.Ok);
        c.Check(*SessionPorts.ApdComPort1);
    }
    ResetSessionPortsForTests();
    SessionPorts.UsePhoneConnection = true;
    WriteConfig("");
    form.LoadComportSettings();
    EXPECT_EQ(SessionPorts.ApdComPort1->TapiMode, pf::TTapiMode::tmAuto);
}

TEST_F(SessionPortsTest, ComportSessionOpenReportsFailure)
{
    SessionPorts.UseComPortConnection = true;
    CreateSessionPorts();
    // Replaces the device after the port is made and before it is opened, so the failure comes
    // from the open itself.
    SessionPorts.ApdComPort1->DeviceName = "/dev/no-such-tty";
    EXPECT_EQ(OpenComportSession(), TComportOpenResult::Failed);
    EXPECT_FALSE(SessionPorts.ApdComPort1->IsOpen());
}

TEST_F(SessionPortsTest, UnibolOverSerialRegistersFourFamilyStrings)
{
    if (!TPtyPair::SocatInstalled())
        GTEST_SKIP() << "socat is not installed: this test needs its pseudo-terminal pair";
    TPtyPair pair;
    ASSERT_TRUE(pair.Ok());
    Families.AppTypeCode = 2;
    Families.SystemMode = 1;
    SessionPorts.UseComPortConnection = true;
    CreateSessionPorts();
    SessionPorts.ApdComPort1->DeviceName = pair.A;
    ASSERT_EQ(OpenComportSession(), TComportOpenResult::Opened);
    form.AddDataTriggers();
    // Over a serial line the fifth Unibol string is left out and its handle stays zero. System
    // mode 1 registers two strings here, the system prompt among them, against one over telnet: 4
    // + 4 + 2 = 10.
    EXPECT_EQ(SessionPorts.UnibolTrig2Handle, 0);
    EXPECT_NE(SessionPorts.SystemPromptTrigHandle, 0);
    EXPECT_EQ(SessionPorts.ApdComPort1->TriggerCount(), 4u + 4u + 2u);
}

}  // namespace

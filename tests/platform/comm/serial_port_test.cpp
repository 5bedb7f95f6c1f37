/*
 * Drives the serial port on one end of a pseudo-terminal pair while a plain QSerialPort on the
 * other end plays the device. The fixture's handlers collect received bytes in data and log blocks
 * and triggers in events, so tests can check both content and order. The first tests open the port
 * themselves to check transfer, triggers, failed opens and settings. The later ones put the modem
 * dialler on the same port, with the test sending the modem's answers by hand. Unlike a scripted
 * modem, this lets a test look at the dialler's state between two answers.
 */
#include "comm_test_wait.h"
#include "platform/comm/modem.h"
#include "platform/comm/serial_port.h"
#include "pty_pair.h"

#include <gtest/gtest.h>

#include <QSerialPort>

#include <memory>

namespace {

class SerialPortTest : public ::testing::Test
{
protected:
    // The peer is opened here but the port is not: a test calls Open or lets Dial do it, after
    // changing whatever settings it needs.
    void SetUp() override
    {
        if (!TPtyPair::SocatInstalled())
            GTEST_SKIP() << "socat is not installed: the serial port tests need its pseudo-terminal pair "
                            "(scripts/setup.sh installs it)";
        pair = std::make_unique<TPtyPair>();
        ASSERT_TRUE(pair->Ok()) << "socat did not report two pseudo-terminals";
        port.DeviceName = pair->A;
        port.Baud = 9600;
        port.SWFlowOptions = pf::TSWFlowOptions::swfNone;
        peer.setPortName(QString::fromStdString(pair->B));
        ASSERT_TRUE(peer.open(QIODevice::ReadWrite)) << peer.errorString().toStdString();
        port.OnTriggerAvail = [this](size_t n) {
            const std::string got = port.GetBlock(n);
            data += got;
            events.push_back("avail:" + got);
        };
        port.OnTriggerData = [this](uint16_t h) { events.push_back("trig:" + std::to_string(h)); };
    }

    void PeerSend(const std::string& s)
    {
        peer.write(s.data(), static_cast<qint64>(s.size()));
        peer.flush();
    }

    // What the peer received, once it holds at least n bytes (or the time is up).
    std::string PeerReceived(size_t n)
    {
        WaitUntil([&] {
            // peerData grows over the whole test, so n is a running total and not the size of the
            // next piece. On a timeout the caller gets what has arrived and its comparison fails.
            peerData += peer.readAll().toStdString();
            return peerData.size() >= n;
        });
        return peerData;
    }

    // Declared first and so destroyed last, after both ports have let go of the terminals that
    // socat holds.
    std::unique_ptr<TPtyPair> pair;
    pf::TSerialPort port;
    QSerialPort peer;
    std::string data;
    std::string peerData;
    std::vector<std::string> events;
};

TEST_F(SerialPortTest, ReceivesSendsAndTriggersAcrossBlocks)
{
    ASSERT_TRUE(port.Open()) << port.LastErrorText();
    EXPECT_TRUE(port.IsOpen());
    const uint16_t h = port.AddDataTrigger("$ ");
    // These 11 bytes end in the first half of the trigger text; the next 3 begin with its second
    // half. The port must therefore remember a partial match from one block to the next.
    PeerSend("login ok\r\n$");
    ASSERT_TRUE(WaitUntil([this] { return data.size() >= 11; }));
    PeerSend(" ls");
    ASSERT_TRUE(WaitUntil([this] { return data.size() >= 14; }));
    EXPECT_EQ(data, "login ok\r\n$ ls");
    ASSERT_GE(events.size(), 3u);
    // The block " ls" is split after the space that completes the trigger. The handler gets the
    // bytes up to the match, then the trigger, then "ls", so whoever reacts to a prompt has not
    // yet seen what follows it.
    EXPECT_EQ(events[events.size() - 2], "trig:" + std::to_string(h));
    EXPECT_EQ(events.back(), "avail:ls");

    // Serial bytes go out as they are: no telnet doubling.
    EXPECT_TRUE(port.PutString(std::string("a\xff"
                                           "b",
                                           3)));
    // The literal is in two parts because b is a hex digit and would otherwise be read as part of
    // the \xff escape.
    EXPECT_EQ(PeerReceived(3), std::string("a\xff"
                                           "b",
                                           3));
    EXPECT_GT(port.OutBuffFree(), 0u);
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.PutString("x"));
}

TEST_F(SerialPortTest, MissingDeviceFailsTheOpenWithAReason)
{
    port.DeviceName = "/dev/no-such-serial-device";
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_NE(port.LastErrorText().find("/dev/no-such-serial-device"), std::string::npos);
    // With no device name and number 0, for which DeviceForComNumber gives an empty name, there is
    // nothing to open.
    port.DeviceName.clear();
    port.ComNumber = 0;
    EXPECT_FALSE(port.Open());
}

TEST_F(SerialPortTest, SettingsAreAppliedAndARefusedOneIsReported)
{
    port.Baud = 2400;
    port.StopBits = 2;
    port.HWFlowOptions = pf::hwfUseDTR | pf::hwfRequireDSR;
    ASSERT_TRUE(port.Open()) << port.LastErrorText();
    EXPECT_TRUE(port.ApplySettings());
    // A pseudo-terminal takes no parity bit and no 7-bit characters: the port says so and stays open.
    port.DataBits = 7;
    port.Parity = pf::TParity::pEven;
    // False here means that a setting was refused, not that the port was lost.
    EXPECT_FALSE(port.ApplySettings());
    EXPECT_TRUE(port.IsOpen());
    // Numbers count from 1 and Linux names from 0, so 1 becomes ttyS0 and 0 has no device.
    EXPECT_EQ(pf::TSerialPort::DeviceForComNumber(1), "/dev/ttyS0");
    EXPECT_EQ(pf::TSerialPort::DeviceForComNumber(0), "");
}

struct TModemCalls
{
    std::vector<std::string> Connects, Fails;
    int PortCloses = 0;
    // The handlers hold a pointer to this object, so it must not be moved or copied in place of
    // the original after Attach.
    void Attach(pf::TModemDialer& d)
    {
        d.OnTapiConnect = [this](const std::string& r) { Connects.push_back(r); };
        d.OnTapiFail = [this](const std::string& r) { Fails.push_back(r); };
        d.OnTapiPortClose = [this] { ++PortCloses; };
    }
};

TEST_F(SerialPortTest, ModemDialsConnectsCarriesDataAndReportsTheLostCarrier)
{
    pf::TModemDialer modem(port);
    TModemCalls calls;
    calls.Attach(modem);
    // Nothing has opened the port yet: Dial does so, and sends the init string at once.
    ASSERT_TRUE(modem.Dial("5551234"));
    EXPECT_EQ(modem.State(), pf::TModemDialer::TState::Initialising);
    EXPECT_EQ(PeerReceived(7), "ATE0V1\r");
    PeerSend("\r\nOK\r\n");
    // The total is 7 bytes for the init string plus 12 for the dial command. The second command
    // goes out after the modem's OK.
    EXPECT_EQ(PeerReceived(7 + 12), "ATE0V1\rATDT5551234\r");
    EXPECT_EQ(modem.State(), pf::TModemDialer::TState::Dialling);
    EXPECT_TRUE(data.empty()) << "the modem's answers are not host data";

    // The result line and the first host bytes come in one write. The dialler must take the line
    // for itself and pass on what follows it.
    PeerSend("\r\nCONNECT 9600\r\nWelcome");
    ASSERT_TRUE(WaitUntil([&] { return !calls.Connects.empty() && data.size() >= 7; }));
    EXPECT_EQ(calls.Connects, std::vector<std::string>{"CONNECT 9600"});
    EXPECT_EQ(modem.State(), pf::TModemDialer::TState::Connected);
    EXPECT_EQ(data, "Welcome");
    const uint16_t h = port.AddDataTrigger("Login:");
    PeerSend("Login:");
    // Calling back() is valid because "Welcome" has already put an entry into events.
    ASSERT_TRUE(WaitUntil([&] { return events.back() == "trig:" + std::to_string(h); }));

    PeerSend("\r\nNO CARRIER\r\n");
    ASSERT_TRUE(WaitUntil([&] { return calls.PortCloses == 1; }));
    EXPECT_EQ(modem.State(), pf::TModemDialer::TState::Idle);
    EXPECT_TRUE(calls.Fails.empty());
    EXPECT_EQ(modem.LastResult(), "NO CARRIER");
}

TEST_F(SerialPortTest, ModemFailuresAndCancel)
{
    struct TCase
    {
        const char* Answer;
        const char* Result;
    };
    // NO CARRIER counts as a failed call here, because it comes while dialling; after a connect
    // the same text means a lost line.
    const TCase cases[] = {{"BUSY", "BUSY"}, {"NO CARRIER", "NO CARRIER"}, {"NO DIALTONE", "NO DIALTONE"}};
    pf::TModemDialer modem(port);
    TModemCalls calls;
    calls.Attach(modem);
    modem.InitString.clear();  // straight to the dial command
    size_t sent = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Answer);
        ASSERT_TRUE(modem.Dial("42"));
        sent += 7;
        // sent is the running total, and ATDT42 with its CR adds 7 each round. Cutting at sent - 7
        // leaves just this round's command.
        EXPECT_EQ(PeerReceived(sent).substr(sent - 7), "ATDT42\r");
        PeerSend(std::string("\r\n") + c.Answer + "\r\n");
        ASSERT_TRUE(WaitUntil([&] { return modem.State() == pf::TModemDialer::TState::Idle; }));
        EXPECT_EQ(calls.Fails.back(), c.Result);
    }
    EXPECT_TRUE(calls.Connects.empty());
    EXPECT_TRUE(port.IsOpen()) << "after a failed call the modem is back in command mode";

    // Cancel while dialling: a CR stops the modem, no event.
    ASSERT_TRUE(modem.Dial("43"));
    EXPECT_FALSE(modem.Dial("44")) << "one call at a time";
    modem.CancelCall();
    EXPECT_EQ(modem.State(), pf::TModemDialer::TState::Idle);
    // Seven bytes of ATDT43 with its CR, plus the single CR from CancelCall. The refused call to
    // 44 must add nothing, or the comparison below would fail.
    sent += 7 + 1;
    EXPECT_EQ(PeerReceived(sent).substr(sent - 8), "ATDT43\r\r");
    EXPECT_EQ(calls.PortCloses, 0);
}

}  // namespace

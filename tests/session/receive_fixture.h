// The receive road on a fake port and the fake clock: the session's network (or serial) port is a
// double, Terminal1 an ANSI terminal of 25 x 80, the session timers run on the fake clock.
#pragma once

#include "platform/app/application.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/screen_stack.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/receive_ring.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/shell_fixture.h"

#include <memory>
#include <string>
#include <vector>

class ReceiveFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetCurrScreenRefreshForTests();
        ResetTriggerSettingsForTests();
        ResetSessionPortsForTests();
        ResetTerminalBufferForTests();
        ResetScreenStackForTests();
        WriteConfig("[Keys]\n");
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        ASSERT_TRUE(CreateTerminal1(pf::etANSI, 25, 80));
        Screen.ScreenRows = 25;
        Screen.ScreenCols = 80;
        UseSerial(false);
    }
    void TearDown() override
    {
        // Timers first, while the fake clock still runs them: none may outlive the form.
        ResetSessionTimersForTests();
        ResetSessionPortsForTests();
        ResetSessionTerminalForTests();
        ResetTerminalBufferForTests();
        ResetCurrScreenRefreshForTests();
        ResetTriggerSettingsForTests();
        ShellFixture::TearDown();
    }

    // Puts a fake port in the place of the connection's port and routes its events to the form.
    void UseSerial(bool serial)
    {
        ResetSessionPortsForTests();
        tcpPort = nullptr;
        serialPort = nullptr;
        SessionPorts.UseComPortConnection = serial;
        if (serial) {
            auto fake = std::make_unique<FakeSerialPort>();
            serialPort = fake.get();
            SessionPorts.ApdComPort1 = std::move(fake);
            port = serialPort;
        } else {
            auto fake = std::make_unique<FakeTcpPort>();
            tcpPort = fake.get();
            SessionPorts.ApdWinsockPort1 = std::move(fake);
            port = tcpPort;
        }
        CreateSessionPorts();  // the other port, and both traces for the log
        port->Open();
        CreateSessionTimers(Form);
        AttachReceiveHandlers(Form);
    }
    void Deliver(const std::string& block)
    {
        if (tcpPort && port == tcpPort) tcpPort->Deliver(block);
        if (serialPort && port == serialPort) serialPort->Deliver(block);
    }
    void RunResume()
    {
        if (tcpPort && port == tcpPort) tcpPort->RunResume();
        if (serialPort && port == serialPort) serialPort->RunResume();
    }
    std::string Sent() const { return port == tcpPort ? tcpPort->Sent : serialPort->Sent; }

    // A configured host-screen trigger, registered on the port as the session does.
    void ConfigureTrigger(TTrigKind kind, int n, const std::string& text)
    {
        TTrigInfo& t = TrigSettings.Triggers[kind][n - 1];
        t.TrigString = text;
        t.Enabled = true;
        t.Handle = port->AddDataTrigger(text);
    }

    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }
    static int CountLogged(const std::string& text)
    {
        const std::string log = Log();
        int n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
    static std::string ModelRow(int row)
    {
        return std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(row)), 80);
    }
    // When the quiet timer falls due, in ms from now; -1 when it is not running.
    int64_t QuietDueIn()
    {
        const int64_t due = clock.DueAt(SessionTimers.PauseUpdatesTimer.get());
        return due < 0 ? -1 : due - clock.NowMs();
    }

    FakeClock clock{1000};
    TGUIform Form;
    pf::TPort* port = nullptr;
    FakeTcpPort* tcpPort = nullptr;
    FakeSerialPort* serialPort = nullptr;
};

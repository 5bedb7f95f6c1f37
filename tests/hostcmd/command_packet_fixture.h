#pragma once
// The command packet interpreter fed byte by byte through the packet matcher, with a fake port that
// keeps what the host receives.
#include "support/dialog_recorder.h"
#include "support/fake_port.h"
#include "support/recording_program.h"
#include "support/shell_fixture.h"

#include "hostcmd/host_messages.h"
#include "hostcmd/packets.h"
#include "hostcmd/touch_control.h"
#include "platform/app/application.h"
#include "platform/app/mail_client.h"
#include "platform/app/process.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/packet_table_setup.h"
#include "services/records/startup_values.h"
#include "session/ports.h"

#include <memory>
#include <string>
#include <vector>

class CommandPacketsTest : public TextLogFixture
{
protected:
    void SetUp() override
    {
        TextLogFixture::SetUp();
        ResetSessionPortsForTests();
        main = new TGUIform();
        pf::Application().RegisterForm(main);
        auto fake = std::make_unique<FakeTcpPort>();
        port = fake.get();
        SessionPorts.ApdWinsockPort1 = std::move(fake);
        CreateSessionPorts();
        port->Open();
        // Packets arrive in the terminal stream, so the host message protocol is off.
        HostMessages.MQMsgRawMode = true;
        Startup.AppVersion = "1.2.3.4";
        Startup.LocalIPAddress = "10.0.0.5";
        selvane::SetNotYetBuiltObserver([this](const char* r) { reached.emplace_back(r); });
        // Mail goes to a stand-in of the desktop's mail tool; every box is recorded and answered.
        pf::SetMailTool(mailTool.Path());
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver({});
        pf::WaitForStartedPrograms(10000);
        pf::SetMailTool({});
        pf::Application().Reset();
        ResetSessionPortsForTests();
        TextLogFixture::TearDown();
    }

    // The configuration as the program reads it: the application type's switches, the delimiters and
    // the packet table.
    void Configure(const std::string& ini)
    {
        WriteConfig(ini);
        main->SetUpAppType();
        main->LoadDelimiters();
        DefinePacketTable();
        reached.clear();
    }
    void Feed(const std::string& bytes)
    {
        for (char c : bytes) {
            Packets.StuffChar = static_cast<unsigned char>(c);
            main->CheckPackets();
        }
    }
    std::string Sent() const { return port->Sent; }
    // Feeds one command packet, "(@" text "@)", and returns what the host got for it.
    std::string Command(const std::string& text)
    {
        port->Sent.clear();
        Feed("(@" + text + "@)");
        return Sent();
    }
    static const tTouchControl& Entry(int n) { return TouchQueue.TouchControl[static_cast<std::size_t>(n)]; }
    bool Reached(const std::string& routine) const
    {
        for (const std::string& r : reached)
            if (r == routine) return true;
        return false;
    }

    TGUIform* main = nullptr;
    FakeTcpPort* port = nullptr;
    std::vector<std::string> reached;
    RecordingProgram mailTool{"mailtool"};
    DialogRecorder dialogs;
};


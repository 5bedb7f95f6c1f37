// A shell fixture with the logging state reset and two stand-in ports whose traces the log can reach.
#pragma once

#include "support/shell_fixture.h"

#include "platform/comm/port_trace.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "services/log_exception_report.h"
#include "services/logging.h"
#include "services/records/startup_values.h"

#include <string>
#include <vector>

// Derived fixtures call this SetUp before they change any logging state, because it resets that
// state.
class LogFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetLoggingForTests();
        ResetExceptionReportForTests();
        Startup.LocalIPAddress = "10.1.2.3";
        Startup.SessionId = "Selvane.10.1.2.3";
        // The session id gives the file its name, here Selvane.10.1.2.3.LOG, which is the file
        // PortLogPath looks for. Both traces share it.
        winsock.SetLogFileName(pf::AppDir() + "\\" + Startup.SessionId + ".LOG");
        serial.SetLogFileName(pf::AppDir() + "\\" + Startup.SessionId + ".LOG");
    }
    void TearDown() override
    {
        // The registered ports point to this fixture's traces and their functions use its flags.
        // The shared state is reset here while those members still exist.
        ResetLoggingForTests();
        ResetExceptionReportForTests();
        ShellFixture::TearDown();
    }

    void RegisterPorts()
    {
        TLoggedPorts ports;
        ports.Winsock.Trace = &winsock;
        // The function reads the flag when it is called, so a test can open or close a port after
        // registering it.
        ports.Winsock.IsOpen = [this] { return winsockOpen; };
        ports.Winsock.Address = [] { return std::string("host.example"); };
        ports.Winsock.Port = [] { return std::string("23"); };
        ports.Serial.Trace = &serial;
        ports.Serial.IsOpen = [this] { return serialOpen; };
        ports.UseSerialPort = [this] { return serialConnection; };
        RegisterLoggedPorts(std::move(ports));
    }

    // The user strings a trace holds, oldest first.
    static std::vector<std::string> UserLines(const pf::TPortTrace& trace)
    {
        std::vector<std::string> lines;
        for (const pf::TTraceEntry& e : trace.Entries())
            if (e.Type == pf::teUserString) lines.push_back(e.Data);
        return lines;
    }

    // Lines are compared whole, so a text that is merely part of a longer line does not count.
    static bool Contains(const std::vector<std::string>& lines, const std::string& line)
    {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }

    std::string TextLogPath() const { return AppPath("QLLog.10.1.2.3.txt"); }
    std::string PortLogPath() const { return AppPath("Selvane.10.1.2.3.LOG"); }

    // The text log's lines without their CR LF.
    std::vector<std::string> TextLogLines() const
    {
        std::string text;
        pf::ReadFileBytes(TextLogPath(), text);
        std::vector<std::string> lines;
        size_t start = 0;
        // For "a", CR LF, "b" the loop takes "a" and moves start past the two line end characters,
        // and "b" is added after the loop. A text that ends in CR LF yields no empty last line.
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        if (start < text.size()) lines.push_back(text.substr(start));
        return lines;
    }

    pf::TPortTrace winsock{2097152, "Ws.LOG"};
    pf::TPortTrace serial{1000000, "ServerCom.LOG"};
    // The defaults describe a network session with its port open and the serial port closed.
    bool winsockOpen = true;
    bool serialOpen = false;
    bool serialConnection = false;
};

#pragma once
// The session's two ports: the network port ApdWinsockPort1 (telnet, the SSH relay) and the serial port
// ApdComPort1 (the connection types "comport" and "phone"; for "phone" the dialler ApdTapiDevice1 drives
// a modem on it), the connection type that picks between them, and the handles of the data triggers that
// the session registers on them (TGUIform::AddDataTriggers / RemoveDataTriggers).
#include <cstdint>
#include <memory>
#include <string>

namespace pf {
class TPort;
class TTcpPort;
class TSerialPort;
class TModemDialer;
}  // namespace pf

struct TSessionPorts
{
    // The connection type, set by the log-on: "phone", "comport", "ssh"; anything else is the network.
    bool UsePhoneConnection = false;
    bool UseComPortConnection = false;
    bool UseSSHConnection = false;

    std::unique_ptr<pf::TTcpPort> ApdWinsockPort1;
    std::unique_ptr<pf::TSerialPort> ApdComPort1;
    std::unique_ptr<pf::TModemDialer> ApdTapiDevice1;

    // Data-trigger handles of the fixed markers and family prompts; 0 means not registered.
    uint16_t PacketStartTrigHandle = 0;
    uint16_t TunnelStartTrigHandle = 0;
    uint16_t Tunnel100TrigHandle = 0;
    uint16_t TunnelEndTrigHandle = 0;
    uint16_t TenzorTrig1Handle = 0;
    uint16_t TenzorTrig2Handle = 0;
    uint16_t UnibolTrig1Handle = 0;
    uint16_t UnibolTrig2Handle = 0;
    uint16_t UnibolTrig3Handle = 0;
    uint16_t UnibolTrig4Handle = 0;
    uint16_t UnibolTrig5Handle = 0;
    uint16_t MarquenTrig1Handle = 0;
    uint16_t MarquenTrig2Handle = 0;
    uint16_t MarquenTrig3Handle = 0;
    uint16_t MarquenTrig4Handle = 0;
    uint16_t JovikTrig1Handle = 0;
    uint16_t JovikTrig2Handle = 0;
    uint16_t JovikTrig3Handle = 0;
    uint16_t SystemPromptTrigHandle = 0;
    uint16_t PushReturnTrigHandle = 0;
    uint16_t ShellPromptTriggerHandle = 0;  // armed by the receive road

    // The connection the handles above and those of the trigger tables were registered on. The port
    // numbers its triggers afresh with every open, so AddDataTriggers and RemoveDataTriggers first zero
    // the handles of an earlier connection: kept, one would name some other trigger of the new one, and
    // the receive road, which registers a string only while its handle is 0, would never register it again.
    const pf::TPort* TriggerPort = nullptr;
    uint64_t TriggerPortGeneration = 0;

    // [Keys] MenuAsLookup as AddDataTriggers last read it.
    bool MenuAsLookup = false;

    // What the network port answers when the host asks for the terminal type (SetTelnetTerminalType).
    std::string TelnetTermType = "ansi";
};
extern TSessionPorts SessionPorts;

// Creates both ports (when missing) with their trace rings, gives the network port the terminal type
// for the telnet TERMINAL-TYPE answer, and registers the traces with the logging.
void CreateSessionPorts();
// SetTelnetTerminalType: services/subsystem_calls.h.
// Unregisters the traces and destroys the ports.
void DestroySessionPorts();

// True for the connection types "phone" and "comport".
bool UsingSerialConnection();
// The port the connection uses (created on demand).
pf::TPort& PortInUse();
// A data trigger on the port for text unless handle already names one (a closed port gives handle 0,
// so the next try registers it); removing one zeroes its handle.
void RegisterTriggerIfMissing(pf::TPort& port, uint16_t& handle, const std::string& text);
void RemoveTriggerIfRegistered(pf::TPort& port, uint16_t& handle);

// Opens the serial port for a "comport" session. Any failure is logged ("ComportOpenFailed:" with the
// reason) and reported: Failed when the open raised an error, NotOpen when it returned without an error
// but the port is not open afterwards.
enum class TComportOpenResult { Opened, Failed, NotOpen };
TComportOpenResult OpenComportSession();

// The [Comport] settings into a serial port's settings, as TGUIform::LoadComportSettings reads them (the
// connection dialog's serial options read them the same way): false when a number was not an integer,
// logged, and the keys after it not applied.
bool ReadComportSettings(pf::TSerialPort& port);

void ResetSessionPortsForTests();

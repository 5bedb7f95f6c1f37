/*
 * Owns the session's ports from creation to destruction and keeps the data-trigger handles in step
 * with the connection they were registered on. The connection flags in SessionPorts pick the port,
 * and PortInUse creates the ports when one is missing, so the trigger code can ask for a port at
 * any moment. Serial settings go from the [Comport] keys through ReadComportSettings into the port
 * object, and reach an open port only when LoadComportSettings applies them. AddDataTriggers and
 * RemoveDataTriggers first drop handles that belong to an earlier connection, then work on the
 * chosen port and the shared trigger tables.
 */
#include "session/ports.h"

#include "hostcmd/packets.h"
#include "platform/comm/modem.h"
#include "platform/comm/serial_port.h"
#include "platform/comm/tcp_port.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "services/subsystem_calls.h"
#include "session/trigger_settings.h"

// The one instance that every function here reads and changes; it starts without ports, so code
// that needs one goes through CreateSessionPorts or PortInUse first.
TSessionPorts SessionPorts;

void CreateSessionPorts()
{
    // Each object is made only when its pointer is empty, so a repeated call keeps open ports and
    // merely refreshes the terminal type and the log registration. The dialler is built on a
    // reference to the serial port, which therefore has to exist first.
    TSessionPorts& p = SessionPorts;
    if (!p.ApdWinsockPort1) p.ApdWinsockPort1 = std::make_unique<pf::TTcpPort>();
    if (!p.ApdComPort1) p.ApdComPort1 = std::make_unique<pf::TSerialPort>();
    if (!p.ApdTapiDevice1) p.ApdTapiDevice1 = std::make_unique<pf::TModemDialer>(*p.ApdComPort1);
    p.ApdWinsockPort1->SetTerminalType(p.TelnetTermType);

    // The callbacks hold plain pointers to the ports, not shares in them, so they may be called
    // only while the ports live; DestroySessionPorts unregisters them before it frees anything.
    // UseSerialPort asks for the connection type at each call, so a type chosen after the
    // registration is followed too.
    TLoggedPorts logged;
    pf::TTcpPort* ws = p.ApdWinsockPort1.get();
    pf::TSerialPort* com = p.ApdComPort1.get();
    logged.Winsock.Trace = &ws->Trace();
    logged.Winsock.IsOpen = [ws] { return ws->IsOpen(); };
    logged.Winsock.Address = [ws] { return ws->WsAddress; };
    logged.Winsock.Port = [ws] { return ws->WsPort; };
    logged.Serial.Trace = &com->Trace();
    logged.Serial.IsOpen = [com] { return com->IsOpen(); };
    logged.UseSerialPort = [] { return UsingSerialConnection(); };
    RegisterLoggedPorts(std::move(logged));
}

// Stores the type as well as passing it on: with no network port yet, the stored value is what
// CreateSessionPorts later gives the new one.
void SetTelnetTerminalType(const std::string& type)
{
    SessionPorts.TelnetTermType = type;
    if (SessionPorts.ApdWinsockPort1) SessionPorts.ApdWinsockPort1->SetTerminalType(type);
}

// Takes things down against the order of their dependence: first the log callbacks that point into
// the ports, then the dialler that refers to the serial port, then the ports themselves. The
// handles keep their numbers, but with TriggerPort null the next ForgetHandlesOfEarlierConnections
// finds no match and zeroes them.
void DestroySessionPorts()
{
    UnregisterLoggedPorts();
    SessionPorts.TriggerPort = nullptr;  // a new port may come to the same address
    SessionPorts.ApdTapiDevice1.reset();
    SessionPorts.ApdComPort1.reset();
    SessionPorts.ApdWinsockPort1.reset();
}

bool UsingSerialConnection()
{
    return SessionPorts.UsePhoneConnection || SessionPorts.UseComPortConnection;
}

pf::TPort& PortInUse()
{
    // Both ports are tested, whichever is wanted, because CreateSessionPorts fills in just the
    // missing ones.
    if (!SessionPorts.ApdWinsockPort1 || !SessionPorts.ApdComPort1) CreateSessionPorts();
    if (UsingSerialConnection()) return *SessionPorts.ApdComPort1;
    return *SessionPorts.ApdWinsockPort1;
}

// Can be called again and again: a handle other than 0 means the text is already registered and is
// left alone. It does not compare connections, so a handle from an earlier one must have been
// zeroed before.
void RegisterTriggerIfMissing(pf::TPort& port, uint16_t& handle, const std::string& text)
{
    if (handle == 0) handle = port.AddDataTrigger(text, false);
}

// Zeroing the handle makes a second call do nothing and lets RegisterTriggerIfMissing register the
// text again.
void RemoveTriggerIfRegistered(pf::TPort& port, uint16_t& handle)
{
    if (handle == 0) return;
    port.RemoveTrigger(handle);
    handle = 0;
}

// Uses the settings the port already holds and does not read [Comport] itself, so
// LoadComportSettings has to run before it for configured values to count.
TComportOpenResult OpenComportSession()
{
    if (!SessionPorts.ApdComPort1) CreateSessionPorts();
    pf::TSerialPort& port = *SessionPorts.ApdComPort1;
    const bool opened = port.Open();
    if (!opened) {
        toLog("ComportOpenFailed:" + port.LastErrorText());
        return TComportOpenResult::Failed;
    }
    // Open returning true is not taken as proof: the port is asked again, and a port that is still
    // closed gives NotOpen instead of Opened.
    if (!port.IsOpen()) {
        toLog("ComportOpenFailed:" + port.Device() + " not open after open");
        return TComportOpenResult::NotOpen;
    }
    return TComportOpenResult::Opened;
}

void ResetSessionPortsForTests()
{
    // Destroying first unregisters the log callbacks while their ports still exist; the assignment
    // then brings the connection flags, handles and terminal type back to their defaults.
    DestroySessionPorts();
    SessionPorts = TSessionPorts{};
}

// ---- Serial settings and data triggers of the main window ----------------------------------------------

namespace {

// Reads one whole number. A missing key gives def, which is parsed like a configured text; a text
// that is no integer is logged with its key and value, and the caller has to stop on false.
bool ComportInt(const char* key, const char* def, int& out)
{
    const std::string value = ConfigIni().ReadString("Comport", key, def);
    if (pf::TryStrToInt(value, out)) return true;
    toLog(std::string("ComportSettingBad:[Comport]") + key + "=" + value);
    return false;
}

}  // namespace

// Returns false as soon as a number is bad, before the buffer sizes are set and before an open
// port is told to apply anything. With neither serial connection flag set, TapiMode keeps its
// present value.
bool TGUIform::LoadComportSettings()
{
    if (!SessionPorts.ApdComPort1) CreateSessionPorts();
    pf::TSerialPort& port = *SessionPorts.ApdComPort1;
    if (SessionPorts.UsePhoneConnection)
        port.TapiMode = pf::TTapiMode::tmAuto;
    else if (SessionPorts.UseComPortConnection)
        port.TapiMode = pf::TTapiMode::tmOff;
    if (!ReadComportSettings(port)) return false;
    port.InSize = port.OutSize = pf::TPort::BufferSize;
    port.BufferFull = 14384;
    port.BufferResume = 2000;
    // A closed port just keeps the values in its fields; an open one needs this call to take them
    // over.
    if (port.IsOpen()) port.ApplySettings();
    return true;
}

// Writes each number to the port as soon as it is read, so a failure leaves a mixture: with
// ComNumber=3 and Baud=fast, ComNumber becomes 3, while Baud and everything after it stay as they
// were.
bool ReadComportSettings(pf::TSerialPort& port)
{
    int n = 0;
    if (!ComportInt("ComNumber", "0", n)) return false;
    port.ComNumber = n;
    if (!ComportInt("Baud", "300", n)) return false;
    port.Baud = n;
    if (!ComportInt("Databits", "0", n)) return false;
    port.DataBits = n;
    if (!ComportInt("Stopbits", "0", n)) return false;
    port.StopBits = n;

    // Built from 0 and assigned whole, so options of an earlier reading do not linger. The
    // comparison is exact: "True" switches a pair on, "true" or "1" does not.
    unsigned flow = 0;
    if (ConfigIni().ReadString("Comport", "UseDTR", "False") == "True")
        flow |= pf::hwfUseDTR | pf::hwfRequireDSR;
    if (ConfigIni().ReadString("Comport", "UseRTS", "False") == "True")
        flow |= pf::hwfUseRTS | pf::hwfRequireCTS;
    port.HWFlowOptions = flow;

    struct TParityName
    {
        const char* Name;
        pf::TParity Parity;
    };
    static const TParityName Parities[] = {
        {"None", pf::TParity::pNone},   {"Even", pf::TParity::pEven}, {"Odd", pf::TParity::pOdd},
        {"Space", pf::TParity::pSpace}, {"Mark", pf::TParity::pMark},
    };
    const std::string parity = ConfigIni().ReadString("Comport", "Parity", "None");
    // A name that is not in the table, including one in another case such as "even", matches
    // nothing and leaves the port's present parity; the same holds for SWFlowOptions below.
    for (const TParityName& p : Parities)
        if (parity == p.Name) port.Parity = p.Parity;

    struct TFlowName
    {
        const char* Name;
        pf::TSWFlowOptions Flow;
    };
    static const TFlowName Flows[] = {
        {"None", pf::TSWFlowOptions::swfNone},
        {"Both", pf::TSWFlowOptions::swfBoth},
        {"Receive", pf::TSWFlowOptions::swfReceive},
        {"Transmit", pf::TSWFlowOptions::swfTransmit},
    };
    const std::string sw = ConfigIni().ReadString("Comport", "SWFlowOptions", "None");
    for (const TFlowName& f : Flows)
        if (sw == f.Name) port.SWFlowOptions = f.Flow;
    return true;
}

namespace {

// The host-screen trigger kinds that AddDataTriggers registers, in its order.
const TTrigKind RegisteredKinds[] = {
    tkLogin,           tkPassword,          tkMenuScreenStart, tkMenuScreenEnd,     tkDEScreenStart,
    tkDEScreenEnd,     tkReportWindowStart, tkReportWindowEnd, tkTerminalModeStart, tkTerminalModeEnd,
    tkUserPromptStart, tkUserPromptEnd,     tkLookupStart,     tkLookupEnd,         tkLookupFinished,
    tkAutoResponse,
};

// The kinds RemoveDataTriggers takes off again, in its order.
const TTrigKind RemovedKinds[] = {
    tkLogin,           tkPassword,          tkMenuScreenStart,
    tkMenuScreenEnd,   tkDEScreenStart,     tkDEScreenEnd,
    tkUserPromptStart, tkUserPromptEnd,     tkReportWindowStart,
    tkReportWindowEnd, tkTerminalModeStart, tkTerminalModeEnd,
};

const std::string ESC = "\x1b";
const std::string DQ = "\"";

// Every handle the session keeps, fixed markers and family prompts first.
uint16_t TSessionPorts::*const SessionHandles[] = {
    &TSessionPorts::PacketStartTrigHandle,    &TSessionPorts::TunnelStartTrigHandle,
    &TSessionPorts::Tunnel100TrigHandle,      &TSessionPorts::TunnelEndTrigHandle,
    &TSessionPorts::TenzorTrig1Handle,        &TSessionPorts::TenzorTrig2Handle,
    &TSessionPorts::UnibolTrig1Handle,        &TSessionPorts::UnibolTrig2Handle,
    &TSessionPorts::UnibolTrig3Handle,        &TSessionPorts::UnibolTrig4Handle,
    &TSessionPorts::UnibolTrig5Handle,        &TSessionPorts::MarquenTrig1Handle,
    &TSessionPorts::MarquenTrig2Handle,       &TSessionPorts::MarquenTrig3Handle,
    &TSessionPorts::MarquenTrig4Handle,       &TSessionPorts::JovikTrig1Handle,
    &TSessionPorts::JovikTrig2Handle,         &TSessionPorts::JovikTrig3Handle,
    &TSessionPorts::SystemPromptTrigHandle,   &TSessionPorts::PushReturnTrigHandle,
    &TSessionPorts::ShellPromptTriggerHandle,
};

// Zeroes the handles when they were registered on another connection than the port's present one.
void ForgetHandlesOfEarlierConnections(const pf::TPort& port)
{
    // The address alone does not identify a connection, because reopening the same port object
    // changes only its generation. When either differs, the fixed handles and those of every
    // trigger kind are zeroed, without calling RemoveTrigger, since the numbers mean nothing on
    // the present connection.
    TSessionPorts& h = SessionPorts;
    if (h.TriggerPort == &port && h.TriggerPortGeneration == port.Generation()) return;
    for (uint16_t TSessionPorts::*handle : SessionHandles)
        h.*handle = 0;
    for (auto& kind : TrigSettings.Triggers)
        for (TTrigInfo& t : kind)
            t.Handle = 0;
    h.TriggerPort = &port;
    h.TriggerPortGeneration = port.Generation();
}

void DefineMenuAsLookupPackets()
{
    // Both packets begin with character 217 and differ in their end: one closes on the cursor move
    // to row 24, column 79, the other on that to row 25, column 79.
    const std::string start(1, static_cast<char>(217));
    DefinePacket(6, start, ESC + "[24;79H", 100, true, false, false, true);
    DefinePacket(13, start, ESC + "[25;79H", 100, true, false, false, true);
}

}  // namespace

void TGUIform::AddDataTriggers()
{
    // 1. Lookups drawn as menus arrive as packets.
    SessionPorts.MenuAsLookup = ConfigIni().ReadString("Keys", "MenuAsLookup", "False") == "True";
    if (SessionPorts.MenuAsLookup) DefineMenuAsLookupPackets();

    // 2. Everything goes to the port of the connection, case-sensitive.
    pf::TPort& port = PortInUse();
    // Has to come before the registrations: the family and prompt handles below are set only under
    // their conditions, and one skipped this time would otherwise keep its number from the earlier
    // connection.
    ForgetHandlesOfEarlierConnections(port);
    const bool serial = UsingSerialConnection();
    auto add = [&port](const std::string& s) { return port.AddDataTrigger(s, false); };
    TSessionPorts& h = SessionPorts;

    // 3. The in-band command and data-tunnel markers.
    h.PacketStartTrigHandle = add("(@");
    // This text is also the beginning of the next marker, so data containing ESC[85;100 contains
    // both.
    h.TunnelStartTrigHandle = add(ESC + "[85;");
    h.Tunnel100TrigHandle = add(ESC + "[85;100");
    h.TunnelEndTrigHandle = add(ESC + "[86;1i");

    // 4.-7. Family prompts and markers.
    if (Families.TenzorSwitch) {
        h.TenzorTrig1Handle = add(ESC + "M!");
        h.TenzorTrig2Handle = add(ESC + "M" + DQ);
    }
    if (Families.AppTypeCode == 2) {
        h.UnibolTrig1Handle = add(ESC + "[?a");
        if (!serial) h.UnibolTrig2Handle = add(ESC + "[?5u");
        h.UnibolTrig3Handle = add(ESC + " r!! 8$D");
        h.UnibolTrig4Handle = add(ESC + " r!! 8" + DQ + "P");
        h.UnibolTrig5Handle = add(ESC + "y 7" + DQ + "G" + ESC + "4EMW");
    }
    if (Families.AppTypeCode == 1) {
        h.MarquenTrig1Handle = add("Enter Selection >");
        h.MarquenTrig2Handle = add("]");
        h.MarquenTrig3Handle = add(ESC + "[42m");
        h.MarquenTrig4Handle = add(ESC + "[46m");
    }
    if (Families.Jovikapp) {
        h.JovikTrig1Handle = add("AUTHORIZED INITIALS:");
        h.JovikTrig2Handle = add("TO ENTER THE SYSTEM:");
        h.JovikTrig3Handle = add("CAPS LOCK REQUIRED");
    }

    // 8. The configured host-screen triggers.
    if (Families.SystemMode == 0 || Families.SystemMode == 1)
        for (TTrigKind kind : RegisteredKinds)
            for (TTrigInfo& t : TrigSettings.Triggers[kind])
                if (t.Enabled) t.Handle = add(pf::Copy(t.TrigString, 1, 255));

    // 9. The system prompts.
    if (Families.SystemMode == 1) {
        // Waited for on serial connections only; on the network this handle is not set here.
        if (serial) h.SystemPromptTrigHandle = add("$ ");
        h.PushReturnTrigHandle = add("Push RETURN to ");
    }
}

// Takes off the prompts and the kinds in RemovedKinds. The in-band markers, the family prompts,
// the lookup kinds and tkAutoResponse are not in its lists and stay registered.
void TGUIform::RemoveDataTriggers()
{
    pf::TPort& port = PortInUse();
    // Without this, a number left from an earlier connection could remove an unrelated trigger of
    // the present one.
    ForgetHandlesOfEarlierConnections(port);
    auto remove = [&port](uint16_t& handle) {
        if (handle == 0) return;
        port.RemoveTrigger(handle);
        handle = 0;
    };
    remove(SessionPorts.ShellPromptTriggerHandle);
    remove(SessionPorts.SystemPromptTrigHandle);
    remove(SessionPorts.PushReturnTrigHandle);
    for (TTrigKind kind : RemovedKinds)
        for (TTrigInfo& t : TrigSettings.Triggers[kind])
            remove(t.Handle);
}

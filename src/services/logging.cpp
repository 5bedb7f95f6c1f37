/*
 * Sends each log line to a text file, to the trace of the session's open port, or to both, as the
 * flags in LogState decide. A line enters through toLog, which hands it to WriteLogLine for the
 * file and to OpenSessionPortTrace for the port, while entries made on the ports come back through
 * the PortTraceToLog hook. The file name and the port registration live in one shared object with
 * a lock for each, so threads can log while ports are registered or dropped. OpenLogFile must run
 * before WriteLogLine has a file to append to, and RegisterLoggedPorts before a line can reach a
 * trace.
 */
#include "services/logging.h"

#include "platform/app/clock.h"
#include "platform/comm/port_trace.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "services/records/startup_values.h"

#include <QDateTime>
#include <QLocale>

#include <cstdio>
#include <memory>
#include <mutex>

TLogState LogState;

namespace {

// The log's own links: the text log's name with the lock that serialises its lines, and the registered
// ports, replaced as a whole (readers take a reference under the lock and use it without).
struct TLogLinks
{
    std::mutex TextLogLock;  // held for the whole open-append-write-close of a line
    // Guarded by TextLogLock. While it is empty WriteBytes refuses to open anything, so lines
    // logged before OpenLogFile are dropped quietly.
    std::string TextLogName;
    std::mutex PortsLock;
    // Guarded by PortsLock. A reader's reference keeps a replaced registration alive, but not the
    // traces it points to, which are not owned.
    std::shared_ptr<const TLoggedPorts> Ports;
};

// Built on the first call, so the locks exist even when something logs during static
// initialisation.
TLogLinks& Links()
{
    static TLogLinks links;
    return links;
}

// The lock is released before the caller runs any of the port callbacks, so a callback that asks
// for the ports again does not deadlock on PortsLock.
std::shared_ptr<const TLoggedPorts> Ports()
{
    std::lock_guard<std::mutex> guard(Links().PortsLock);
    return Links().Ports;
}

// An empty callback counts as false: a port without IsOpen is never open, and a registration
// without UseSerialPort uses the network port.
bool Call(const std::function<bool()>& f)
{
    return f && f();
}

std::string Call(const std::function<std::string()>& f)
{
    return f ? f() : std::string();
}

// A true result also promises that port.Trace is not null, so callers may use the trace without
// testing it.
bool PortOpen(const TLoggedPort& port)
{
    return port.Trace && Call(port.IsOpen);
}

// The locale's long time format without its time-zone part, which the classic long time format lacks.
QString LongTimeFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    // Apostrophes enclose literal text in a Qt time format, so a t between them is kept as a
    // letter to print. "HH:mm:ss t" becomes "HH:mm:ss " here and loses the last blank in the trim.
    for (QChar c : format) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        out += c;
    }
    return out.trimmed();
}

std::string DateTimeLine()
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return (locale.toString(now.date(), QLocale::ShortFormat) + "  " +
            locale.toString(now.time(), LongTimeFormat(locale)))
        .toStdString();
}

bool WriteBytes(const std::string& path, const char* mode, const std::string& bytes)
{
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close stands first so that it runs even after a short write; it also reports bytes that
    // could not be flushed.
    return std::fclose(f) == 0 && written;
}

}  // namespace

void OpenLogFile()
{
    if (!LogState.LoggingEnabled) return;
    LogState.LogStartTime = pf::GetTickCount();
    try {
        const std::string name = pf::ResolveName(pf::AppDir() + "\\QLLog." + Startup.LocalIPAddress + ".txt");
        const std::string line = DateTimeLine() + "\r\n";
        // One lock covers the name and the first line, so no other thread's line can land in the
        // new file ahead of the date line or be truncated with the old content.
        std::lock_guard<std::mutex> guard(Links().TextLogLock);
        Links().TextLogName = name;
        WriteBytes(name, "wb", line);
    } catch (...) {
        // A log that cannot be created stays unwritten.
    }
}

std::string LongTimeNowText()
{
    const QTime now = QTime::currentTime();
    return LongTimeText(now.hour(), now.minute(), now.second());
}

std::string LongTimeText(int hour, int minute, int second)
{
    const QLocale locale = QLocale::system();
    return locale.toString(QTime(hour, minute, second), LongTimeFormat(locale)).toStdString();
}

// With a start of 1000 and a clock of 3500 the prefix is "2500" and six blanks. The
// earlier-than-start test comes first because a negative difference would turn into a huge number
// in the unsigned cast.
std::string LogLinePrefix(int64_t nowMs, int64_t startMs)
{
    if (nowMs < startMs) return "exception-";
    std::string prefix = std::to_string(static_cast<uint64_t>(nowMs - startMs) % 2147483647ULL);
    if (prefix.size() < 10) prefix.append(10 - prefix.size(), ' ');
    return prefix;
}

void WriteLogLine(const std::string& text)
{
    if (!LogState.LoggingEnabled || !(LogState.TextLogOnly || LogState.RealTimeLogging)) return;
    try {
        // The time is taken before the lock, so when threads compete, lines may stand in the file
        // slightly out of time order.
        const std::string line = LogLinePrefix(pf::GetTickCount(), LogState.LogStartTime) + text + "\r\n";
        std::lock_guard<std::mutex> guard(Links().TextLogLock);
        WriteBytes(Links().TextLogName, "ab", line);
    } catch (...) {
        // A line that cannot be written is lost; the caller goes on.
    }
}

std::string TextLogFileName()
{
    std::lock_guard<std::mutex> guard(Links().TextLogLock);
    return Links().TextLogName;
}

void toLog(const std::string& text)
{
    LogState.FocusNoticeLogged = false;
    if (LogState.ShuttingDown) return;
    if (LogState.TextLogOnly || LogState.RealTimeLogging) {
        WriteLogLine(text);
        if (!LogState.RealTimeLogging) return;
    }
    if (!LogState.LoggingEnabled) return;
    // The port is looked up for every line, so opening, closing or switching it takes effect at
    // once; a null trace drops the line.
    if (pf::TPortTrace* trace = OpenSessionPortTrace()) trace->AddUserString(text);
}

std::string PortTraceLogHeader(const pf::TTraceEntry& entry)
{
    char stamp[32];
    // At least seven digits are printed, which keeps the insert at position 4 inside the string.
    std::snprintf(stamp, sizeof stamp, "%07llu", static_cast<unsigned long long>(entry.TimeMs));
    std::string time = stamp;
    time.insert(4, ".");
    char line[128];
    std::snprintf(
        line, sizeof line, "%8s  %-8s  %-12s  %.8x  ", time.c_str(), pf::TraceTypeName(entry.Type).c_str(),
        pf::TraceSubTypeName(entry.Type, entry.SubType).c_str(), static_cast<unsigned>(entry.Value));
    return line;
}

// Writes through WriteLogLine and not toLog, which would add the entry to the trace again and call
// this hook in a loop.
void PortTraceToLog(const pf::TTraceEntry& entry, bool stored)
{
    if (!LogState.MaxRealTimeLogging) return;
    WriteLogLine(PortTraceLogHeader(entry));
    if (stored && !entry.Data.empty()) WriteLogLine("Raw Data - " + entry.Data.substr(0, 5000));
}

void RegisterLoggedPorts(TLoggedPorts ports)
{
    auto registered = std::make_shared<const TLoggedPorts>(std::move(ports));
    for (const TLoggedPort* port : {&registered->Winsock, &registered->Serial})
        if (port->Trace) port->Trace->SetHook(PortTraceToLog);
    // Declared outside the locked block so that the old registration is unhooked and its callbacks
    // destroyed after the lock is released. A trace that is in both registrations must keep its
    // hook, hence the comparison below.
    std::shared_ptr<const TLoggedPorts> previous;
    {
        std::lock_guard<std::mutex> guard(Links().PortsLock);
        previous = std::move(Links().Ports);
        Links().Ports = registered;
    }
    // Traces that are no longer registered lose the hook.
    if (previous)
        for (const TLoggedPort* port : {&previous->Winsock, &previous->Serial})
            if (port->Trace && port->Trace != registered->Winsock.Trace &&
                port->Trace != registered->Serial.Trace)
                port->Trace->SetHook(nullptr);
}

// The registration is cleared before the hooks come off, so new toLog calls already find no port.
// A second call finds nothing and does nothing.
void UnregisterLoggedPorts()
{
    std::shared_ptr<const TLoggedPorts> previous;
    {
        std::lock_guard<std::mutex> guard(Links().PortsLock);
        previous = std::move(Links().Ports);
        Links().Ports.reset();
    }
    if (previous)
        for (const TLoggedPort* port : {&previous->Winsock, &previous->Serial})
            if (port->Trace) port->Trace->SetHook(nullptr);
}

bool UsingSerialPort()
{
    const auto ports = Ports();
    return ports && Call(ports->UseSerialPort);
}

bool WinsockPortOpen()
{
    const auto ports = Ports();
    return ports && PortOpen(ports->Winsock);
}

// Returns the trace even while the port is closed; a caller that needs an open session asks
// WinsockPortOpen first, which also rules out null.
pf::TPortTrace* WinsockPortTrace()
{
    const auto ports = Ports();
    return ports ? ports->Winsock.Trace : nullptr;
}

pf::TPortTrace* OpenSessionPortTrace()
{
    const auto ports = Ports();
    if (!ports) return nullptr;
    // The connection type alone chooses the port: a closed serial port gives null and does not
    // fall back to the network port.
    const TLoggedPort& port = Call(ports->UseSerialPort) ? ports->Serial : ports->Winsock;
    return PortOpen(port) ? port.Trace : nullptr;
}

std::string WinsockPortAddress()
{
    const auto ports = Ports();
    return ports ? Call(ports->Winsock.Address) : std::string();
}

std::string WinsockPortNumber()
{
    const auto ports = Ports();
    return ports ? Call(ports->Winsock.Port) : std::string();
}

std::string PortLogName()
{
    pf::TPortTrace* trace = WinsockPortTrace();
    return trace ? trace->LogFileName() : std::string("Ws.LOG");
}

// Puts the registration, the text log name and the LogState fields back to their starting values,
// so a field added to TLogState needs a line here. A log file on disk stays.
void ResetLoggingForTests()
{
    UnregisterLoggedPorts();
    LogState.LoggingEnabled = false;
    LogState.TextLogOnly = false;
    LogState.RealTimeLogging = false;
    LogState.MaxRealTimeLogging = false;
    LogState.ShuttingDown = false;
    LogState.FocusNoticeLogged = false;
    LogState.LogStartTime = 0;
    LogState.AutoEmailErrorRpt = false;
    LogState.AutoEmailFocusRpt = true;
    std::lock_guard<std::mutex> guard(Links().TextLogLock);
    Links().TextLogName.clear();
}

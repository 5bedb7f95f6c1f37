#pragma once
// The program's logging: the text log, the routing of log lines, and the link to the ports' traces.
//
// Two logs. The text log (AppDir\QLLog.<local IP>.txt) is a plain file of lines stamped with the
// milliseconds since it was opened; it exists only when something opened it (block mode, the external
// emulator type, [Connection] RealTimeLogging). The port log is the trace of the session's open port
// (pf::TPortTrace), into which toLog puts the program's lines as user strings; the port's owner dumps it
// to AppDir\Selvane.<local IP>.LOG.
//
// Routing of toLog, in this order:
//   FocusNoticeLogged is cleared; after ShuttingDown nothing is written;
//   TextLogOnly (flag A) or RealTimeLogging (flag B): the line goes to the text log; with flag A alone
//   that is all;
//   otherwise, with LoggingEnabled, it goes to the trace of the port the connection uses (serial for the
//   connection types "phone" and "comport", else the network port), and only while that port is open.
// So: neither flag, the port trace only (lines logged while the port is closed are lost); flag A, the
// text log only; flag B, both.
//
// Callers build their text only when LoggingEnabled is on, so logging costs nothing when it is off.
//
// Threads: the main thread, the initialisation thread and the ports' I/O threads (through the trace hook)
// all write. The flags are atomic; one text-log line is open-append-write-close under one lock.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pf {
class TPortTrace;
struct TTraceEntry;
}  // namespace pf

struct TLogState
{
    std::atomic<bool> LoggingEnabled{false};      // [Keys] LoggingEnabled, set when the intro form is created
    std::atomic<bool> TextLogOnly{false};         // flag A: block mode ([Application] 5250 or 3270)
    std::atomic<bool> RealTimeLogging{false};     // flag B: [Connection] RealTimeLogging
    std::atomic<bool> MaxRealTimeLogging{false};  // also copy every port trace entry to the text log
    std::atomic<bool> ShuttingDown{false};        // set on the exit paths: toLog writes nothing after it
    // The idle step machine's focus notice was the last line logged; every toLog clears it.
    std::atomic<bool> FocusNoticeLogged{false};
    std::atomic<int64_t> LogStartTime{0};  // clock value when the text log was opened, 0 before
    // [Support] switches, read with the host application type.
    bool AutoEmailErrorRpt = false;
    bool AutoEmailFocusRpt = true;
};
extern TLogState LogState;

// Creates the text log anew (truncating the previous run's) with one line: the date in the short date
// format, two blanks, the time in the long time format. Nothing when LoggingEnabled is off; never fails
// loudly: a log that cannot be created is simply not written.
void OpenLogFile();
// Appends prefix + text as one line to the text log, when LoggingEnabled and flag A or B are on. The prefix
// is LogLinePrefix of the elapsed time since OpenLogFile. A line that cannot be written is dropped: this
// never raises into the caller.
void WriteLogLine(const std::string& text);
// The one log call used everywhere (the main window's published toLog).
void toLog(const std::string& text);

// The elapsed milliseconds modulo 2147483647, padded on the right with blanks to 10 characters (a longer
// number is not cut); "exception-" when the clock reads earlier than the start.
std::string LogLinePrefix(int64_t nowMs, int64_t startMs);
// The time of day now in the system's long time format (as the text log's first line writes it).
std::string LongTimeNowText();
// That format for a given time of day (UTF-8, as LongTimeNowText).
std::string LongTimeText(int hour, int minute, int second);
// The text log's real path; empty until OpenLogFile ran with logging on.
std::string TextLogFileName();

// The hook of both ports' traces (installed by RegisterLoggedPorts). With MaxRealTimeLogging it writes
// each entry's header to the text log as "%8s  %-8s  %-12s  %08.8x  " (time stamp, type name, sub-type
// name, value) and, for a stored entry with data, "Raw Data - " and its first 5000 bytes.
void PortTraceToLog(const pf::TTraceEntry& entry, bool stored);
// The hook's header line: the time stamp is "%07.7d" of the milliseconds with a "." inserted before the
// fifth character (12345 ms reads "0012.345").
std::string PortTraceLogHeader(const pf::TTraceEntry& entry);

// The session's two ports as the log sees them. The session registers them once it has created its ports
// (before any other thread logs); until then the port log takes no lines, just as while a port is closed.
// The functions may be called from any thread that logs.
struct TLoggedPort
{
    pf::TPortTrace* Trace = nullptr;       // not owned; must outlive the registration
    std::function<bool()> IsOpen;          // empty: never open
    std::function<std::string()> Address;  // the host address (network port), for the error report
    std::function<std::string()> Port;     // the port number as text, for the error report
};
struct TLoggedPorts
{
    TLoggedPort Winsock;                  // the network port: telnet, the SSH relay
    TLoggedPort Serial;                   // the serial port: the connection types "phone" and "comport"
    std::function<bool()> UseSerialPort;  // the connection type is "phone" or "comport"; empty: never
};
// Registers the ports (replacing an earlier registration) and makes PortTraceToLog the hook of both traces.
void RegisterLoggedPorts(TLoggedPorts ports);
// Takes the hooks off the traces and forgets the ports; call it before the ports are destroyed.
void UnregisterLoggedPorts();

// Views of the registration used by the log snapshots and the error report.
bool UsingSerialPort();
bool WinsockPortOpen();
pf::TPortTrace* WinsockPortTrace();  // null before registration
// The trace of the port the connection uses, null when there is none or the port is closed.
pf::TPortTrace* OpenSessionPortTrace();
std::string WinsockPortAddress();
std::string WinsockPortNumber();
// The network port's log file name: the port log's name ("Ws.LOG" until the session names it).
std::string PortLogName();

void ResetLoggingForTests();

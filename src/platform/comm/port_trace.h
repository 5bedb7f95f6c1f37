// The trace a port keeps of its own traffic: data read and written, port events and lines the program adds.
//
// The trace lives in memory, in a ring of a fixed number of bytes that the port's owner chooses (the
// network port 2,097,152, the serial port 1,000,000). When an entry does not fit, the oldest entries are
// dropped until it does. Each stored entry costs EntryHeaderBytes plus its data; data longer than the
// whole ring allows is cut to what fits (its first bytes are kept).
//
// States: On stores entries; Off ignores them (the hook still sees them, marked as not stored). Two more
// states are commands rather than states: Dump writes the ring to the log file, empties it and leaves the
// trace Off (the port is going away); Snapshot writes the ring to the log file and leaves the trace as it
// was, so tracing goes on. Both replace the file's content with the whole ring.
//
// Secret data (a password typed into the host) is turned into asterisks of the same length before it is
// stored or shown to the hook, so it exists in clear in no trace, dump or log.
//
// Every entry is stamped with the milliseconds since the trace was created (pf::GetTickCount, so a test
// clock drives it).
//
// Threads: entries come from the port's I/O path as well as from the main thread, so every member takes
// the trace's lock. The hook runs inside that lock; it may add entries to the same trace (the lock is
// recursive) but must not wait on another thread that adds to it.
//
// Log file format (dump and snapshot): one line per entry, oldest first, each closed by CR LF:
//
//     TTTT.mmm  TYPE      SUBTYPE       VVVVVVVV  DATA
//
//   TTTT.mmm  seconds (at least four digits) and milliseconds since the trace started, right-aligned in
//             eight columns ("0012.345"; after 9999 s the field grows: "12345.678")
//   TYPE      the entry type's name, left-aligned in eight columns (TraceTypeName)
//   SUBTYPE   the sub-type's name, left-aligned in twelve columns; blank for sub-type 0 (TraceSubTypeName)
//   VVVVVVVV  the 32-bit value in eight lower-case hexadecimal digits
//   DATA      the entry's data: bytes 32..126 as they are, every other byte as \xNN with two upper-case
//             hexadecimal digits; absent when the entry has no data. A backslash stays as it is, so that
//             the many Windows-style names the program logs read plainly; a literal "\x41" in the data
//             therefore looks like an escape.
// Columns are separated by two blanks; a line without data ends with those two blanks after the value.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {

// Entry types and their names.
enum TTraceEntryType : uint8_t {
    teDataRead = 1,     // "Read": bytes received from the host
    teDataWritten = 2,  // "Write": bytes sent to the host
    teUserString = 3,   // "User": a line the program added
    tePortEvent = 4,    // "Event": see the sub-types below
};

// Sub-types of port events and their names; other entry types use sub-type 0.
enum TTracePortEvent : uint8_t {
    tpeOpened = 1,        // "Opened"
    tpeClosed = 2,        // "Closed"
    tpeConnected = 3,     // "Connected"
    tpeDisconnected = 4,  // "Disconnected"
    tpeError = 5,         // "Error": the value holds the error code
    tpeDataTrigger = 6,   // "DataTrigger": the value holds the trigger's handle
    tpeLineStatus = 7,    // "LineStatus": the value holds the line or modem status bits
};

// "Type" + the number for a type without a name.
std::string TraceTypeName(uint8_t type);
// "" for sub-type 0; "Sub" + the number for one without a name.
std::string TraceSubTypeName(uint8_t type, uint8_t subType);

enum class TTraceState { Off, On, Dump, Snapshot };

struct TTraceEntry
{
    uint64_t TimeMs = 0;  // since the trace started
    uint8_t Type = 0;
    uint8_t SubType = 0;
    uint32_t Value = 0;
    bool Secret = false;  // Data already holds asterisks
    std::string Data;
};

// "TTTT.mmm" as described above.
std::string FormatTraceTime(uint64_t ms);
// One line of the log file, without its CR LF.
std::string FormatTraceLine(const TTraceEntry& entry);

class TPortTrace
{
public:
    // Bytes one entry costs in the ring besides its data.
    static constexpr size_t EntryHeaderBytes = 20;

    // Tracing is on from the start.
    TPortTrace(size_t ringBytes, std::string logFileName);
    ~TPortTrace();
    TPortTrace(const TPortTrace&) = delete;
    TPortTrace& operator=(const TPortTrace&) = delete;

    // Sees every entry, in the order they come, with stored = whether the ring took it.
    using THook = std::function<void(const TTraceEntry& entry, bool stored)>;
    void SetHook(THook hook);

    // On or Off. Dump and Snapshot write the log file as described above; they return false when the file
    // could not be written (the ring is emptied by a dump all the same).
    TTraceState State() const;
    bool SetState(TTraceState state);

    // A program-style name (backslashes, any letter case; relative names from the current folder).
    std::string LogFileName() const;
    void SetLogFileName(const std::string& name);

    void AddEntry(uint8_t type, uint8_t subType, uint32_t value, const std::string& data = {},
                  bool secret = false);
    void AddUserString(const std::string& text) { AddEntry(teUserString, 0, 0, text); }
    void AddDataRead(const std::string& data) { AddEntry(teDataRead, 0, 0, data); }
    void AddDataWritten(const std::string& data, bool secret = false)
    {
        AddEntry(teDataWritten, 0, 0, data, secret);
    }
    void AddPortEvent(TTracePortEvent event, uint32_t value = 0) { AddEntry(tePortEvent, event, value); }

    // What the ring holds, oldest first.
    std::vector<TTraceEntry> Entries() const;
    size_t EntryCount() const;
    size_t RingBytes() const;
    size_t UsedBytes() const;
    // The log file's content for the ring as it is now.
    std::string DumpText() const;
    void Clear();

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace pf

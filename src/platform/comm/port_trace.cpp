/*
 * Stores trace entries as variable-length records in a fixed byte ring and turns them into text
 * for the log file. AddEntry masks secret data, stamps the time, lets TImpl::Store put the record
 * in the ring and then shows the entry to the hook. Entries and DumpText walk the ring from the
 * oldest record on, and SetState writes that text to the file. The public methods do the locking;
 * the ring code in TImpl relies on its caller for it.
 */
#include "platform/comm/port_trace.h"

#include "platform/app/clock.h"
#include "platform/fs/files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace pf {

namespace {

struct TNamedCode
{
    uint8_t Code;
    const char* Name;
};

constexpr TNamedCode TypeNames[] = {
    {teDataRead, "Read"},
    {teDataWritten, "Write"},
    {teUserString, "User"},
    {tePortEvent, "Event"},
};

constexpr TNamedCode PortEventNames[] = {
    {tpeOpened, "Opened"},         {tpeClosed, "Closed"},
    {tpeConnected, "Connected"},   {tpeDisconnected, "Disconnected"},
    {tpeError, "Error"},           {tpeDataTrigger, "DataTrigger"},
    {tpeLineStatus, "LineStatus"},
};

// A linear search is enough for these short tables. The null for an unknown code makes the callers
// fall back to a name built from the number.
template <size_t N> const char* FindName(const TNamedCode (&table)[N], uint8_t code)
{
    for (const TNamedCode& entry : table)
        if (entry.Code == code) return entry.Name;
    return nullptr;
}

std::string PadRight(std::string text, size_t width)
{
    // A longer text is kept whole, so it shifts the columns after it instead of losing characters.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string PadLeft(const std::string& text, size_t width)
{
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// Ring header layout: time (8 bytes), type, sub-type, flags, unused, value (4), data length (4).
constexpr uint8_t FlagSecret = 1;

}  // namespace

std::string TraceTypeName(uint8_t type)
{
    if (const char* name = FindName(TypeNames, type)) return name;
    return "Type" + std::to_string(type);
}

std::string TraceSubTypeName(uint8_t type, uint8_t subType)
{
    if (subType == 0) return std::string();
    if (type == tePortEvent)
        if (const char* name = FindName(PortEventNames, subType)) return name;
    return "Sub" + std::to_string(subType);
}

std::string FormatTraceTime(uint64_t ms)
{
    char buf[32];
    // The width of 4 is a minimum: 7 ms gives "0000.007", and 12345678 ms gives "12345.678".
    std::snprintf(buf, sizeof buf, "%04llu.%03llu", static_cast<unsigned long long>(ms / 1000),
                  static_cast<unsigned long long>(ms % 1000));
    return buf;
}

std::string FormatTraceLine(const TTraceEntry& entry)
{
    char value[16];
    std::snprintf(value, sizeof value, "%08x", static_cast<unsigned>(entry.Value));
    std::string line = PadLeft(FormatTraceTime(entry.TimeMs), 8) + "  " +
                       PadRight(TraceTypeName(entry.Type), 8) + "  " +
                       PadRight(TraceSubTypeName(entry.Type, entry.SubType), 12) + "  " + value + "  ";
    static const char hex[] = "0123456789ABCDEF";
    // The loop variable is unsigned because a negative char would pick a wrong index into hex.
    // Byte 0x0D becomes "\x0D": the high half gives '0', the low half 13 gives 'D'.
    for (unsigned char c : entry.Data) {
        if (c >= 32 && c <= 126) {
            line += static_cast<char>(c);
        } else {
            line += "\\x";
            line += hex[c >> 4];
            line += hex[c & 15];
        }
    }
    return line;
}

// The ring and its bookkeeping. Records lie back to back from head over used bytes, wrapping at
// the end of the ring, and count says how many there are; these three must change together. None
// of the methods here takes the lock.
struct TPortTrace::TImpl
{
    TImpl(size_t bytes, std::string name) : ring(bytes), logFileName(std::move(name)) {}

    mutable std::recursive_mutex lock;
    std::vector<char> ring;
    size_t head = 0;  // offset of the oldest entry
    size_t used = 0;
    size_t count = 0;
    TTraceState state = TTraceState::On;
    std::string logFileName;
    int64_t startMs = GetTickCount();
    THook hook;

    // Copies n bytes in at most two parts. With a ring of 100 bytes, offset 95 and n 20, the first
    // 5 go to the end and the other 15 to the start. Needs a ring that is not empty, and n no
    // larger than the ring.
    void Write(size_t offset, const char* src, size_t n)
    {
        const size_t cap = ring.size();
        offset %= cap;
        const size_t first = std::min(n, cap - offset);
        std::memcpy(ring.data() + offset, src, first);
        std::memcpy(ring.data(), src + first, n - first);
    }

    void Read(size_t offset, char* dst, size_t n) const
    {
        const size_t cap = ring.size();
        offset %= cap;
        const size_t first = std::min(n, cap - offset);
        std::memcpy(dst, ring.data() + offset, first);
        std::memcpy(dst + first, ring.data(), n - first);
    }

    // Reads the entry at offset; returns its size in the ring.
    size_t ReadEntry(size_t offset, TTraceEntry* out) const
    {
        // The header itself may wrap, so it is first copied into one piece. Its fields are moved
        // with memcpy since they have no guaranteed alignment; the offsets must match those in
        // Store.
        char header[EntryHeaderBytes];
        Read(offset, header, EntryHeaderBytes);
        uint32_t length = 0;
        std::memcpy(&length, header + 16, 4);
        // Without out only the length is read, which is all DropOldest needs.
        if (out) {
            std::memcpy(&out->TimeMs, header, 8);
            out->Type = static_cast<uint8_t>(header[8]);
            out->SubType = static_cast<uint8_t>(header[9]);
            out->Secret = (static_cast<uint8_t>(header[10]) & FlagSecret) != 0;
            std::memcpy(&out->Value, header + 12, 4);
            out->Data.resize(length);
            if (length) Read(offset + EntryHeaderBytes, out->Data.data(), length);
        }
        return EntryHeaderBytes + length;
    }

    void DropOldest()
    {
        const size_t size = ReadEntry(head, nullptr);
        head = (head + size) % ring.size();
        used -= size;
        --count;
        // Starting an empty ring at offset 0 again keeps the next records from wrapping
        // needlessly.
        if (count == 0) head = used = 0;
    }

    bool Store(const TTraceEntry& entry)
    {
        const size_t cap = ring.size();
        // The size check also keeps an empty ring away from the modulo in Write and Read.
        if (state != TTraceState::On || cap < EntryHeaderBytes) return false;
        // Cut to what an otherwise empty ring could hold and to what the 32-bit length field can
        // express.
        const size_t length =
            std::min(entry.Data.size(), std::min<size_t>(cap - EntryHeaderBytes, UINT32_MAX));
        const size_t need = EntryHeaderBytes + length;
        // Ends at the latest with an empty ring, since need is never more than cap. With cap 100,
        // used 90 and 10 bytes of data, need is 30, so records go until used is 70 or less.
        while (cap - used < need)
            DropOldest();
        char header[EntryHeaderBytes] = {};
        std::memcpy(header, &entry.TimeMs, 8);
        header[8] = static_cast<char>(entry.Type);
        header[9] = static_cast<char>(entry.SubType);
        header[10] = static_cast<char>(entry.Secret ? FlagSecret : 0);
        std::memcpy(header + 12, &entry.Value, 4);
        const uint32_t length32 = static_cast<uint32_t>(length);
        std::memcpy(header + 16, &length32, 4);
        // May lie past the end of the ring; Write brings it back with its modulo.
        const size_t at = head + used;
        Write(at, header, EntryHeaderBytes);
        if (length) Write(at + EntryHeaderBytes, entry.Data.data(), length);
        used += need;
        ++count;
        return true;
    }

    std::vector<TTraceEntry> Entries() const
    {
        std::vector<TTraceEntry> out;
        out.reserve(count);
        size_t offset = head;
        for (size_t i = 0; i < count; ++i) {
            out.emplace_back();
            // Each record's size leads to the next one, so a wrong length would upset all that
            // follow. An empty ring never gets to this modulo, as count is then 0.
            offset = (offset + ReadEntry(offset, &out.back())) % ring.size();
        }
        return out;
    }

    std::string DumpText() const
    {
        std::string text;
        for (const TTraceEntry& entry : Entries()) {
            text += FormatTraceLine(entry);
            text += "\r\n";
        }
        return text;
    }

    void Clear() { head = used = count = 0; }
};

TPortTrace::TPortTrace(size_t ringBytes, std::string logFileName)
    : impl_(std::make_unique<TImpl>(ringBytes, std::move(logFileName)))
{
}

TPortTrace::~TPortTrace() = default;

void TPortTrace::SetHook(THook hook)
{
    std::lock_guard<std::recursive_mutex> guard(impl_->lock);
    impl_->hook = std::move(hook);
}

TTraceState TPortTrace::State() const
{
    std::lock_guard<std::recursive_mutex> guard(impl_->lock);
    return impl_->state;
}

bool TPortTrace::SetState(TTraceState state)
{
    std::lock_guard<std::recursive_mutex> guard(impl_->lock);
    switch (state) {
    case TTraceState::Off:
    case TTraceState::On: impl_->state = state; return true;
    // Works from Off as well, writing whatever the ring still holds. The lock is held during the
    // file write, so other threads adding entries wait for it.
    case TTraceState::Snapshot: return WriteFileBytes(impl_->logFileName, impl_->DumpText());
    case TTraceState::Dump: {
        const bool written = WriteFileBytes(impl_->logFileName, impl_->DumpText());
        impl_->Clear();
        impl_->state = TTraceState::Off;
        return written;
    }
    }
    return false;
}

std::string TPortTrace::LogFileName() const
{
    std::lock_guard<std::recursive_mutex> guard(impl_->lock);
    return impl_->logFileName;
}

void TPortTrace::SetLogFileName(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> guard(impl_->lock);
    impl_->logFileName = name;
}

void TPortTrace::AddEntry(uint8_t type, uint8_t subType, uint32_t value, const std::string& data, bool secret)
{
    TTraceEntry entry;
    entry.Type = type;
    entry.SubType = subType;
    entry.Value = value;
    entry.Secret = secret;
    // Masked before the entry is built up further, so that neither the ring nor the hook gets the
    // clear text. The length stays visible.
    entry.Data = secret ? std::string(data.size(), '*') : data;

    std::lock_guard<std::recursive_mutex> guard(impl_->lock);
    // Read under the lock, so the stamps follow the order in the ring. A clock set back before the
    // start gives 0 instead of a huge unsigned number.
    entry.TimeMs = static_cast<uint64_t>(std::max<int64_t>(0, GetTickCount() - impl_->startMs));
    // Store cuts only what it copies; the hook below still gets the data in full length.
    const bool stored = impl_->Store(entry);
    // A copy: the hook may replace itself.
    const THook hook = impl_->hook;
    // An entry added by the hook calls the hook again, so a hook must not add one for every entry
    // it sees.
    if (hook) hook(entry, stored);
}

std::vector<TTraceEntry> TPortTrace::Entries() const
{
    std::lock_guard<std::recursive_mutex> guard(impl_->lock);
    return impl_->Entries();
}

size_t TPortTrace::EntryCount() const
{
    std::lock_guard<std::recursive_mutex> guard(impl_->lock);
    return impl_->count;
}

size_t TPortTrace::RingBytes() const
{
    // Needs no lock: the ring gets its size in the constructor and is not resized afterwards.
    return impl_->ring.size();
}

size_t TPortTrace::UsedBytes() const
{
    std::lock_guard<std::recursive_mutex> guard(impl_->lock);
    return impl_->used;
}

std::string TPortTrace::DumpText() const
{
    std::lock_guard<std::recursive_mutex> guard(impl_->lock);
    return impl_->DumpText();
}

void TPortTrace::Clear()
{
    std::lock_guard<std::recursive_mutex> guard(impl_->lock);
    impl_->Clear();
}

}  // namespace pf

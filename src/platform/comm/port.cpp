/*
 * Holds what is common to the ports: the input buffer, the triggers, the trace and the raising of
 * events. A derived port hands decoded data to Received, which cuts it at trigger matches, buffers
 * it and runs the handlers; the reader takes it out with GetChar or GetBlock. Writes are traced
 * first and then passed to the derived WriteWire. Derived ports call MarkOpened and MarkClosed,
 * which advance generation_, the number by which Received notices that a handler closed the port.
 */
#include "platform/comm/port.h"

namespace pf {

TPort::TPort(size_t traceRingBytes, std::string logFileName) : trace_(traceRingBytes, std::move(logFileName))
{
}

TPort::~TPort() = default;

int TPort::GetChar()
{
    if (inBuf_.empty()) return -1;
    // Through unsigned char, so that byte 0xFF comes back as 255 and not as the -1 that means
    // empty.
    const int c = static_cast<unsigned char>(inBuf_[0]);
    inBuf_.erase(0, 1);
    if (inBuf_.empty()) InputDrained();
    return c;
}

std::string TPort::GetBlock(size_t count)
{
    std::string out = inBuf_.substr(0, count);
    inBuf_.erase(0, out.size());
    // An empty result did not drain anything, so reading an already empty buffer does not notify
    // again.
    if (!out.empty() && inBuf_.empty()) InputDrained();
    return out;
}

bool TPort::PutString(const std::string& s, bool secret)
{
    if (!IsOpen()) return false;
    // The trace gets the bytes before encoding, and gets them even when the write then fails.
    trace_.AddDataWritten(s, secret);
    return WriteWire(EncodeForWire(s));
}

bool TPort::WriteControl(const std::string&)
{
    return false;
}

bool TPort::WriteTraced(const std::string& wire)
{
    if (!IsOpen()) return false;
    trace_.AddDataWritten(wire);
    return WriteWire(wire);
}

uint16_t TPort::AddDataTrigger(const std::string& text, bool ignoreCase)
{
    if (!IsOpen()) return 0;
    return triggers_.Add(text, ignoreCase);
}

bool TPort::RemoveTrigger(uint16_t handle)
{
    return triggers_.Remove(handle);
}

void TPort::Received(const std::string& data)
{
    // Compared after each handler. Has alone would not do: a handler may close and reopen the
    // port, and handles then start at 1 again.
    const uint64_t gen = generation_;
    const std::vector<TDataTriggerSet::TMatch> matches = triggers_.Feed(data);
    size_t pos = 0;
    size_t m = 0;
    while (m < matches.size()) {
        // With trigger "XY" and data "abcXYdef", End is 5: "abcXY" is announced, then the trigger
        // fires, and "def" follows after the loop.
        const size_t end = matches[m].End;
        if (end > pos) {
            const std::string piece = data.substr(pos, end - pos);
            trace_.AddDataRead(piece);
            inBuf_ += piece;
            pos = end;
            if (OnDataPiece) OnDataPiece(piece);
            if (gen != generation_) return;
            if (OnTriggerAvail) OnTriggerAvail(inBuf_.size());
            if (gen != generation_) return;
        }
        for (; m < matches.size() && matches[m].End == end; ++m) {
            const uint16_t handle = matches[m].Handle;
            if (!triggers_.Has(handle)) continue;
            trace_.AddPortEvent(tpeDataTrigger, handle);
            if (OnTriggerData) OnTriggerData(handle);
            if (gen != generation_) return;
        }
    }
    if (pos < data.size()) {
        const std::string piece = data.substr(pos);
        trace_.AddDataRead(piece);
        inBuf_ += piece;
        if (OnDataPiece) OnDataPiece(piece);
        if (gen != generation_) return;
        if (OnTriggerAvail) OnTriggerAvail(inBuf_.size());
    }
}

void TPort::SetReceivePaused(bool paused)
{
    if (paused == receivePaused_) return;
    receivePaused_ = paused;
    if (!paused && IsOpen()) ReceiveResumed();
}

void TPort::AnnounceWaiting()
{
    if (!inBuf_.empty() && OnTriggerAvail) OnTriggerAvail(inBuf_.size());
}

void TPort::SetError(int code, const std::string& text)
{
    lastError_ = code;
    lastErrorText_ = text;
}

void TPort::MarkOpened()
{
    ++generation_;
    // A pause set on the previous connection must not hold up the new one.
    receivePaused_ = false;
    inBuf_.clear();
    triggers_.Clear();
    lastError_ = 0;
    lastErrorText_.clear();
    trace_.AddPortEvent(tpeOpened);
}

void TPort::MarkClosed()
{
    // The last error is left in place, so it can still be read after the close.
    ++generation_;
    inBuf_.clear();
    triggers_.Clear();
    trace_.AddPortEvent(tpeClosed);
}

void TPort::RaiseConnect()
{
    trace_.AddPortEvent(tpeConnected);
    if (OnConnect) OnConnect();
}

void TPort::RaiseDisconnect()
{
    trace_.AddPortEvent(tpeDisconnected);
    if (OnDisconnect) OnDisconnect();
}

void TPort::RaiseError(int code)
{
    lastError_ = code;
    trace_.AddPortEvent(tpeError, static_cast<uint32_t>(code));
    if (OnError) OnError(code);
}

}  // namespace pf

// A communications port as the session sees it: open and close, events, the received data, writes, the
// output buffer's free space, data triggers and the port's trace. The network port (tcp_port.h) and the
// serial port (serial_port.h) derive from it; a modem is a serial port driven by a dialler (modem.h).
//
// Events run on the main thread, from Qt's event loop. A handler may write to the port, register or remove
// triggers and close the port; it must not destroy the port.
//
// Order of the receive events. For each received block the port looks for its triggers first; then:
//   the block is cut after the last byte of each match; for every piece in order, the piece is added to
//   the input buffer and OnTriggerAvail fires with the number of bytes waiting; then OnTriggerData fires
//   once for each match that ends with that piece (in registration order for matches ending at the same
//   byte). So when a trigger's event runs, every byte up to and including the trigger's text has already
//   been announced (and normally read) through OnTriggerAvail, and no byte after it. Bytes after the last
//   match get one more OnTriggerAvail. A trigger removed by an earlier handler of the same block does not
//   fire; when a handler closes the port, the rest of the block is dropped.
//
// Writes go out at once (no buffering of our own besides the platform's). A write on a closed port
// writes nothing and returns false, so the caller can log and report it. PutString carries application
// data, escaped as the line's protocol needs (telnet doubles every 0xFF); WriteControl carries the
// protocol's own commands, unescaped.
#pragma once

#include "platform/comm/data_triggers.h"
#include "platform/comm/port_trace.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace pf {

// The Winsock-style error codes the network port reports through OnError.
namespace wserr {
constexpr int WSAEACCES = 10013;          // permission denied
constexpr int WSAEADDRINUSE = 10048;      // address in use
constexpr int WSAENETDOWN = 10050;        // network is down
constexpr int WSAENETUNREACH = 10051;     // network unreachable
constexpr int WSAECONNRESET = 10054;      // connection reset by the peer
constexpr int WSAENOBUFS = 10055;         // out of buffers / resources
constexpr int WSAETIMEDOUT = 10060;       // connection timed out
constexpr int WSAECONNREFUSED = 10061;    // connection refused
constexpr int WSAEHOSTUNREACH = 10065;    // host unreachable
constexpr int WSAHOST_NOT_FOUND = 11001;  // name not found
constexpr int WSAEINVAL = 10022;          // bad argument (an unknown service name, an empty address)
constexpr int WSAEOPNOTSUPP = 10045;      // operation not supported
}  // namespace wserr

class TPort
{
public:
    // Size of the input and output buffers.
    static constexpr size_t BufferSize = 16384;

    TPort(size_t traceRingBytes, std::string logFileName);
    virtual ~TPort();
    TPort(const TPort&) = delete;
    TPort& operator=(const TPort&) = delete;

    // False when the port could not be opened (LastError and LastErrorText say why). The network port is
    // open from the start of its connection attempt; OnConnect tells when the host answered.
    virtual bool Open() = 0;
    // Discards the input buffer and every trigger. Nothing when already closed.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Received bytes waiting to be read.
    size_t InBuffUsed() const { return inBuf_.size(); }
    // The next waiting byte, -1 when none.
    int GetChar();
    // Up to count waiting bytes, oldest first.
    std::string GetBlock(size_t count);

    // Writes the bytes; secret ones are stored in the trace as asterisks. False on a closed port or when
    // the platform refused the bytes.
    bool PutString(const std::string& s, bool secret = false);
    bool PutChar(char c) { return PutString(std::string(1, c)); }
    // Protocol commands of the program's own (telnet option negotiation), written as they are and traced.
    // Only a port that speaks such a protocol takes them: on the serial port, or a network port without
    // telnet, they would reach the host as data, so those refuse them (false, nothing written). False on
    // a closed port too.
    virtual bool WriteControl(const std::string& wire);
    // Room left in the output buffer (BufferSize minus what still waits to go out; 0 when closed).
    virtual size_t OutBuffFree() const = 0;

    // A handle (never 0) for the text; 0 when the port is closed or the text is empty. Triggers live as
    // long as the port stays open.
    uint16_t AddDataTrigger(const std::string& text, bool ignoreCase = false);
    // False when no trigger had that handle.
    bool RemoveTrigger(uint16_t handle);
    size_t TriggerCount() const { return triggers_.Count(); }

    TPortTrace& Trace() { return trace_; }

    // Moves on with every open and close. Work that spans several event-loop turns keeps it to tell that
    // the connection it began on has ended, also when a new one is open by then.
    uint64_t Generation() const { return generation_; }

    // Flow control for a reader that cannot keep up. While paused the port takes no more bytes from the
    // connection: they wait in the platform's buffers (for TCP the peer's window closes, a serial line's
    // flow control holds the device), and bytes already received stay in the input buffer. Resuming
    // announces the waiting bytes once more with OnTriggerAvail (later, from the event loop, never inside
    // the caller) and reads on. Nothing is dropped either way.
    void SetReceivePaused(bool paused);
    bool ReceivePaused() const { return receivePaused_; }

    // Every received piece of decoded host data, before OnTriggerAvail announces it: the terminal's own
    // feed, so the screen is drawn up to a trigger before the trigger's event runs.
    std::function<void(const std::string& piece)> OnDataPiece;

    int LastError() const { return lastError_; }
    const std::string& LastErrorText() const { return lastErrorText_; }

    std::function<void(size_t count)> OnTriggerAvail;
    std::function<void(uint16_t handle)> OnTriggerData;
    std::function<void()> OnConnect;     // network port: the host answered
    std::function<void()> OnDisconnect;  // the connection ended from the other side
    std::function<void(int code)> OnError;

protected:
    // Decoded host data: triggers, input buffer and the receive events as described above.
    void Received(const std::string& data);
    // The bytes as they go on the wire.
    virtual bool WriteWire(const std::string& bytes) = 0;
    // The application's bytes turned into wire bytes (telnet doubles 0xFF).
    virtual std::string EncodeForWire(const std::string& s) { return s; }
    // Protocol bytes of our own (telnet replies and commands): traced and written as they are, false when
    // closed.
    bool WriteTraced(const std::string& wire);
    // Reading was resumed: the derived port schedules, from its event loop, AnnounceWaiting() and then
    // reading what the connection holds.
    virtual void ReceiveResumed() {}
    // OnTriggerAvail for the bytes still waiting in the input buffer (nothing when there are none).
    void AnnounceWaiting();
    // The reader has just taken the last waiting byte (GetChar or GetBlock emptied the input buffer). Runs
    // inside the reader's call: a derived port that acts on it does so later, from its event loop.
    virtual void InputDrained() {}

    void SetError(int code, const std::string& text);
    // Bookkeeping of the derived classes' open and close.
    void MarkOpened();
    void MarkClosed();
    void RaiseConnect();
    void RaiseDisconnect();
    void RaiseError(int code);

private:
    std::string inBuf_;
    TDataTriggerSet triggers_;
    TPortTrace trace_;
    uint64_t generation_ = 0;  // moves on every open and close, so a handler's close stops a dispatch
    bool receivePaused_ = false;
    int lastError_ = 0;
    std::string lastErrorText_;
};

}  // namespace pf

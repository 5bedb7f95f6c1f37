// The network port: a TCP connection (QTcpSocket on the main thread) speaking telnet unless told not to.
//
// Open() starts the connection to WsAddress at WsPort (a number or a service name: "telnet" is 23); the
// port counts as open from then on, OnConnect fires when the host answers. A connection that fails or is
// refused closes the port and raises OnError with a Winsock-style code (wserr); one the host or the
// network ends after it was up closes the port and raises OnDisconnect (a reset by the peer raises
// OnError with WSAECONNRESET first). A connection attempt that has not succeeded after ConnectTimeoutMs
// fails with WSAETIMEDOUT.
//
// The host's last bytes (a log-out screen) are never lost to its close: when the host ends the
// connection while the reader has paused receiving or has not taken every byte, the port stays open and
// readable, writes nothing more (the connection is gone: writes return false), and closes and raises
// OnDisconnect only once the reader has resumed and taken everything, from the socket's buffer through
// the telnet decoder and from the input buffer. The trace notes such a held close. Close() from the
// program still drops everything at once and raises nothing.
//
// With WsTelnet the telnet protocol of telnet.h runs on the connection: its replies go out at once and
// are traced, the data that reaches the triggers and the input buffer is free of IAC sequences, every
// 0xFF that PutString writes is doubled, and WriteControl sends the program's own negotiation commands.
// Without it the port is a plain byte stream and refuses control writes.
#pragma once

#include "platform/comm/port.h"
#include "platform/comm/telnet.h"

#include <memory>
#include <string>

class QTcpSocket;

namespace pf {

class TTcpPort : public TPort
{
public:
    // The trace ring of the network port.
    static constexpr size_t TraceBytes = 2097152;

    TTcpPort();
    ~TTcpPort() override;

    std::string WsAddress;
    std::string WsPort = "telnet";
    bool WsTelnet = true;
    int ConnectTimeoutMs = 30000;

    // The answer to the host's TERMINAL-TYPE question.
    void SetTerminalType(const std::string& type) { telnet_.SetTerminalType(type); }
    TTelnetCodec& Telnet() { return telnet_; }

    bool Open() override;
    void Close() override;
    bool IsOpen() const override;
    // The host has answered and the connection is up (no longer once the host has closed it, also while
    // the port stays open for the reader).
    bool IsConnected() const;
    // The local TCP port of the connection (0 when there is none); a relay checks its peer by it.
    int LocalPort() const;
    size_t OutBuffFree() const override;
    bool WriteControl(const std::string& wire) override;

    // The TCP port number of a number or service name; -1 when unknown.
    static int ResolveServicePort(const std::string& port);

protected:
    bool WriteWire(const std::string& bytes) override;
    std::string EncodeForWire(const std::string& s) override;
    void ReceiveResumed() override;
    void InputDrained() override;

private:
    // Takes what the socket holds through the telnet decoder into the receive events, as long as the
    // reader does not pause; then finishes a held close of the host's once nothing is left unread.
    void ReadSocket(QTcpSocket* s);
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
    TTelnetCodec telnet_;
};

}  // namespace pf

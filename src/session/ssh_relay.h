#pragma once
// The SSH relay on this computer (TSSHform). The terminal's network port always talks telnet-style to a
// TCP peer; for the connection type "ssh" that peer is a listener on 127.0.0.1 (SSHsocketServer), and an
// SSH client session (wodSSHCom1) holds the real connection to the host. Bytes the terminal sends arrive
// at the listener and go to the SSH session; bytes the SSH session receives are written back into the
// listener's socket, where the terminal's port reads them as host data.
//
// The listener listens on 127.0.0.1 only and accepts exactly one connection: the program's own network
// port, checked by its address and local port; anything else is refused and logged. After that one
// connection it stops listening. Its local port is SSHRelayLocalPort (services/subsystem_calls.h).
//
// The listener's port log (SSHsocketServerLog) lives in memory and is written to its file in the
// application folder when the listener closes: "SSHsocketServer.LOG" until a connection is accepted,
// then "SSHsocketServer-" + the instance number + ".LOG". It holds the listener's events and lines, not
// the bytes that pass: those are in the session port's own trace, where a password typed to the host is
// stored as asterisks.
//
// When the host ends the session, what it sent last still goes to the terminal: the listener's socket
// takes all the session holds and closes only once it has written it.
#include "platform/comm/port_trace.h"
#include "platform/comm/ssh_client.h"

#include <QObject>

#include <memory>
#include <string>

class QTcpServer;
class QTcpSocket;

class TSSHform : public QObject
{
public:
    static constexpr size_t InBufferSize = 16384;
    static constexpr size_t OutBufferSize = 32768;

    TSSHform();
    ~TSSHform() override;

    // Listens on address:port; false when the port cannot be taken or is no port number (1 to 65535).
    bool OpenListener(const std::string& address, int port);
    // Stops listening and closes the accepted connection once it has written what it holds; the port
    // log goes to its file.
    void CloseListener();
    // Listening, or holding the accepted connection.
    bool ListenerOpen() const;
    int LocalPort() const { return port_; }

    void SSHsocketServerWsAccept();
    void PerformSSHconnection();
    void SSHsocketServerTriggerAvail(size_t count);
    void wodSSHCom1Received(size_t count);
    void fetchSSHdata();
    void wodSSHCom1Connected(int code, const std::string& text);
    void wodSSHCom1Disconnected();
    // Free room in the listener's output buffer.
    size_t OutBuffFree() const;

    pf::TSshClient wodSSHCom1;
    pf::TPortTrace SSHsocketServerLog;
    int SSHBytesPending = 0;
    bool SSHReceiveInProgress = false;

private:
    void Accept();
    void ReadFromTerminal();

    std::unique_ptr<QTcpServer> server_;
    QTcpSocket* client_ = nullptr;
    int port_ = 0;
};

// The relay made at log-on (null before).
TSSHform* SSHform();
// Makes the relay afresh.
TSSHform& CreateSSHform();
// The relay goes as the program ends: its listener closes and its port log is written.
void DestroySSHform();
void DestroySSHformForTests();

// The relay's port: [IP Addresses] SSHclientPort (default 5923) plus this process's instance number, so
// that running instances do not collide.
int SSHRelayPortSetting();
// A port the listener can take: 1 to 65535.
bool SSHRelayPortInRange(int port);

// The host name the SSH session connects to, read back for the session log.
std::string SSHRelayHostName();
// The user id the log-on gave the SSH session.
std::string SSHRelayUserID();
// TSSHform.PerformSSHconnection: the SSH session is configured and connected (idle step I-1).
void PerformSSHconnection();
// TSSHform.fetchSSHdata: pending host bytes move into the listener's socket (idle step I-1).
void fetchSSHdata();

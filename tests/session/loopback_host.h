// A host on loopback for the session's port tests: the session's network port connects to it.
#pragma once

#include "platform/comm/comm_test_wait.h"
#include "platform/comm/tcp_port.h"
#include "session/ports.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <string>

class TLoopbackHost
{
public:
    // Listens, points the session's network port at it, opens the port and waits for the connection.
    bool ConnectSessionPort()
    {
        if (!server.listen(QHostAddress::LocalHost, 0)) return false;
        CreateSessionPorts();
        pf::TTcpPort& port = *SessionPorts.ApdWinsockPort1;
        port.WsAddress = "127.0.0.1";
        port.WsPort = std::to_string(server.serverPort());
        if (!port.Open()) return false;
        if (!WaitUntil([this] { return server.hasPendingConnections(); })) return false;
        socket.reset(server.nextPendingConnection());
        return socket && WaitUntil([&port] { return port.IsConnected(); });
    }
    void Send(const std::string& bytes)
    {
        socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
        socket->flush();
    }
    // Everything received so far, after waiting until it holds at least n bytes (or the time is up).
    const std::string& Received(size_t n = 0, int ms = 5000)
    {
        WaitUntil(
            [&] {
                received += socket->readAll().toStdString();
                return received.size() >= n;
            },
            ms);
        return received;
    }

    QTcpServer server;
    std::unique_ptr<QTcpSocket> socket;
    std::string received;
};

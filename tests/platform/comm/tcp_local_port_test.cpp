// The network port's local TCP port is known as soon as a listener in the same process sees the
// connection, before the port itself has handled the connection's completion.
#include "platform/comm/tcp_port.h"

#include "comm_test_wait.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <string>

namespace {

TEST(TcpLocalPort, AListenerInTheSameProcessCanCheckItsPeerAtOnce)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    pf::TTcpPort port;
    EXPECT_EQ(port.LocalPort(), 0) << "no connection yet";
    port.WsAddress = "127.0.0.1";
    port.WsPort = std::to_string(server.serverPort());
    port.WsTelnet = false;
    int peerPort = -1, localAtAccept = -1;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        peerPort = s->peerPort();
        // Asked inside the listener's own event, as the relay asks.
        localAtAccept = port.LocalPort();
    });
    ASSERT_TRUE(port.Open());
    ASSERT_TRUE(WaitUntil([&] { return peerPort != -1; }));
    EXPECT_NE(localAtAccept, 0);
    EXPECT_EQ(localAtAccept, peerPort);
    ASSERT_TRUE(WaitUntil([&] { return port.IsConnected(); }));
    EXPECT_EQ(port.LocalPort(), peerPort);
    port.Close();
    EXPECT_EQ(port.LocalPort(), 0);
}

}  // namespace

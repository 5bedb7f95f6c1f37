#include "session/ssh_relay.h"

#include "platform/comm/tcp_port.h"
#include "platform/fs/app_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/records/logon_settings.h"
#include "session/idle_step.h"
#include "session/ports.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

std::unique_ptr<TSSHform> TheSSHform;

bool AskUnknownHostKey(const std::string& host, const std::string& fingerprint)
{
    const std::string text = "The SSH host " + host + " is not known yet.\rIts key fingerprint is " +
                             fingerprint + ".\rTrust this host and remember its key?";
    return MessageDlgCentred(text, pf::TMsgDlgType::Confirmation, pf::mbYes | pf::mbNo, 0) == pf::mrYes;
}

std::string RelayLogFileName(const std::string& name)
{
    return pf::AppDir() + "\\" + name;
}

}  // namespace

TSSHform::TSSHform() : SSHsocketServerLog(1000000, RelayLogFileName("SSHsocketServer.LOG"))
{
    wodSSHCom1.OnConnected = [this](int code, const std::string& text) { wodSSHCom1Connected(code, text); };
    wodSSHCom1.OnReceived = [this](size_t count) { wodSSHCom1Received(count); };
    wodSSHCom1.OnDisconnected = [this] { wodSSHCom1Disconnected(); };
    wodSSHCom1.OnUnknownHostKey = AskUnknownHostKey;
    SSHsocketServerLog.SetState(pf::TTraceState::On);
}

TSSHform::~TSSHform()
{
    wodSSHCom1.OnConnected = nullptr;
    wodSSHCom1.OnReceived = nullptr;
    wodSSHCom1.OnDisconnected = nullptr;
    CloseListener();
}

bool TSSHform::OpenListener(const std::string& address, int port)
{
    CloseListener();
    port_ = port;
    // A number outside the range would wrap to some other port, or to any free one.
    if (!SSHRelayPortInRange(port)) {
        toLog("SSHrelay:PortOutOfRange=" + std::to_string(port));
        return false;
    }
    server_ = std::make_unique<QTcpServer>();
    server_->setMaxPendingConnections(1);
    QObject::connect(server_.get(), &QTcpServer::newConnection, this, [this] { Accept(); });
    if (!server_->listen(QHostAddress(QString::fromStdString(address)), static_cast<quint16>(port))) {
        toLog("SSHrelay:ListenFailed=" + std::to_string(port));
        server_.reset();
        return false;
    }
    SSHsocketServerLog.AddPortEvent(pf::tpeOpened, static_cast<uint32_t>(port));
    return true;
}

void TSSHform::CloseListener()
{
    const bool wasOpen = server_ || client_;
    if (server_) {
        server_->close();
        server_.reset();
    }
    if (client_) {
        QTcpSocket* c = std::exchange(client_, nullptr);
        c->disconnect(this);
        // What the socket still holds is the host's: it goes once that is written (or the terminal is
        // gone), and the terminal sees an orderly end after the last byte.
        if (c->state() == QAbstractSocket::ConnectedState) {
            QObject::connect(c, &QAbstractSocket::disconnected, c, &QObject::deleteLater);
            QObject::connect(c, &QAbstractSocket::errorOccurred, c, &QObject::deleteLater);
            c->disconnectFromHost();
        } else {
            c->abort();
            c->deleteLater();
        }
    }
    if (!wasOpen) return;
    SSHsocketServerLog.AddPortEvent(pf::tpeClosed);
    if (!SSHsocketServerLog.SetState(pf::TTraceState::Dump))
        toLog("SSHrelay:LogNotWritten=" + SSHsocketServerLog.LogFileName());
}

bool TSSHform::ListenerOpen() const
{
    return (server_ && server_->isListening()) || client_ != nullptr;
}

// Only the program's own network port may use the relay: a loopback peer whose port is the local port
// of that connection.
void TSSHform::Accept()
{
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* s = server_->nextPendingConnection();
        const pf::TTcpPort* own = SessionPorts.ApdWinsockPort1.get();
        const bool ours = !client_ && s->peerAddress() == QHostAddress(QHostAddress::LocalHost) && own &&
                          own->LocalPort() != 0 && s->peerPort() == own->LocalPort();
        if (!ours) {
            toLog("SSHrelay:RefusedPeer=" + s->peerAddress().toString().toStdString() + ":" +
                  std::to_string(s->peerPort()));
            s->abort();
            s->deleteLater();
            continue;
        }
        client_ = s;
        // The server made the socket its child; it has to outlive the server, which closes below.
        client_->setParent(this);
        client_->setReadBufferSize(static_cast<qint64>(InBufferSize));
        QObject::connect(client_, &QTcpSocket::readyRead, this, [this] { ReadFromTerminal(); });
        QObject::connect(client_, &QTcpSocket::disconnected, this, [this] {
            toLog("SSHrelay:TerminalClosed");
            wodSSHCom1.Disconnect();
            CloseListener();  // also when the session never opened
        });
        // One connection only: nobody else can reach the relay from now on.
        server_->close();
        SSHsocketServerWsAccept();
    }
}

void TSSHform::SSHsocketServerWsAccept()
{
    SSHsocketServerLog.SetLogFileName(RelayLogFileName("SSHsocketServer-" + LogOn.InstanceNumber + ".LOG"));
    SSHsocketServerLog.SetState(pf::TTraceState::On);
    SSHsocketServerLog.AddPortEvent(pf::tpeConnected);
    Pending.SSHConnectPending = true;
}

void TSSHform::ReadFromTerminal()
{
    if (!client_) return;
    const qint64 n = client_->bytesAvailable();
    if (n > 0) SSHsocketServerTriggerAvail(static_cast<size_t>(n));
}

void TSSHform::PerformSSHconnection()
{
    // 1.
    wodSSHCom1.Hostname = GetServerAddress();
    wodSSHCom1.TerminalType = SessionPorts.TelnetTermType;
    // 2-3. With a key, key log-on; otherwise the password the log-on gave.
    if (LogOn.SSHKeysRegistered) {
        std::string reason;
        if (!wodSSHCom1.LoadPrivateKey(LogOn.SSHPrivateKeyFile, LogOn.SSHPrivateKeyPassphrase, reason)) {
            toLog("SSHrelay:KeyLoadFailed");
            ShowMessageText("Could not load Private Key from file: " + LogOn.SSHPrivateKeyFile +
                            "\rPlease verify Key File and passphrase (if any)\rCorrect and restart.");
            CloseListener();
            return;
        }
        if (!wodSSHCom1.HasPrivateKey()) {
            ShowMessageText("Could not fetch Private Key.");
            CloseListener();
            return;
        }
    }
    // 4. The outcome arrives in the connected event.
    wodSSHCom1.Connect();
}

void TSSHform::SSHsocketServerTriggerAvail(size_t count)
{
    SSHsocketServerLog.AddUserString("TriggerAvail=" + std::to_string(count));
    if (!client_) return;
    std::string bytes(count, '\0');
    const qint64 got = client_->read(bytes.data(), static_cast<qint64>(count));
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    if (!bytes.empty()) wodSSHCom1.Send(bytes);
}

void TSSHform::wodSSHCom1Received(size_t count)
{
    SSHBytesPending = static_cast<int>(std::min<size_t>(count, 0x7FFFFFFF));
    if (SSHReceiveInProgress) {
        SSHReceiveInProgress = false;
        return;
    }
    SSHReceiveInProgress = true;
    fetchSSHdata();
    SSHReceiveInProgress = false;
}

size_t TSSHform::OutBuffFree() const
{
    if (!client_) return 0;
    const qint64 used = client_->bytesToWrite();
    return used >= static_cast<qint64>(OutBufferSize) ? 0 : OutBufferSize - static_cast<size_t>(used);
}

void TSSHform::fetchSSHdata()
{
    const size_t free = OutBuffFree();
    if (free > 0 && SSHBytesPending > 0) {
        const size_t pending = static_cast<size_t>(SSHBytesPending);
        size_t take = pending;
        if (pending <= free) {
            SSHBytesPending = 0;
        } else {
            SSHBytesPending -= static_cast<int>(free);
            take = free;
        }
        const std::string bytes = wodSSHCom1.Receive(take).substr(0, take);
        if (client_ && !bytes.empty()) client_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // What did not fit waits for the idle machine's next pass, while there is a terminal to take it.
    if (SSHBytesPending > 0 && client_) Pending.SSHBytesPending = SSHBytesPending;
}

void TSSHform::wodSSHCom1Connected(int code, const std::string& text)
{
    if (code == 0) return;
    toLog("SSHrelay:ConnectError=" + std::to_string(code));
    ShowMessageText("CONNECT error: " + text + "\r\n");
    // Left open, the terminal would sit connected to nothing.
    CloseListener();
}

void TSSHform::wodSSHCom1Disconnected()
{
    toLog("SSHrelay:Disconnected");
    // What the host sent before its end reaches the terminal whole: the socket takes all the session
    // still holds, beyond the output buffer's room, and closes once it has written it.
    const std::string rest = wodSSHCom1.Receive(wodSSHCom1.Available());
    if (client_ && client_->state() == QAbstractSocket::ConnectedState && !rest.empty())
        client_->write(rest.data(), static_cast<qint64>(rest.size()));
    SSHBytesPending = 0;
    CloseListener();
}

int SSHRelayPortSetting()
{
    const int64_t base =
        pf::StrToIntDef(ConfigIni().ReadString("IP Addresses", "SSHclientPort", "5923"), 5923);
    const int64_t port = base + pf::StrToIntDef(LogOn.InstanceNumber, 0);
    // Summed wide, so a sum out of range stays out of range and never wraps.
    return static_cast<int>(std::clamp<int64_t>(port, INT32_MIN, INT32_MAX));
}

bool SSHRelayPortInRange(int port)
{
    return port >= 1 && port <= 65535;
}

TSSHform* SSHform()
{
    return TheSSHform.get();
}

TSSHform& CreateSSHform()
{
    TheSSHform = std::make_unique<TSSHform>();
    return *TheSSHform;
}

void DestroySSHform()
{
    TheSSHform.reset();
}

void DestroySSHformForTests()
{
    DestroySSHform();
}

std::string SSHRelayHostName()
{
    return TheSSHform ? TheSSHform->wodSSHCom1.Hostname : std::string();
}

std::string SSHRelayUserID()
{
    return TheSSHform ? TheSSHform->wodSSHCom1.Login : std::string();
}

void PerformSSHconnection()
{
    if (TheSSHform) TheSSHform->PerformSSHconnection();
}

void fetchSSHdata()
{
    if (TheSSHform) TheSSHform->fetchSSHdata();
}

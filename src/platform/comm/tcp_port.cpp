#include "platform/comm/tcp_port.h"

#include "platform/app/timer.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>

namespace pf {

namespace {

// Qt's socket errors as the Winsock codes the session knows.
struct TErrorMapEntry
{
    QAbstractSocket::SocketError Qt;
    int Code;
};
const TErrorMapEntry ErrorMap[] = {
    {QAbstractSocket::ConnectionRefusedError, wserr::WSAECONNREFUSED},
    {QAbstractSocket::RemoteHostClosedError, wserr::WSAECONNRESET},
    {QAbstractSocket::HostNotFoundError, wserr::WSAHOST_NOT_FOUND},
    {QAbstractSocket::SocketAccessError, wserr::WSAEACCES},
    {QAbstractSocket::SocketResourceError, wserr::WSAENOBUFS},
    {QAbstractSocket::SocketTimeoutError, wserr::WSAETIMEDOUT},
    {QAbstractSocket::NetworkError, wserr::WSAENETUNREACH},
    {QAbstractSocket::AddressInUseError, wserr::WSAEADDRINUSE},
    {QAbstractSocket::UnsupportedSocketOperationError, wserr::WSAEOPNOTSUPP},
    {QAbstractSocket::TemporaryError, wserr::WSAENOBUFS},
};

int WinsockCode(QAbstractSocket::SocketError e)
{
    for (const TErrorMapEntry& m : ErrorMap)
        if (m.Qt == e) return m.Code;
    return wserr::WSAENETDOWN;
}

}  // namespace

struct TTcpPort::TImpl
{
    std::unique_ptr<QTcpSocket> Socket;
    TTimer ConnectTimer;
    bool Open = false;
    bool Connected = false;
    bool HostClosed = false;  // the host ended the connection; the close waits until the reader has everything
};

TTcpPort::TTcpPort() : TPort(TraceBytes, "Ws.LOG"), impl_(std::make_unique<TImpl>())
{
    impl_->ConnectTimer.SetEnabled(false);
    telnet_.OnNote = [this](const std::string& note) { Trace().AddUserString(note); };
}

TTcpPort::~TTcpPort()
{
    if (impl_->Socket) {
        impl_->Socket->disconnect();
        impl_->Socket->abort();
    }
}

int TTcpPort::ResolveServicePort(const std::string& port)
{
    std::string p;
    for (char c : port)
        if (c != ' ') p += c;
    if (p.empty()) return -1;
    bool digits = true;
    for (char c : p)
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (digits) {
        if (p.size() > 5) return -1;
        const int n = std::stoi(p);
        return n >= 1 && n <= 65535 ? n : -1;
    }
    std::string lower;
    for (char c : p)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "telnet")  // also without a services database
        return 23;
    if (const servent* se = getservbyname(lower.c_str(), "tcp"))
        return ntohs(static_cast<uint16_t>(se->s_port));
    return -1;
}

bool TTcpPort::Open()
{
    if (impl_->Open) return true;
    const int port = ResolveServicePort(WsPort);
    if (port < 0 || WsAddress.empty()) {
        SetError(wserr::WSAEINVAL, port < 0 ? "unknown port or service \"" + WsPort + "\"" : "no address");
        return false;
    }
    telnet_.Reset();
    impl_->Socket = std::make_unique<QTcpSocket>();
    QTcpSocket* s = impl_->Socket.get();
    impl_->Open = true;
    impl_->Connected = false;
    MarkOpened();

    QObject::connect(s, &QTcpSocket::connected, s, [this] {
        impl_->ConnectTimer.SetEnabled(false);
        impl_->Connected = true;
        RaiseConnect();
    });
    // A bounded socket buffer: while the session pauses reading, the rest waits in the kernel and the
    // host's window closes instead of this process's memory growing.
    s->setReadBufferSize(static_cast<qint64>(4 * BufferSize));
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { ReadSocket(s); });
    QObject::connect(s, &QTcpSocket::errorOccurred, s, [this, s](QAbstractSocket::SocketError e) {
        if (!impl_->Open || impl_->Socket.get() != s) return;
        // The host closing an established connection is a disconnect, not an error.
        if (e == QAbstractSocket::RemoteHostClosedError && impl_->Connected) return;
        SetError(WinsockCode(e), s->errorString().toStdString());
        const int code = LastError();
        const bool wasConnected = impl_->Connected;
        Close();
        RaiseError(code);
        if (wasConnected && code == wserr::WSAECONNRESET) RaiseDisconnect();
    });
    // The socket may report the host's close while it still buffers bytes the paused reader has not taken
    // (they stay readable after the close), or, its buffer being full, see the close only once the reader
    // has drained it. Either way the reader gets every byte before the port closes.
    QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
        if (!impl_->Open || impl_->Socket.get() != s) return;
        if (!impl_->Connected) {
            Close();
            return;
        }
        impl_->HostClosed = true;
        const size_t unread = static_cast<size_t>(s->bytesAvailable()) + InBuffUsed();
        if (ReceivePaused() || unread > 0)
            Trace().AddUserString("HostClosed:" + std::to_string(unread) + " bytes unread, disconnect held");
        ReadSocket(s);
    });

    impl_->ConnectTimer.OnTimer = [this] {
        impl_->ConnectTimer.SetEnabled(false);
        if (!impl_->Open || impl_->Connected) return;
        SetError(wserr::WSAETIMEDOUT, "connection timed out");
        Close();
        RaiseError(wserr::WSAETIMEDOUT);
    };
    if (ConnectTimeoutMs > 0) {
        impl_->ConnectTimer.SetInterval(ConnectTimeoutMs);
        impl_->ConnectTimer.SetEnabled(true);
    }
    s->connectToHost(QString::fromStdString(WsAddress), static_cast<quint16>(port));
    return true;
}

void TTcpPort::Close()
{
    if (!impl_->Open) return;
    impl_->Open = false;
    impl_->Connected = false;
    impl_->HostClosed = false;
    impl_->ConnectTimer.SetEnabled(false);
    if (impl_->Socket) {
        // The socket may be the sender of the signal being handled: let the event loop delete it. Calls
        // queued on it would run after the port may be gone.
        QTcpSocket* s = impl_->Socket.release();
        s->disconnect();
        s->abort();
        QCoreApplication::removePostedEvents(s, QEvent::MetaCall);
        s->deleteLater();
    }
    MarkClosed();
}

void TTcpPort::ReadSocket(QTcpSocket* s)
{
    const auto current = [this, s] { return impl_->Open && impl_->Socket.get() == s; };
    while (current() && !ReceivePaused() && s->bytesAvailable() > 0) {
        const QByteArray raw = s->read(BufferSize);
        const std::string bytes(raw.constData(), static_cast<size_t>(raw.size()));
        if (!WsTelnet) {
            Received(bytes);
            continue;
        }
        std::string replies;
        const std::string data = telnet_.Receive(bytes, replies);
        // A host that has gone gets no replies.
        if (!replies.empty() && !impl_->HostClosed) WriteTraced(replies);
        if (!data.empty()) Received(data);
    }
    if (!current() || !impl_->HostClosed || ReceivePaused() || s->bytesAvailable() > 0 || InBuffUsed() > 0)
        return;
    Close();
    RaiseDisconnect();
}

void TTcpPort::InputDrained()
{
    QTcpSocket* s = impl_->Socket.get();
    if (!impl_->HostClosed || !s) return;
    QMetaObject::invokeMethod(s, [this, s] { ReadSocket(s); }, Qt::QueuedConnection);
}

bool TTcpPort::IsOpen() const
{
    return impl_->Open;
}

int TTcpPort::LocalPort() const
{
    if (!impl_->Socket) return 0;
    if (const int port = impl_->Socket->localPort()) return port;
    // Qt learns the port only once it has handled the connection's completion; the system bound it when
    // the connection was started. A listener in this same process (the SSH relay) may see the connection
    // first and asks for it then. While connecting, Qt does not give out the socket's descriptor, but the
    // notifier that waits for the completion watches it.
    qintptr fd = impl_->Socket->socketDescriptor();
    if (fd < 0) {
        for (const QSocketNotifier* n : impl_->Socket->findChildren<QSocketNotifier*>())
            if (n->socket() >= 0) {
                fd = n->socket();
                break;
            }
    }
    if (fd < 0) return 0;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    return 0;
}

bool TTcpPort::IsConnected() const
{
    return impl_->Connected && !impl_->HostClosed;
}

size_t TTcpPort::OutBuffFree() const
{
    if (!impl_->Open || !impl_->Socket || impl_->HostClosed) return 0;
    const qint64 pending = impl_->Socket->bytesToWrite();
    return pending >= static_cast<qint64>(BufferSize) ? 0 : BufferSize - static_cast<size_t>(pending);
}

void TTcpPort::ReceiveResumed()
{
    QTcpSocket* s = impl_->Socket.get();
    if (!s) return;
    // From the event loop: the caller may be a reader in the middle of its own work.
    QMetaObject::invokeMethod(
        s,
        [this, s] {
            if (!impl_->Open || impl_->Socket.get() != s || ReceivePaused()) return;
            AnnounceWaiting();
            ReadSocket(s);
        },
        Qt::QueuedConnection);
}

bool TTcpPort::WriteWire(const std::string& bytes)
{
    if (!impl_->Socket || impl_->HostClosed) return false;
    if (bytes.empty()) return true;
    const bool taken = impl_->Socket->write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                       static_cast<qint64>(bytes.size());
    // On the wire now, not when the event loop next runs: a paced send sleeps between its bytes.
    impl_->Socket->flush();
    return taken;
}

bool TTcpPort::WriteControl(const std::string& wire)
{
    if (!WsTelnet || !IsOpen()) return false;
    telnet_.NoteOwnCommands(wire);
    return WriteTraced(wire);
}

std::string TTcpPort::EncodeForWire(const std::string& s)
{
    return WsTelnet ? telnet_.Encode(s) : s;
}

}  // namespace pf

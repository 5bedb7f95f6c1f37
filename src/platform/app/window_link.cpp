/*
 * Finds windows by caption, in this process or in a peer program, and carries messages and data
 * blocks to them. A lookup tries the own top-level widgets first, then probes the local socket
 * whose name both sides derive from the caption. Outgoing frames share one process-wide set of
 * connections, opened on demand and dropped when the application object goes. On the receiving
 * side a publisher listens on that name, collects bytes per connection, cuts them into frames and
 * either posts a message to its target or calls the copy-data callback directly.
 */
#include "platform/app/window_link.h"

#include "platform/app/application.h"
#include "platform/app/peer_frame.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#endif

#include <exception>
#include <map>
#include <utility>
#include <vector>

namespace pf {

namespace {

constexpr int kConnectTimeoutMs = 200;

bool HaveApplication()
{
    return QCoreApplication::instance() != nullptr;
}

// Compares code units with ASCII ranges instead of asking QChar for letters, so 'é' is replaced.
// Sender and publisher each compute the socket name themselves, so both must use the same set.
bool IsNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' ||
           u == '_' || u == '-';
}

// The process at the other end of a connected local socket; 0 when the system cannot tell.
qint64 PeerProcess(const QLocalSocket& socket)
{
#ifdef Q_OS_LINUX
    ucred cred{};
    socklen_t size = sizeof cred;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    if (fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.pid > 0)
        return cred.pid;
#else
    Q_UNUSED(socket);
#endif
    return 0;
}

// Whether a live server answers under name (a stale socket file refuses at once), and its process.
bool PeerAnswers(const QString& name, qint64* pid = nullptr)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    if (!probe.waitForConnected(kConnectTimeoutMs)) return false;
    if (pid) *pid = PeerProcess(probe);
    probe.disconnectFromServer();
    return true;
}

void DropPeerLinks();

// One outgoing connection per peer, kept open so that what we send one peer arrives in sending order.
class TPeerLinks
{
public:
    bool Send(const QString& peer, const std::string& bytes)
    {
        QLocalSocket* socket = Connection(peer);
        if (!socket) return false;
        const auto size = static_cast<qint64>(bytes.size());
        // After a short write half a frame would sit in the stream and the receiver would misread
        // what follows, so the connection is given up and the next Send opens a new one.
        if (socket->write(bytes.data(), size) != size) {
            Forget(peer);
            return false;
        }
        socket->flush();
        return true;
    }

    void DropAll()
    {
        // The map does not own the sockets; deleting host_ destroys them as its children. With
        // host_ null again, a later connection creates a new host and registers the post routine
        // once more.
        sockets_.clear();
        delete host_;
        host_ = nullptr;
    }

private:
    QLocalSocket* Connection(const QString& peer)
    {
        auto it = sockets_.find(peer);
        if (it != sockets_.end()) {
            if (it->second && it->second->state() == QLocalSocket::ConnectedState) return it->second;
            Forget(peer);
        }
        // The host is made on first use, and the post routine deletes the sockets while the
        // application is being torn down; the static TPeerLinks itself can outlive the application
        // object.
        if (!host_) {
            host_ = new QObject;
            qAddPostRoutine(DropPeerLinks);
        }
        auto* socket = new QLocalSocket(host_);
        socket->connectToServer(peer);
        if (!socket->waitForConnected(kConnectTimeoutMs)) {
            delete socket;
            return nullptr;
        }
        sockets_[peer] = socket;
        return socket;
    }

    void Forget(const QString& peer)
    {
        auto it = sockets_.find(peer);
        if (it == sockets_.end()) return;
        if (QLocalSocket* socket = it->second) {
            socket->abort();
            socket->deleteLater();
        }
        sockets_.erase(it);
    }

    QObject* host_ = nullptr;
    std::map<QString, QPointer<QLocalSocket>> sockets_;
};

TPeerLinks& PeerLinks()
{
    // Messages and data blocks share this one instance, so they also keep their order relative to
    // each other on a peer's connection.
    static TPeerLinks links;
    return links;
}

void DropPeerLinks()
{
    PeerLinks().DropAll();
}

}  // namespace

QString PeerServerName(const QString& caption)
{
    QString name = QStringLiteral("selvane-window-");
    name.reserve(name.size() + caption.size());
    // "Log 1" gives "selvane-window-Log_1": one output character per UTF-16 unit.
    for (QChar c : caption)
        name += IsNameChar(c) ? c : QChar(u'_');
    return name;
}

TWindowRef FindTopLevelWindow(const QString& caption)
{
    if (caption.isEmpty() || !HaveApplication()) return {};
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == caption) return {w, {}};
    }
    const QString name = PeerServerName(caption);
    qint64 pid = 0;
    if (PeerAnswers(name, &pid)) return {nullptr, name, pid};
    return {};
}

bool CopyDataCameFrom(const TCopyData& block, const TWindowRef& window)
{
    if (QWidget* local = window.local.data())
        return block.senderPid == QCoreApplication::applicationPid() &&
               block.senderPeer == local->windowTitle();
    if (window.peer.isEmpty()) return false;
    // Two known pids settle it alone: peerPid 500 against senderPid 501 is false even when the
    // names agree.
    if (window.peerPid > 0 && block.senderPid > 0) return block.senderPid == window.peerPid;
    return PeerServerName(block.senderPeer) == window.peer;
}

bool PostWindowMessage(const TWindowRef& target, unsigned msg, intptr_t w, intptr_t l)
{
    if (target.local) {
        Application().PostMessage(target.local.data(), msg, w, l);
        return true;
    }
    if (target.peer.isEmpty()) return false;
    TPeerFrame frame;
    frame.kind = TPeerFrame::Kind::Message;
    frame.msg = msg;
    frame.wParam = w;
    frame.lParam = l;
    return PeerLinks().Send(target.peer, EncodePeerFrame(frame));
}

bool SendCopyData(const TWindowRef& target, const QString& senderName, uint32_t id, const std::string& data)
{
    if (QWidget* local = target.local.data()) {
        if (!dynamic_cast<TMessageHandler*>(local)) {
            qWarning("copy data %u not sent: %s is no message handler", id, local->metaObject()->className());
            return false;
        }
        // The block lives on this stack frame and travels as a bare pointer, which works because
        // SendMessage returns only after the handler has run. A handler that needs the data later
        // must copy it.
        TCopyData block{id, data, senderName, QCoreApplication::applicationPid()};
        Application().SendMessage(local, WM_COPYDATA, 0, reinterpret_cast<intptr_t>(&block));
        return true;
    }
    if (target.peer.isEmpty()) return false;
    TPeerFrame frame;
    frame.kind = TPeerFrame::Kind::CopyData;
    frame.id = id;
    frame.sender = senderName.toStdString();
    frame.data = data;
    const std::string bytes = EncodePeerFrame(frame);
    // An empty encoding is the sign that the block is over the frame limit.
    if (bytes.empty()) {
        qWarning("copy data %u not sent: %zu bytes exceed the frame limit", id, data.size());
        return false;
    }
    return PeerLinks().Send(target.peer, bytes);
}

class TWindowPublisher::TImpl : public QObject
{
public:
    TImpl(const QString& caption, QObject* target, std::function<void(const TCopyData&)> onCopyData)
        : name_(PeerServerName(caption)), target_(target), onCopyData_(std::move(onCopyData))
    {
        if (!HaveApplication()) return;
        // The probe has to come before removeServer(), which would otherwise delete the socket
        // file of a running peer and take its name away.
        if (PeerAnswers(name_)) {
            qWarning("window \"%s\" is already published by a live peer", qPrintable(caption));
            return;
        }
        // A socket file left by a program that died would make listen() fail.
        QLocalServer::removeServer(name_);
        server_ = new QLocalServer(this);
        if (!server_->listen(name_)) {
            qWarning("cannot publish window \"%s\": %s", qPrintable(caption),
                     qPrintable(server_->errorString()));
            delete server_;
            server_ = nullptr;
            return;
        }
        connect(server_, &QLocalServer::newConnection, this, &TImpl::Accept);
    }

    bool Listening() const { return server_ && server_->isListening(); }
    const QString& Name() const { return name_; }

private:
    struct TConnection
    {
        std::string buffer;
        bool busy = false;
        qint64 pid = 0;  // the connecting process
    };

    void Accept()
    {
        // One signal may stand for several waiting connections. The map entry is made before the
        // signals are connected, because Read and Close ignore a socket that has none.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connections_[socket].pid = PeerProcess(*socket);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Close(socket); });
            // Bytes may already be waiting.
            if (socket->bytesAvailable() > 0) Read(socket);
        }
    }

    void Close(QLocalSocket* socket)
    {
        // Erasing first makes a repeated call a no-op, and disconnecting keeps the disconnected
        // signal of abort() from coming back here. The socket is deleted later because Close may
        // be running inside one of its own signals.
        if (!connections_.erase(socket)) return;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }

    void Read(QLocalSocket* socket)
    {
        auto it = connections_.find(socket);
        if (it == connections_.end()) return;
        const QByteArray bytes = socket->readAll();
        it->second.buffer.append(bytes.constData(), static_cast<size_t>(bytes.size()));
        // A handler below may run a nested loop that reads more from this socket: it only queues, the
        // outer call keeps the frames in order.
        if (it->second.busy) return;
        it->second.busy = true;
        // The copy-data callback may destroy the publisher; after Dispatch no member may be
        // touched until this pointer has been checked.
        QPointer<TImpl> self(this);
        for (;;) {
            // Looked up afresh each round, since a nested event loop during Dispatch may have
            // closed the connection and erased its entry.
            it = connections_.find(socket);
            if (it == connections_.end()) return;
            TPeerFrame frame;
            size_t used = 0;
            const TPeerFrameStatus status = DecodePeerFrame(it->second.buffer, frame, used);
            if (status == TPeerFrameStatus::NeedMore) break;
            if (status == TPeerFrameStatus::Malformed) {
                qWarning("window \"%s\": malformed frame from a peer dropped", qPrintable(name_));
                Close(socket);
                return;
            }
            // The frame's bytes go before Dispatch, so that anything a nested Read appends follows
            // the unread rest. With 150 bytes buffered and used = 100, 50 stay for the next round.
            it->second.buffer.erase(0, used);
            Dispatch(std::move(frame), it->second.pid);
            if (!self) return;
        }
        it->second.busy = false;
    }

    void Dispatch(TPeerFrame frame, qint64 pid)
    {
        if (frame.kind == TPeerFrame::Kind::Message) {
            TMessage m{frame.msg, static_cast<intptr_t>(frame.wParam), static_cast<intptr_t>(frame.lParam),
                       0};
            m.FromPeer = true;
            if (target_) Application().PostMessage(target_.data(), m);
            return;
        }
        if (!onCopyData_) return;
        const TCopyData block{frame.id, std::move(frame.data), QString::fromStdString(frame.sender), pid};
        // Runs a copy, because the callback may destroy the publisher and onCopyData_ with it
        // while still executing. Exceptions end here: they must not unwind through the Qt signal
        // delivery that called Read.
        auto callback = onCopyData_;
        try {
            callback(block);
        } catch (const std::exception& ex) {
            qWarning("copy data %u: handler failed: %s", block.id, ex.what());
        } catch (...) {
            qWarning("copy data %u: handler failed", block.id);
        }
    }

    QString name_;
    QPointer<QObject> target_;
    std::function<void(const TCopyData&)> onCopyData_;
    QLocalServer* server_ = nullptr;
    std::map<QLocalSocket*, TConnection> connections_;
};

TWindowPublisher::TWindowPublisher(const QString& caption, QObject* messageTarget,
                                   std::function<void(const TCopyData&)> onCopyData)
    : impl_(std::make_unique<TImpl>(caption, messageTarget, std::move(onCopyData)))
{
}

// Defined here, where TImpl is complete, as unique_ptr needs for the delete.
TWindowPublisher::~TWindowPublisher() = default;

bool TWindowPublisher::Listening() const
{
    return impl_->Listening();
}

QString TWindowPublisher::ServerName() const
{
    return impl_->Name();
}

}  // namespace pf

// Windows found by caption and the link to peer programs. The program looks up windows by caption - its
// own top-level windows and those of other programs (the restarter, an external terminal emulator) - posts
// messages to them and hands them data blocks. A peer program is reached over a local socket whose name
// is derived from the caption it publishes (see peer_frame.h for what travels on it).
#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QObject;
class QWidget;

namespace pf {

// The message a data block arrives with at a local window; its LParam points to a TCopyData that is
// valid during the HandleMessage call only.
constexpr unsigned WM_COPYDATA = 0x004A;

struct TCopyData
{
    uint32_t id = 0;
    std::string data;
    QString senderPeer;  // the sender name the block was sent with, as the sender gave it
    // The process that sent the block, as the operating system tells it (our own for a local block);
    // 0 when it cannot tell.
    qint64 senderPid = 0;
};

// Either one of our own top-level widgets or the socket name of a peer that published the caption.
struct TWindowRef
{
    QPointer<QWidget> local;
    QString peer;
    qint64 peerPid = 0;  // the process serving the peer's socket when it was found; 0 unknown
    bool IsNull() const { return local.isNull() && peer.isEmpty(); }
};

// Whether the block came from that window. A local window: sent inside this process under its caption.
// A peer: sent by the process that serves the peer's socket; only where the system cannot tell a
// process (a pid of 0 on either side) does the sender name decide. A null window sends nothing.
bool CopyDataCameFrom(const TCopyData& block, const TWindowRef& window);

// "selvane-window-" + the caption with every character outside [A-Za-z0-9._-] replaced by '_'.
QString PeerServerName(const QString& caption);

// An own top-level widget whose windowTitle equals caption exactly; else a peer that published it and
// accepts a connection within 200 ms; else null. An empty caption finds nothing.
TWindowRef FindTopLevelWindow(const QString& caption);

// Main thread only. A local target gets the message through PostMessage. For a peer the message is queued
// on a connection kept per peer (so messages to one peer keep their order) and true means it was handed to
// a live connection, not that the peer has handled it. A null target sends nothing and returns false.
bool PostWindowMessage(const TWindowRef& target, unsigned msg, intptr_t w, intptr_t l);
// A local target gets a synchronous HandleMessage call with WM_COPYDATA (false when it is no message
// handler); a peer gets a copy-data frame, delivered as for PostWindowMessage. Blocks above the frame
// limit are refused.
bool SendCopyData(const TWindowRef& target, const QString& senderName, uint32_t id, const std::string& data);

// Publishes a caption for peers while it lives. Posted messages that arrive are posted to messageTarget
// with FromPeer set (dropped when it is null or gone); copy-data blocks are handed to onCopyData on the
// main thread, with the sending process.
class TWindowPublisher
{
public:
    TWindowPublisher(const QString& caption, QObject* messageTarget,
                     std::function<void(const TCopyData&)> onCopyData = {});
    ~TWindowPublisher();
    TWindowPublisher(const TWindowPublisher&) = delete;
    TWindowPublisher& operator=(const TWindowPublisher&) = delete;

    // False when the name could not be taken, e.g. a live peer already publishes the same caption.
    bool Listening() const;
    QString ServerName() const;

private:
    class TImpl;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace pf

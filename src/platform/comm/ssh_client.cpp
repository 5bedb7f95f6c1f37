/*
 * Runs an SSH shell session as a state machine over non-blocking libssh calls. Connect creates the
 * session, and socket notifiers plus a handshake timer call Step, which lets Advance go from state
 * to state until a call would have to wait. Once the shell is open, Transfer moves bytes between
 * the channel and two strings, one filled by Send and one emptied by Receive. A failed handshake
 * ends in Fail and a lost session in Drop; both release the libssh objects before they tell the
 * owner.
 */
#include "platform/comm/ssh_client.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <libssh/libssh.h>

#include <algorithm>
#include <cstring>

namespace pf {

namespace {

// Overwrites a secret before its memory is given back.
void Wipe(std::string& s)
{
    // Volatile keeps the compiler from dropping writes to memory that is not read again. clear()
    // alone would only reset the length.
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

}  // namespace

struct TSshClient::TImpl
{
    // The states from Connecting to RequestingShell follow the handshake's order, and each names
    // the work to repeat on the next step. Advance does nothing in Idle or Closed.
    enum class TState {
        Idle,
        Connecting,
        Verifying,
        Authenticating,
        OpeningChannel,
        RequestingPty,
        RequestingShell,
        Open,
        Closed
    };

    TSshClient& owner;
    ssh_session session = nullptr;
    ssh_channel channel = nullptr;
    ssh_key key = nullptr;
    std::string password;
    TState state = TState::Idle;
    // Outlives Release, so bytes can still be taken after the session has ended; the next Start
    // clears it.
    std::string received;
    // Bytes Send has accepted and the channel has not yet taken, oldest first.
    std::string outgoing;
    std::unique_ptr<QSocketNotifier> readNotifier, writeNotifier;
    // During the handshake libssh may wait for its own timers as well as the socket.
    QTimer handshakeTimer;
    bool stepping = false;
    bool stepAgain = false;

    explicit TImpl(TSshClient& o) : owner(o)
    {
        handshakeTimer.setInterval(50);
        QObject::connect(&handshakeTimer, &QTimer::timeout, [this] { Step(); });
    }
    ~TImpl()
    {
        Release();
        // The key is kept across connections; only this and LoadPrivateKey free it.
        if (key) ssh_key_free(key);
        Wipe(password);
    }

    void Release()
    {
        // The order matters: the notifiers go before the socket they watch is closed, and the
        // channel before the session it belongs to. Pointers are nulled, so a repeated call does
        // nothing.
        handshakeTimer.stop();
        readNotifier.reset();
        writeNotifier.reset();
        if (channel) {
            ssh_channel_free(channel);
            channel = nullptr;
        }
        if (session) {
            if (ssh_is_connected(session)) ssh_disconnect(session);
            ssh_free(session);
            session = nullptr;
        }
    }

    void Watch()
    {
        // Called after each ssh_connect, because the descriptor exists only once connecting has
        // begun; the first valid one is kept.
        if (readNotifier || !session) return;
        const socket_t fd = ssh_get_fd(session);
        if (fd == SSH_INVALID_SOCKET) return;
        readNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(readNotifier.get(), &QSocketNotifier::activated, [this] { Step(); });
        writeNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        // A socket is writable nearly all the time, so this stays off until UpdateWriteWatch finds
        // something to send.
        writeNotifier->setEnabled(false);
        QObject::connect(writeNotifier.get(), &QSocketNotifier::activated, [this] { Step(); });
    }

    void UpdateWriteWatch()
    {
        if (!writeNotifier || !session) return;
        const bool pending = !outgoing.empty() || (ssh_get_poll_flags(session) & SSH_WRITE_PENDING);
        writeNotifier->setEnabled(pending);
    }

    void Fail(int code, const std::string& text)
    {
        // The text was copied out of the session by Error(), so it survives the release. The
        // callback comes last, with the state already Closed.
        Release();
        Wipe(password);
        state = TState::Closed;
        if (owner.OnConnected) owner.OnConnected(code, text);
    }

    void Drop()
    {
        Release();
        state = TState::Closed;
        if (owner.OnDisconnected) owner.OnDisconnected();
    }

    std::string Error() const { return session ? ssh_get_error(session) : std::string(); }

    void Start()
    {
        Release();
        received.clear();
        outgoing.clear();
        session = ssh_new();
        if (!session) return Fail(ErrConnect, "Out of memory");
        const int port = owner.Port;
        // Keeps libssh from reading the user's and the system's SSH configuration files, which
        // could change the options set here.
        const int noConfig = 0;
        ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &noConfig);
        ssh_options_set(session, SSH_OPTIONS_HOST, owner.Hostname.c_str());
        ssh_options_set(session, SSH_OPTIONS_PORT, &port);
        if (!owner.Login.empty()) ssh_options_set(session, SSH_OPTIONS_USER, owner.Login.c_str());
        if (!owner.KnownHostsFile.empty())
            ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, owner.KnownHostsFile.c_str());
        ssh_set_blocking(session, 0);
        state = TState::Connecting;
        handshakeTimer.start();
        // The first step waits for the event loop, so no event fires inside Connect. With the
        // timer as context, the call is dropped if the client is destroyed first.
        QTimer::singleShot(0, &handshakeTimer, [this] { Step(); });
    }

    // Advances the session as far as it goes without waiting. Re-entry (a host-key question's modal
    // loop runs the notifiers) is turned into one more round after the current one.
    void Step()
    {
        if (stepping) {
            stepAgain = true;
            return;
        }
        stepping = true;
        do {
            // Cleared before the round, so a request made during it leads to another.
            stepAgain = false;
            Advance();
        } while (stepAgain && state != TState::Closed && state != TState::Idle);
        stepping = false;
        UpdateWriteWatch();
    }

    void Advance()
    {
        // A finished call falls through to the next state at once. SSH_AGAIN returns with the
        // state unchanged, so the next step repeats the same call, as libssh expects.
        switch (state) {
        case TState::Idle:
        case TState::Closed: return;
        case TState::Connecting: {
            const int rc = ssh_connect(session);
            Watch();
            if (rc == SSH_AGAIN) return;
            if (rc != SSH_OK) return Fail(ErrConnect, Error());
            state = TState::Verifying;
            [[fallthrough]];
        }
        case TState::Verifying:
            // On false the attempt has already ended, either through Fail or during the host-key
            // question, so nothing more is reported here.
            if (!VerifyHost()) return;
            state = TState::Authenticating;
            [[fallthrough]];
        case TState::Authenticating: {
            // A loaded key takes precedence. The password must last until the result is no longer
            // SSH_AUTH_AGAIN, because each repeat passes it again.
            const int rc = key ? ssh_userauth_publickey(session, nullptr, key)
                               : ssh_userauth_password(session, nullptr, password.c_str());
            if (rc == SSH_AUTH_AGAIN) return;
            // Wiped on success and failure alike, so another password log-on needs SetPassword
            // first.
            Wipe(password);
            if (rc != SSH_AUTH_SUCCESS)
                return Fail(ErrAuth, rc == SSH_AUTH_ERROR ? Error() : std::string("Authentication failed"));
            channel = ssh_channel_new(session);
            if (!channel) return Fail(ErrChannel, Error());
            state = TState::OpeningChannel;
            [[fallthrough]];
        }
        case TState::OpeningChannel: {
            const int rc = ssh_channel_open_session(channel);
            if (rc == SSH_AGAIN) return;
            if (rc != SSH_OK) return Fail(ErrChannel, Error());
            state = TState::RequestingPty;
            [[fallthrough]];
        }
        case TState::RequestingPty: {
            const int rc = ssh_channel_request_pty_size(channel, owner.TerminalType.c_str(), 80, 25);
            if (rc == SSH_AGAIN) return;
            if (rc != SSH_OK) return Fail(ErrChannel, Error());
            state = TState::RequestingShell;
            [[fallthrough]];
        }
        case TState::RequestingShell: {
            const int rc = ssh_channel_request_shell(channel);
            if (rc == SSH_AGAIN) return;
            if (rc != SSH_OK) return Fail(ErrChannel, Error());
            // Set before the callback, so Connected() and Send already work inside it. The
            // callback may also disconnect, which frees the channel; the check after it keeps
            // Transfer from running then.
            state = TState::Open;
            handshakeTimer.stop();
            if (owner.OnConnected) owner.OnConnected(ErrNone, std::string());
            if (state != TState::Open) return;
            [[fallthrough]];
        }
        case TState::Open: Transfer(); return;
        }
    }

    bool VerifyHost()
    {
        ssh_key serverKey = nullptr;
        if (ssh_get_server_publickey(session, &serverKey) != SSH_OK) {
            Fail(ErrConnect, Error());
            return false;
        }
        unsigned char* hash = nullptr;
        size_t hashLen = 0;
        // Only for display: it stays empty if hashing fails, and the decision below rests on
        // libssh's known-hosts lookup.
        std::string fingerprint;
        if (ssh_get_publickey_hash(serverKey, SSH_PUBLICKEY_HASH_SHA256, &hash, &hashLen) == 0) {
            char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, hashLen);
            if (text) {
                fingerprint = text;
                ssh_string_free_char(text);
            }
            ssh_clean_pubkey_hash(&hash);
        }
        ssh_key_free(serverKey);
        switch (ssh_session_is_known_server(session)) {
        case SSH_KNOWN_HOSTS_OK: return true;
        case SSH_KNOWN_HOSTS_CHANGED:
        // The host is known, but with a key of another type; this is refused like a changed key,
        // without asking.
        case SSH_KNOWN_HOSTS_OTHER:
            Fail(ErrHostKeyChanged, "The host key of " + owner.Hostname + " has changed (now " + fingerprint +
                                        "); the connection was refused.");
            return false;
        case SSH_KNOWN_HOSTS_UNKNOWN:
        case SSH_KNOWN_HOSTS_NOT_FOUND: {
            // Without a handler an unknown key is refused.
            const bool accept = owner.OnUnknownHostKey && owner.OnUnknownHostKey(owner.Hostname, fingerprint);
            // The question may run an event loop in which Disconnect is called. The session is
            // then gone and must not be touched, nor a failure reported.
            if (state != TState::Verifying) return false;
            if (!accept) {
                Fail(ErrHostKeyRefused, "The host key of " + owner.Hostname + " was not accepted.");
                return false;
            }
            if (ssh_session_update_known_hosts(session) != SSH_OK) {
                Fail(ErrHostKeyRefused, "The host key could not be remembered: " + Error());
                return false;
            }
            return true;
        }
        case SSH_KNOWN_HOSTS_ERROR:
        default: Fail(ErrConnect, "The known hosts could not be checked: " + Error()); return false;
        }
    }

    void Transfer()
    {
        if (!outgoing.empty()) {
            // The channel may take only part: if 4000 of 10000 bytes are accepted, the other 6000
            // stay at the front for the next step.
            const int n = ssh_channel_write(channel, outgoing.data(), static_cast<uint32_t>(outgoing.size()));
            if (n == SSH_ERROR) return Drop();
            if (n > 0) outgoing.erase(0, static_cast<size_t>(n));
        }
        if (ssh_get_poll_flags(session) & SSH_WRITE_PENDING) ssh_blocking_flush(session, 0);
        // If 100 bytes were waiting and 50 arrive, OnReceived gets 150; if none arrive, it is not
        // called.
        const size_t before = received.size();
        char buffer[16384];
        for (;;) {
            const int n = ssh_channel_read_nonblocking(channel, buffer, sizeof buffer, 0);
            if (n == SSH_ERROR) {
                if (received.size() > before && owner.OnReceived) owner.OnReceived(received.size());
                return Drop();
            }
            // Zero means nothing is waiting now; the negative end-of-file result also stops here
            // and is handled by the check below.
            if (n <= 0) break;
            received.append(buffer, static_cast<size_t>(n));
        }
        // The last argument, 1, selects the host's error stream, which joins the same buffer after
        // the normal output.
        for (;;) {
            const int n = ssh_channel_read_nonblocking(channel, buffer, sizeof buffer, 1);
            if (n <= 0) break;
            received.append(buffer, static_cast<size_t>(n));
        }
        // Worked out before OnReceived, because that callback may disconnect and free the channel.
        // The state check afterwards prevents a second OnDisconnected.
        const bool ended =
            ssh_channel_is_eof(channel) || ssh_channel_is_closed(channel) || !ssh_is_connected(session);
        if (received.size() > before && owner.OnReceived) owner.OnReceived(received.size());
        if (ended && state == TState::Open) Drop();
    }
};

TSshClient::TSshClient() : impl_(std::make_unique<TImpl>(*this)) {}

TSshClient::~TSshClient()
{
    OnConnected = nullptr;
    OnReceived = nullptr;
    OnDisconnected = nullptr;
}

void TSshClient::SetPassword(const std::string& password)
{
    // The old secret is overwritten first, since assignment could release its memory with the
    // contents intact.
    Wipe(impl_->password);
    impl_->password = password;
}

bool TSshClient::LoadPrivateKey(const std::string& file, const std::string& passphrase, std::string& error)
{
    // The old key goes before the new file is read, so after a failed load no key is left and
    // Connect uses the password.
    if (impl_->key) {
        ssh_key_free(impl_->key);
        impl_->key = nullptr;
    }
    ssh_key key = nullptr;
    const int rc = ssh_pki_import_privkey_file(
        file.c_str(), passphrase.empty() ? nullptr : passphrase.c_str(), nullptr, nullptr, &key);
    if (rc != SSH_OK || !key) {
        error = "the key file cannot be read, or the pass phrase does not fit";
        return false;
    }
    if (!ssh_key_is_private(key)) {
        ssh_key_free(key);
        error = "the file holds no private key";
        return false;
    }
    impl_->key = key;
    return true;
}

bool TSshClient::HasPrivateKey() const
{
    return impl_->key != nullptr;
}

void TSshClient::Connect()
{
    impl_->Start();
}

bool TSshClient::Connected() const
{
    return impl_->state == TImpl::TState::Open;
}

bool TSshClient::Send(const std::string& bytes)
{
    if (!Connected()) return false;
    // Step tries to write at once; called from inside a callback it only asks for another round.
    // True means queued, not sent.
    impl_->outgoing += bytes;
    impl_->Step();
    return true;
}

std::string TSshClient::Receive(size_t count)
{
    // Asking for 10 with 4 waiting returns those 4, and an empty buffer gives an empty string.
    const size_t n = std::min(count, impl_->received.size());
    std::string out = impl_->received.substr(0, n);
    impl_->received.erase(0, n);
    return out;
}

size_t TSshClient::Available() const
{
    return impl_->received.size();
}

void TSshClient::Disconnect()
{
    // Noted before the state changes: stopping a handshake raises neither OnConnected nor
    // OnDisconnected.
    const bool wasOpen = impl_->state == TImpl::TState::Open;
    impl_->Release();
    impl_->state = TImpl::TState::Closed;
    Wipe(impl_->password);
    if (wasOpen && OnDisconnected) OnDisconnected();
}

void TSshClient::HostSentForTests(const std::string& bytes)
{
    impl_->received += bytes;
    if (OnReceived) OnReceived(impl_->received.size());
}

void TSshClient::HostClosedForTests()
{
    // Works without a real session, because Release skips null pointers.
    impl_->Drop();
}

}  // namespace pf

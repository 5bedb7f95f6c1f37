// An SSH client session over libssh: host, login, password or private key, a PTY with a terminal type and
// a shell channel. All I/O is non-blocking and driven from the Qt event loop by socket notifiers on the
// session's socket, so every event below arrives on the main thread from the message loop.
//
// Connect() returns at once; OnConnected reports the outcome (code 0: the shell channel is open; any
// other code: the attempt failed, with a text, and the session is closed). Host keys are checked against
// the known-hosts file: a key seen for the first time is offered to OnUnknownHostKey, which accepts it
// (it is remembered) or refuses it; a key that differs from the remembered one refuses the connection.
// Received bytes wait in the client until Receive takes them; OnReceived announces how many wait.
// OnDisconnected fires once when an open session ends (host closed the channel, network error or
// Disconnect()).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace pf {

class TSshClient
{
public:
    TSshClient();
    ~TSshClient();
    TSshClient(const TSshClient&) = delete;
    TSshClient& operator=(const TSshClient&) = delete;

    std::string Hostname;
    int Port = 22;
    std::string Login;
    std::string TerminalType = "ansi";
    // Empty: the user's own known-hosts file (~/.ssh/known_hosts).
    std::string KnownHostsFile;

    // The password of a password log-on; wiped once the log-on has used it.
    void SetPassword(const std::string& password);
    // Loads a private key file (with its pass phrase, which is not kept); false with a reason when the
    // file cannot be read or decrypted. A loaded key makes Connect use key log-on.
    bool LoadPrivateKey(const std::string& file, const std::string& passphrase, std::string& error);
    bool HasPrivateKey() const;

    void Connect();
    bool Connected() const;
    // Queues bytes for the host in order; false when no shell channel is open.
    bool Send(const std::string& bytes);
    // Takes up to count of the received bytes.
    std::string Receive(size_t count);
    size_t Available() const;
    void Disconnect();

    // For the tests of what uses a session: bytes as if the host had sent them, held and announced as
    // received bytes are; and the host's end of the session, with what it held still there to take.
    void HostSentForTests(const std::string& bytes);
    void HostClosedForTests();

    std::function<void(int code, const std::string& text)> OnConnected;
    std::function<void(size_t count)> OnReceived;
    std::function<void()> OnDisconnected;
    // host, key fingerprint (SHA256); true accepts and remembers the key.
    std::function<bool(const std::string& host, const std::string& fingerprint)> OnUnknownHostKey;

    // The error codes OnConnected reports.
    enum : int {
        ErrNone = 0,
        ErrConnect = 1,
        ErrHostKeyChanged = 2,
        ErrHostKeyRefused = 3,
        ErrAuth = 4,
        ErrChannel = 5
    };

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace pf

// A small SSH server for password log-on tests, made with libssh's server API and run on a thread of its
// own: it listens on a free loopback port, takes one connection, accepts exactly one user and password,
// opens one session channel with a PTY and a shell, writes Greeting into it and then echoes whatever the
// client sends until the client leaves. Its host key is generated afresh in memory for each server.
#pragma once

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/server.h>

#include <QHostAddress>
#include <QTcpServer>

#include <atomic>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>

// Serves a single SSH client from a background thread while the test's thread starts it, queries
// it and stops it. Start prepares the key and the listening socket before launching Run, so a
// client can connect as soon as Start returns true. Run accepts the client and then polls libssh,
// which calls the static callbacks on that same thread; they find the object through userdata.
// Results reach the test through atomics or under the mutex. Stop sets a flag, cuts the connection
// and joins the thread before freeing what it used.
class LibsshTestServer
{
public:
    LibsshTestServer(std::string user, std::string password, std::string greeting)
        : user_(std::move(user)), password_(std::move(password)), greeting_(std::move(greeting))
    {
    }
    ~LibsshTestServer() { Stop(); }
    LibsshTestServer(const LibsshTestServer&) = delete;
    LibsshTestServer& operator=(const LibsshTestServer&) = delete;

    // Listens and starts the thread; false with a reason.
    bool Start(std::string& why)
    {
        // Listening on port 0 makes the system choose a free port; the probe then lets go of it so
        // that libssh can bind the same number.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) return why = "no free loopback port", false;
        port_ = probe.serverPort();
        probe.close();
        if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &hostKey_) != SSH_OK)
            return why = "no host key could be generated", false;
        bind_ = ssh_bind_new();
        unsigned int port = static_cast<unsigned int>(port_);
        ssh_bind_options_set(bind_, SSH_BIND_OPTIONS_BINDADDR, "127.0.0.1");
        ssh_bind_options_set(bind_, SSH_BIND_OPTIONS_BINDPORT, &port);
        // Until the import succeeds the key still belongs to this object, and Stop frees it
        // through hostKey_.
        if (ssh_bind_options_set(bind_, SSH_BIND_OPTIONS_IMPORT_KEY, hostKey_) != SSH_OK)
            return why = "the host key was not taken", false;
        // The bind now owns the key.
        hostKey_ = nullptr;
        if (ssh_bind_listen(bind_) != SSH_OK)
            return why = std::string("listen: ") + ssh_get_error(bind_), false;
        thread_ = std::thread([this] { Run(); });
        return true;
    }

    // Ends the thread (a connection still open is cut) and frees everything.
    void Stop()
    {
        // Set before the shutdown, so that the server loop, once woken by the cut connection, also
        // finds the flag.
        stop_ = true;
        {
            std::lock_guard<std::mutex> lock(fdMutex_);
            // Only shut down, not closed: the descriptor belongs to the session, which Run frees
            // itself.
            if (sessionFd_ >= 0) ::shutdown(sessionFd_, SHUT_RDWR);
        }
        // The join comes before the frees because Run uses bind_ to wait and accept. A later call,
        // such as the destructor's after an explicit Stop, finds no thread and null pointers.
        if (thread_.joinable()) thread_.join();
        if (bind_) ssh_bind_free(bind_);
        bind_ = nullptr;
        if (hostKey_) ssh_key_free(hostKey_);
        hostKey_ = nullptr;
    }

    int Port() const { return port_; }
    int PasswordAttempts() const { return attempts_; }
    bool LoggedOn() const { return authed_; }
    bool ShellOpened() const { return shell_; }
    // The terminal type of the client's PTY request.
    std::string TerminalType() const
    {
        std::lock_guard<std::mutex> lock(fdMutex_);
        return terminalType_;
    }

private:
    static int AuthPassword(ssh_session, const char* user, const char* password, void* userdata)
    {
        auto* self = static_cast<LibsshTestServer*>(userdata);
        // Counts refused tries as well as the accepted one.
        ++self->attempts_;
        if (self->user_ == user && self->password_ == password) {
            self->authed_ = true;
            return SSH_AUTH_SUCCESS;
        }
        return SSH_AUTH_DENIED;
    }
    static ssh_channel OpenSession(ssh_session session, void* userdata)
    {
        auto* self = static_cast<LibsshTestServer*>(userdata);
        // A null return refuses the channel: before a successful log-on, and for every further
        // channel once one has been opened.
        if (!self->authed_ || self->channel_) return nullptr;
        self->channel_ = ssh_channel_new(session);
        // Fills in the structure's size field, from which libssh tells which callbacks the
        // structure can hold.
        ssh_callbacks_init(&self->channelCallbacks_);
        self->channelCallbacks_.userdata = self;
        self->channelCallbacks_.channel_pty_request_function = PtyRequest;
        self->channelCallbacks_.channel_shell_request_function = ShellRequest;
        self->channelCallbacks_.channel_data_function = Data;
        ssh_set_channel_callbacks(self->channel_, &self->channelCallbacks_);
        return self->channel_;
    }
    static int PtyRequest(ssh_session, ssh_channel, const char* term, int, int, int, int, void* userdata)
    {
        auto* self = static_cast<LibsshTestServer*>(userdata);
        // Runs on the server thread while the test may be calling TerminalType, hence the lock.
        std::lock_guard<std::mutex> lock(self->fdMutex_);
        self->terminalType_ = term ? term : "";
        return SSH_OK;
    }
    static int ShellRequest(ssh_session, ssh_channel, void* userdata)
    {
        // Only sets the flag; Run sees it after the poll returns and writes the greeting there,
        // once the request has been handled.
        static_cast<LibsshTestServer*>(userdata)->shell_ = true;
        return SSH_OK;
    }
    static int Data(ssh_session, ssh_channel channel, void* data, uint32_t len, int, void*)
    {
        ssh_channel_write(channel, data, len);
        // Returning the full length tells libssh that all the bytes were consumed, so none are
        // offered again.
        return static_cast<int>(len);
    }

    void Run()
    {
        // Waits for the one client, looking at the stop flag now and then.
        const socket_t listenFd = ssh_bind_get_fd(bind_);
        for (;;) {
            if (stop_) return;
            pollfd p{listenFd, POLLIN, 0};
            // Waits at most 100 ms at a time, so Stop is noticed even when no client ever
            // connects; accepting straight away would block.
            if (::poll(&p, 1, 100) > 0) break;
        }
        ssh_session session = ssh_new();
        if (ssh_bind_accept(bind_, session) != SSH_OK) {
            ssh_free(session);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(fdMutex_);
            // Published under the lock so that Stop can cut the connection from the other thread.
            sessionFd_ = ssh_get_fd(session);
        }
        // libssh keeps a pointer to this structure, so it has to outlive the session; both end
        // within this function.
        ssh_server_callbacks_struct callbacks{};
        ssh_callbacks_init(&callbacks);
        callbacks.userdata = this;
        callbacks.auth_password_function = AuthPassword;
        callbacks.channel_open_request_session_function = OpenSession;
        ssh_set_server_callbacks(session, &callbacks);
        ssh_set_auth_methods(session, SSH_AUTH_METHOD_PASSWORD);
        if (ssh_handle_key_exchange(session) == SSH_OK) {
            ssh_event event = ssh_event_new();
            ssh_event_add_session(event, session);
            bool greeted = false;
            while (!stop_) {
                // The callbacks run inside this call. Its 100 ms limit brings the loop back to
                // stop_ when the client is silent.
                if (ssh_event_dopoll(event, 100) == SSH_ERROR) break;
                if (shell_ && !greeted) {
                    ssh_channel_write(channel_, greeting_.data(), static_cast<uint32_t>(greeting_.size()));
                    greeted = true;
                }
                if (channel_ && (ssh_channel_is_closed(channel_) || ssh_channel_is_eof(channel_))) break;
                if (ssh_get_status(session) & (SSH_CLOSED | SSH_CLOSED_ERROR)) break;
            }
            ssh_event_remove_session(event, session);
            ssh_event_free(event);
        }
        {
            std::lock_guard<std::mutex> lock(fdMutex_);
            // Withdrawn before the session closes the descriptor; otherwise Stop could shut down
            // an unrelated one that had been given the same number.
            sessionFd_ = -1;
        }
        // Freed while its session still exists, since ssh_free releases the session's remaining
        // channels too.
        if (channel_) ssh_channel_free(channel_);
        channel_ = nullptr;
        ssh_disconnect(session);
        ssh_free(session);
    }

    const std::string user_, password_, greeting_;
    int port_ = 0;
    ssh_key hostKey_ = nullptr;
    ssh_bind bind_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> attempts_{0};
    std::atomic<bool> authed_{false};
    std::atomic<bool> shell_{false};
    ssh_channel channel_ = nullptr;  // the server thread's only
    // A member because libssh holds its address for as long as the channel uses it.
    ssh_channel_callbacks_struct channelCallbacks_{};
    // Guards sessionFd_ and terminalType_; mutable so that the const TerminalType can lock it.
    mutable std::mutex fdMutex_;
    int sessionFd_ = -1;
    std::string terminalType_;
};

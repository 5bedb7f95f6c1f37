/*
 * Accepts telnet clients on the loopback address one after another and relays each to a fresh run
 * of the application on a pseudo-terminal. RunServer owns the listener and the client sockets.
 * ServeConnection first negotiates until the terminal type is answered, refused or overdue,
 * because TERM and the window size must be known before the application starts, and then copies
 * bytes both ways. Input passes through TTelnetOptions::Receive and output through EscapeOutgoing.
 * One deadline, fixed at startup, limits the waits for clients as well as the relaying.
 */
#include "telnet_server.h"

#include "telnet_options.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace demohost {

namespace {

using TClock = std::chrono::steady_clock;

// How long a client may take to answer TERMINAL-TYPE before it is served as vt100.
constexpr auto NegotiationWait = std::chrono::seconds(5);
// How long the application gets to end after its terminal is hung up.
constexpr auto ChildExitWait = std::chrono::seconds(2);

// Gives a poll timeout. A passed deadline must give 0, because poll takes a negative timeout as
// "wait forever".
int MillisecondsUntil(TClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    if (left <= 0) return 0;
    return static_cast<int>(std::min<long long>(left, INT_MAX));
}

// Repeats until all is written, as write may take only part. An empty string succeeds without a
// write, so callers can pass empty replies.
bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads what is there; an empty result means the peer closed or failed.
std::string ReadSome(int fd)
{
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Errors count as the end too: on Linux, reading the master after the application has
        // closed its terminal fails with EIO.
        if (n <= 0) return {};
        return std::string(buf, static_cast<std::size_t>(n));
    }
}

// FILE gets the client's application bytes raw; FILE.telnet one text line per negotiation step.
class TConnectionLogs
{
public:
    explicit TConnectionLogs(const std::string& path)
    {
        if (path.empty()) return;
        // Append mode keeps earlier connections in the same files; the "connection N" line
        // separates them in the text log.
        Raw.open(path, std::ios::binary | std::ios::app);
        Telnet.open(path + ".telnet", std::ios::app);
        // Only a warning: the connection is served even if logging fails.
        if (!Raw || !Telnet) std::fprintf(stderr, "demohost: cannot write the log %s\n", path.c_str());
    }
    void Data(const std::string& bytes)
    {
        if (!Raw.is_open() || bytes.empty()) return;
        Raw.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushed each time so that the file is current even if the process is killed.
        Raw.flush();
    }
    void Note(const std::string& line)
    {
        if (!Telnet.is_open()) return;
        Telnet << line << '\n';
        Telnet.flush();
    }
    void Notes(const std::vector<std::string>& lines)
    {
        for (const auto& l : lines) {
            Note(l);
        }
    }

private:
    std::ofstream Raw;
    std::ofstream Telnet;
};

// Polls every 10 ms for up to two seconds, then kills. The child must be waited for in either
// case, or it would stay a zombie while the server goes on.
void ReapChild(pid_t pid)
{
    const auto until = TClock::now() + ChildExitWait;
    while (TClock::now() < until) {
        const pid_t r = waitpid(pid, nullptr, WNOHANG);
        // An error other than EINTR, such as ECHILD, means there is nothing left to wait for.
        if (r == pid || (r < 0 && errno != EINTR)) return;
        usleep(10 * 1000);
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// The caller keeps ownership of the client socket. Every return in the body comes before a child
// exists; after a successful fork the parent must leave through the end, where the terminal is
// closed and the child reaped.
void ServeConnection(int client, int number, const TServerOptions& options, TClock::time_point deadline)
{
    TConnectionLogs logs(options.LogFile);
    logs.Note("connection " + std::to_string(number));
    TTelnetOptions telnet;
    if (!WriteAll(client, telnet.Start())) return;
    logs.Notes(telnet.TakeLog());

    // Application bytes that arrive before the application runs are kept for it.
    std::string early;
    // The shorter limit wins: with three seconds of lifetime left, negotiation gets three, not
    // five.
    const auto negotiationEnd = std::min(deadline, TClock::now() + NegotiationWait);
    while (!telnet.TerminalTypeAnswered() && !telnet.TerminalTypeRefused()) {
        pollfd p{client, POLLIN, 0};
        const int r = poll(&p, 1, MillisecondsUntil(negotiationEnd));
        if (r < 0 && errno == EINTR) continue;
        // Silence is not an error: the client goes on to be served as vt100.
        if (r <= 0) break;
        const std::string bytes = ReadSome(client);
        if (bytes.empty()) {
            logs.Note("client closed during negotiation");
            return;
        }
        std::string replies;
        telnet.Receive(bytes, early, replies);
        logs.Notes(telnet.TakeLog());
        if (!WriteAll(client, replies)) return;
    }

    const std::string term =
        telnet.TerminalTypeAnswered() ? MapTerminalType(telnet.TerminalTypeAnswer()) : std::string("vt100");
    winsize size{};
    // A positive Rows option overrides the terminfo entry.
    size.ws_row = static_cast<unsigned short>(options.Rows > 0 ? options.Rows : TerminalRows(term));
    size.ws_col = 80;
    logs.Note("TERM=" + term + " rows=" + std::to_string(size.ws_row) +
              (telnet.TerminalTypeAnswered() ? "" : " (no terminal type answer)"));

    int master = -1;
    // Built before the fork and kept in a local, because the child's argument list points into it.
    const std::string tick = std::to_string(options.TickMs);
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        std::fprintf(stderr, "demohost: forkpty failed: %s\n", std::strerror(errno));
        return;
    }
    if (pid == 0) {
        setenv("TERM", term.c_str(), 1);
        // Inherited values could override the size of the new terminal in curses programs.
        unsetenv("LINES");
        unsetenv("COLUMNS");
        std::vector<char*> args{const_cast<char*>(options.AppPath.c_str()), const_cast<char*>("--app"),
                                const_cast<char*>("--tick"), const_cast<char*>(tick.c_str())};
        if (options.ReleasePrompt) args.push_back(const_cast<char*>("--release-prompt"));
        if (options.DateField) args.push_back(const_cast<char*>("--date-field"));
        if (options.Protocol) args.push_back(const_cast<char*>("--protocol"));
        if (options.AnswerField) args.push_back(const_cast<char*>("--answer-field"));
        // execv needs the closing null pointer to find the end of the list.
        args.push_back(nullptr);
        execv(options.AppPath.c_str(), args.data());
        // If exec fails, the child must not fall into the relay code below; the parent sees the
        // terminal close and logs "application ended".
        _exit(127);
    }

    // Data received during negotiation was not logged then, so it is logged here, once, before it
    // goes to the application.
    logs.Data(early);
    bool open = WriteAll(master, early);
    while (open) {
        pollfd p[2] = {{client, POLLIN, 0}, {master, POLLIN, 0}};
        const int r = poll(p, 2, MillisecondsUntil(deadline));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            logs.Note("lifetime over");
            break;
        }
        // Tests for any event, not just POLLIN, because a hangup or error must also lead to the
        // read that ends the loop.
        if (p[1].revents != 0) {
            const std::string screen = ReadSome(master);
            if (screen.empty()) {
                logs.Note("application ended");
                break;
            }
            // Only the output direction needs escaping here; Receive undoes the doubling on input.
            if (!WriteAll(client, TTelnetOptions::EscapeOutgoing(screen))) break;
        }
        if (p[0].revents != 0) {
            const std::string bytes = ReadSome(client);
            if (bytes.empty()) {
                logs.Note("client closed");
                break;
            }
            std::string data, replies;
            telnet.Receive(bytes, data, replies);
            logs.Notes(telnet.TakeLog());
            logs.Data(data);
            // A failed write to either side ends the loop through its condition.
            open = WriteAll(master, data) && WriteAll(client, replies);
        }
    }
    close(master);  // hangs up the application's terminal
    ReapChild(pid);
}

}  // namespace

int RunServer(const TServerOptions& options)
{
    // Writing to a client that has gone then returns an error to WriteAll instead of ending the
    // server.
    std::signal(SIGPIPE, SIG_IGN);
    // The application must see the system's terminfo database, whatever the caller's environment says.
    unsetenv("TERMINFO");
    unsetenv("TERMINFO_DIRS");
    const auto deadline = TClock::now() + std::chrono::seconds(options.TimeoutSeconds);

    // Close-on-exec keeps the listener out of the application; accept4 below does the same for the
    // client socket.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        std::fprintf(stderr, "demohost: socket: %s\n", std::strerror(errno));
        return 1;
    }
    const int yes = 1;
    // Allows a restart on the same port while old connections are still in TIME_WAIT.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(options.Port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || listen(listener, 4) < 0) {
        std::fprintf(stderr, "demohost: cannot listen on 127.0.0.1:%d: %s\n", options.Port,
                     std::strerror(errno));
        close(listener);
        return 1;
    }
    socklen_t len = sizeof addr;
    // With port 0 the system picks the number at bind, so it has to be read back before it can be
    // printed.
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::printf("listening on %d\n", ntohs(addr.sin_port));
    // stdout is fully buffered when it is a pipe; without the flush a parent waiting for this line
    // would not get it.
    std::fflush(stdout);

    int served = 0;
    for (;;) {
        pollfd p{listener, POLLIN, 0};
        const int r = poll(&p, 1, MillisecondsUntil(deadline));
        if (r < 0 && errno == EINTR) continue;
        // Reaching the end of the lifetime is a normal finish and returns 0.
        if (r <= 0) break;
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept is not counted, and with Once the server goes on waiting for a real
        // connection.
        if (client < 0) continue;
        ServeConnection(client, ++served, options, deadline);
        shutdown(client, SHUT_RDWR);
        close(client);
        // Once counts any accepted connection, even one that closed during negotiation.
        if (options.Once) break;
    }
    close(listener);
    return 0;
}

}  // namespace demohost

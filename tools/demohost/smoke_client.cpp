// demohost_smoke: starts `demohost --port 0 --once`, logs in over telnet as a client answering
// TERMINAL-TYPE with the name given, and checks what the host served and logged. Standard library and
// POSIX only. Every wait is bounded; the run ends by itself on failure.
//   demohost_smoke DEMOHOST TERMTYPE EXPECTED_TERM [--binary] [--nvt-enter]
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;
// This bounds each wait on its own, not the whole run: host start, every WaitFor and the host's
// exit get five seconds apiece. The failure text in WaitFor spells out "5 s" and has to change
// with it.
constexpr auto StepWait = std::chrono::seconds(5);

// WILL to DONT must stay consecutive and just below IAC: Take picks them out with one comparison
// and Option indexes a name table by cmd - WILL.
constexpr unsigned char SE = 240, SB = 250, WILL = 251, WONT = 252, DO = 253, DONT = 254, IAC = 255;
constexpr unsigned char BINARY = 0, ECHO = 1, SGA = 3, TTYPE = 24;

[[noreturn]] void Fail(const std::string& why);

// Global so that Fail can clean up from any depth. A Host of -1 means no child to stop, an empty
// Dir means nothing to remove.
struct TRun
{
    pid_t Host = -1;
    std::string Dir;
} Run;

// Waits (bounded) for demohost to end by itself, then makes sure it has.
void StopHost()
{
    // Fail and main may both come through here; the pid check makes a second call do nothing.
    if (Run.Host > 0) {
        const auto until = TClock::now() + StepWait;
        while (TClock::now() < until && waitpid(Run.Host, nullptr, WNOHANG) == 0) {
            usleep(20 * 1000);
        }
        // If the loop already reaped the child, this call returns -1 (ECHILD) rather than 0, so a
        // released pid is not signalled. Only 0, still running after the wait, leads to SIGKILL.
        if (waitpid(Run.Host, nullptr, WNOHANG) == 0) {
            kill(Run.Host, SIGKILL);
            waitpid(Run.Host, nullptr, 0);
        }
        Run.Host = -1;
    }
}

void RemoveFiles()
{
    // rmdir works only on an empty directory, so the logs go first. A log that was never created
    // just makes its remove fail, which is ignored.
    if (!Run.Dir.empty()) {
        std::remove((Run.Dir + "/host.log").c_str());
        std::remove((Run.Dir + "/host.log.telnet").c_str());
        rmdir(Run.Dir.c_str());
        Run.Dir.clear();
    }
}

void Fail(const std::string& why)
{
    std::fprintf(stderr, "FAIL: %s\n", why.c_str());
    // The check matters after a failed fork: kill with pid -1 would signal every process this user
    // may signal. SIGTERM comes before StopHost so that its wait need not run to the full five
    // seconds.
    if (Run.Host > 0) kill(Run.Host, SIGTERM);
    StopHost();
    RemoveFiles();
    std::exit(1);
}

// Makes control bytes visible in failure messages: "demo" plus CR prints as demo\x0d. Backslashes
// are not escaped, so the result is for reading, not for decoding.
std::string Printable(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

// A missing file gives an empty string, so the caller's own search fails and reports it.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The client half of the negotiation, just enough to be served.
class TClient
{
public:
    // The descriptor is borrowed: main opens it and closes it.
    TClient(int fd, std::string answer) : Fd(fd), Answer(std::move(answer)) {}

    void Send(const std::string& bytes)
    {
        // A short write counts as failure, which is enough for messages of a few bytes. With
        // SIGPIPE ignored in main, a closed host also ends up here instead of killing the process.
        if (write(Fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) Fail("write failed");
    }
    // The brace list carries its own length, so option 0 is sent as a real byte: WILL BINARY goes
    // out as FF FB 00.
    void Command(unsigned char cmd, unsigned char opt) { Send(std::string{char(IAC), char(cmd), char(opt)}); }

    // Reads until `text` shows in the application bytes received, or fails after StepWait.
    void WaitFor(const std::string& text)
    {
        // The deadline is set once per call, so a host that keeps trickling other bytes cannot
        // stretch the wait.
        const auto until = TClock::now() + StepWait;
        // Screen is never cleared, so text that arrived during an earlier wait is found at once
        // without reading.
        while (Screen.find(text) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - TClock::now()).count();
            if (left <= 0) Fail("no \"" + text + "\" within 5 s; received: " + Printable(Screen));
            pollfd p{Fd, POLLIN, 0};
            // A timeout or an interrupted poll goes back to the deadline check, which decides
            // whether to fail.
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(Fd, buf, sizeof buf);
            if (n <= 0) Fail("host closed before \"" + text + "\"; received: " + Printable(Screen));
            // Take also sends the negotiation answers, so the client's replies go out only while
            // some WaitFor is running.
            Take(std::string(buf, static_cast<std::size_t>(n)));
        }
    }

    std::string Heard;  // negotiation received, as "DO 24;" steps
    // Everything outside telnet commands, with the application's own escape sequences left in.
    std::string Screen;

private:
    // Parser states: 0 plain data, 1 after IAC, 2 waiting for the option byte, 3 inside a
    // subnegotiation, 4 after IAC inside one. State is a member so that a command split between
    // two reads carries on in the next call.
    void Take(const std::string& bytes)
    {
        for (unsigned char c : bytes) {
            if (State == 0) {
                if (c == IAC)
                    State = 1;
                else
                    Screen += static_cast<char>(c);
            } else if (State == 1) {
                if (c == IAC) {
                    Screen += static_cast<char>(c);
                    State = 0;
                } else if (c == SB) {
                    Sb.clear();
                    State = 3;
                } else if (c >= WILL) {
                    // IAC was handled above, so only 251 to 254 get here; Cmd keeps the verb until
                    // its option byte arrives.
                    Cmd = c;
                    State = 2;
                } else {
                    State = 0;
                }
            } else if (State == 2) {
                Option(Cmd, c);
                State = 0;
            } else if (State == 3) {
                if (c == IAC)
                    State = 4;
                else
                    Sb += static_cast<char>(c);
            } else {
                if (c == SE) {
                    // 24 followed by 1 is the host's request to send the terminal type; other
                    // subnegotiations are dropped.
                    if (Sb.size() >= 2 && static_cast<unsigned char>(Sb[0]) == TTYPE && Sb[1] == 1) {
                        Heard += "SB TTYPE SEND;";
                        // The 0 after TTYPE marks an answer (IS). For ibm3151 the bytes are FF FA
                        // 18 00, the seven letters, then FF F0.
                        Send(std::string{char(IAC), char(SB), char(TTYPE), 0} + Answer +
                             std::string{char(IAC), char(SE)});
                    }
                    State = 0;
                } else {
                    State = 3;
                }
            }
        }
    }

    // Agrees to TERMINAL-TYPE on this side and to ECHO and SGA on the host's, and refuses the
    // rest. BINARY gets no answer because main makes that request itself under --binary. WONT and
    // DONT are only recorded.
    void Option(unsigned char cmd, unsigned char opt)
    {
        const char* names[] = {"WILL", "WONT", "DO", "DONT"};
        Heard += std::string(names[cmd - WILL]) + " " + std::to_string(opt) + ";";
        if (cmd == DO) {
            if (opt == TTYPE)
                Command(WILL, TTYPE);
            else if (opt != BINARY)
                Command(WONT, opt);
        } else if (cmd == WILL) {
            if (opt == ECHO || opt == SGA)
                Command(DO, opt);
            else if (opt != BINARY)
                Command(DONT, opt);
        }
    }

    int Fd;
    std::string Answer;
    int State = 0;
    unsigned char Cmd = 0;
    std::string Sb;
};

// Runs demohost as a child with its stdout on a pipe and learns the port from its first line.
// Run.Host is set by the fork, so any later Fail also stops the child.
int StartHost(const std::string& demohost, const std::string& log)
{
    int out[2];
    if (pipe(out) != 0) Fail("pipe failed");
    Run.Host = fork();
    if (Run.Host < 0) Fail("fork failed");
    if (Run.Host == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl(demohost.c_str(), demohost.c_str(), "--port", "0", "--once", "--log", log.c_str(), "--timeout",
              "30", static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the parent's exit handlers and copied stdio
        // buffers; the parent then sees the pipe end and fails.
        _exit(127);
    }
    // While the parent held this write end, a host that died early would never show as end of file
    // on the pipe.
    close(out[1]);
    std::string line;
    const auto until = TClock::now() + StepWait;
    while (line.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - TClock::now()).count();
        pollfd p{out[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) Fail("demohost printed no port");
        char c;
        // One byte at a time, so nothing beyond the newline is consumed.
        if (read(out[0], &c, 1) != 1) Fail("demohost ended before listening");
        line += c;
    }
    close(out[0]);
    int port = 0;
    // "listening on 40123" gives 40123; a line of any other shape, or port 0, is a failure.
    if (std::sscanf(line.c_str(), "listening on %d", &port) != 1 || port <= 0)
        Fail("bad first line: " + line);
    return port;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: demohost_smoke DEMOHOST TERMTYPE EXPECTED_TERM [--binary] [--nvt-enter]\n");
        return 2;
    }
    const std::string demohost = argv[1], answer = argv[2], expected = argv[3];
    bool binary = false, nvtEnter = false;
    // Unknown extra arguments are silently ignored.
    for (int i = 4; i < argc; ++i) {
        binary = binary || std::strcmp(argv[i], "--binary") == 0;
        nvtEnter = nvtEnter || std::strcmp(argv[i], "--nvt-enter") == 0;
    }
    std::signal(SIGPIPE, SIG_IGN);
    char dir[] = "/tmp/demohost_smoke.XXXXXX";
    if (!mkdtemp(dir)) Fail("mkdtemp failed");
    // mkdtemp has filled in the X's in place. Dir is recorded before the host starts so that a
    // failed start still removes the directory.
    Run.Dir = dir;
    const std::string log = Run.Dir + "/host.log";
    const int port = StartHost(demohost, log);

    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) Fail("connect failed");
    TClient client(fd, answer);
    // Sent before any host bytes are read, so here the client is the one asking and the host must
    // answer both requests.
    if (binary) {
        client.Command(WILL, BINARY);
        client.Command(DO, BINARY);
    }
    // A bare CR is the usual Enter; in NVT mode CR NUL and CR LF must reach the application as CR too.
    const std::string enter1 = nvtEnter ? std::string("\r\0", 2) : "\r";
    const std::string enter2 = nvtEnter ? "\r\n" : "\r";
    client.WaitFor("Login:");
    client.Send("demo" + enter1);
    client.WaitFor("Password:");
    client.Send("demo" + enter2);
    client.WaitFor("Customers");
    // "DO 0;" is the host's answer to WILL BINARY and "WILL 0;" its answer to DO BINARY.
    if (binary && (client.Heard.find("DO 0;") == std::string::npos ||
                   client.Heard.find("WILL 0;") == std::string::npos)) {
        Fail("host did not agree to BINARY: " + client.Heard);
    }
    // The closing semicolon keeps "WILL 1;" from matching a longer option number such as "WILL
    // 10;".
    for (const char* step : {"DO 24;", "SB TTYPE SEND;", "WILL 1;", "WILL 3;"}) {
        if (client.Heard.find(step) == std::string::npos) Fail(std::string("host never sent ") + step);
    }
    close(fd);
    StopHost();  // --once ends with the connection, so the logs are complete

    const std::string received = ReadFile(log);
    // Whatever form Enter took, each must arrive as one CR: with --nvt-enter the NUL and the LF
    // have to be gone.
    if (received.find("demo\rdemo\r") == std::string::npos) Fail("log holds " + Printable(received));
    const std::string negotiation = ReadFile(log + ".telnet");
    // The space after the name makes the match exact, since the host writes "TERM=vt100 rows=..."
    // on one line.
    if (negotiation.find("TERM=" + expected + " ") == std::string::npos) {
        Fail("negotiation log lacks TERM=" + expected + ":\n" + negotiation);
    }
    RemoveFiles();
    std::printf("PASS: %s served as %s\n", answer.c_str(), expected.c_str());
    return 0;
}

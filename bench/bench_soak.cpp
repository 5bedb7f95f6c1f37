// Soak: recorded host screens streamed over a real loopback TCP connection through the session's network
// port (pf::TTcpPort with telnet), the terminal, the receive ring and the idle machine for a long time.
// A host thread sends the recordings over and over; the program's side counts what reached the
// terminal and what the ring's reader took. At the end both counts must equal the bytes sent, and the
// process's memory, sampled each second, must stay flat after the first minute.
//
// usage: bench_soak [--bytes N] [--seconds S] [--emulation ansi|vt100] [--host-closes] [FILE...]
//   --bytes N       at least N bytes are sent (default 1 GiB)
//   --seconds S     and the stream lasts at least S seconds (default 90: the memory after the first minute)
//   --emulation     the terminal's emulation (default vt100)
//   --host-closes   the host ends the connection as soon as it has sent everything, while the program is
//                   still reading (normally the program closes once it has everything); then the port
//                   must also raise exactly one disconnect, and only after the terminal had every byte
//   FILE...         the recordings (default: the emulation's demo host screen and its fuzz seed streams)
// Exit status 0 when nothing was lost and the memory stayed within 4 MiB after the first minute.
#include "platform/app/application.h"
#include "platform/comm/tcp_port.h"
#include "platform/term/emulator.h"
#include "services/gui_form.h"
#include "services/records/current_screen.h"
#include "session/data_arrival.h"
#include "session/ports.h"
#include "session/receive_ring.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"

#include <QApplication>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

long RssKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The host: one connection, the recordings over and over (IAC doubled, as telnet wants), whatever the
// client sends read and dropped. Stops once `enough` says so; then it waits for the client to close, or
// with closeFirst ends its side of the connection at once.
class THost
{
public:
    THost(std::vector<std::string> recordings, bool closeFirst)
        : Recordings(std::move(recordings)), CloseFirst(closeFirst)
    {
    }
    ~THost()
    {
        if (Thread.joinable()) Thread.join();
        if (Listener >= 0) close(Listener);
    }

    int Listen()
    {
        Listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (Listener < 0 || bind(Listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            listen(Listener, 1) != 0 || getsockname(Listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return -1;
        return ntohs(a.sin_port);
    }

    void Start(std::function<bool(unsigned long long)> enough)
    {
        Thread = std::thread([this, enough] { Run(enough); });
    }

    std::atomic<unsigned long long> Sent{0};  // payload bytes, before the IAC doubling
    std::atomic<bool> Finished{false};  // everything sent
    std::atomic<bool> Done{false};
    std::atomic<bool> Failed{false};

private:
    void Run(const std::function<bool(unsigned long long)>& enough)
    {
        const int s = accept(Listener, nullptr, nullptr);
        if (s < 0) {
            Failed = true;
            Done = true;
            return;
        }
        std::vector<std::string> wire;
        for (const std::string& r : Recordings) {
            std::string w;
            for (char c : r) {
                w += c;
                if (static_cast<unsigned char>(c) == 0xFF) w += c;
            }
            wire.push_back(std::move(w));
        }
        char sink[4096];
        for (std::size_t k = 0; !enough(Sent.load()); k = (k + 1) % wire.size()) {
            const std::string& w = wire[k];
            std::size_t off = 0;
            while (off < w.size()) {
                pollfd p{s, POLLIN | POLLOUT, 0};
                if (poll(&p, 1, 1000) < 0) break;
                if (p.revents & POLLIN) {
                    if (read(s, sink, sizeof sink) <= 0) break;
                }
                if (p.revents & POLLOUT) {
                    const ssize_t n = send(s, w.data() + off, std::min<std::size_t>(w.size() - off, 65536),
                                           MSG_NOSIGNAL);
                    if (n <= 0) break;
                    off += std::size_t(n);
                }
                if (p.revents & (POLLERR | POLLHUP)) break;
            }
            if (off < w.size()) {
                Failed = true;
                break;
            }
            Sent += Recordings[k].size();
        }
        // Normally the client closes once it has everything. A host that closes first sends its end of
        // the stream right after the last byte, while the paused reader still has much to take; it still
        // reads and drops what the client sends, so the close stays an orderly one.
        Finished = true;
        if (CloseFirst) shutdown(s, SHUT_WR);
        while (read(s, sink, sizeof sink) > 0) {
        }
        close(s);
        Done = true;
    }

    std::vector<std::string> Recordings;
    bool CloseFirst = false;
    int Listener = -1;
    std::thread Thread;
};

}  // namespace

int main(int argc, char** argv)
{
    unsigned long long minBytes = 1ULL << 30;
    int minSeconds = 90;
    pf::TEmuType emulation = pf::etVT100;
    bool hostCloses = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--bytes" && i + 1 < argc)
            minBytes = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--seconds" && i + 1 < argc)
            minSeconds = std::atoi(argv[++i]);
        else if (a == "--emulation" && i + 1 < argc)
            emulation = std::string(argv[++i]) == "ansi" ? pf::etANSI : pf::etVT100;
        else if (a == "--host-closes")
            hostCloses = true;
        else
            files.push_back(a);
    }
    if (files.empty()) {
        // The emulation's own recordings: the demo host's screen and the seed streams of its fuzz target.
        const std::string name = emulation == pf::etVT100 ? "vt100" : "ansi";
        for (const std::string& dir : {std::string(SELVANE_BENCH_DEMOHOST_DIR) + "/" + name,
                                      std::string(SELVANE_BENCH_CORPUS_DIR) + "/" + name})
            for (const auto& e : std::filesystem::directory_iterator(dir))
                if (e.is_regular_file()) files.push_back(e.path().string());
    }
    std::vector<std::string> recordings;
    for (const std::string& f : files) {
        std::string r = ReadFile(f);
        if (!r.empty()) recordings.push_back(std::move(r));
    }
    if (recordings.empty()) {
        std::fprintf(stderr, "bench_soak: no recordings\n");
        return 2;
    }

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);

    const TClock::time_point start = TClock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(TClock::now() - start).count(); };
    THost host(recordings, hostCloses);
    const int tcpPort = host.Listen();
    if (tcpPort <= 0) {
        std::fprintf(stderr, "bench_soak: no loopback port\n");
        return 2;
    }
    host.Start([&](unsigned long long sent) { return sent >= minBytes && elapsed() >= minSeconds; });

    CreateTerminal1(emulation, 25, 80);
    Screen.ScreenRows = 25;
    Screen.ScreenCols = 80;
    auto tcp = std::make_unique<pf::TTcpPort>();
    pf::TTcpPort* port = tcp.get();
    port->WsAddress = "127.0.0.1";
    port->WsPort = std::to_string(tcpPort);
    port->WsTelnet = true;
    SessionPorts.ApdWinsockPort1 = std::move(tcp);
    CreateSessionPorts();
    TGUIform form;
    CreateSessionTimers(form);
    AttachReceiveHandlers(form);

    // What reached the terminal: counted beside the session's own handler.
    unsigned long long toTerminal = 0;
    auto terminalHandler = port->OnDataPiece;
    port->OnDataPiece = [&](const std::string& piece) {
        toTerminal += piece.size();
        terminalHandler(piece);
    };
    // The ring's reader (the host message protocol's part in the program) takes everything at once.
    unsigned long long fromRing = 0;
    auto readRing = [&] {
        fromRing += static_cast<unsigned long long>(ReceiveRing.Unread());
        ReceiveRing.nB1first = ReceiveRing.nB1next;
    };
    // The host's close: how often it was raised and how much had reached the terminal by then.
    int disconnects = 0;
    unsigned long long toTerminalAtDisconnect = 0;
    port->OnDisconnect = [&] {
        ++disconnects;
        toTerminalAtDisconnect = toTerminal;
    };
    pf::Application().SetOnIdle([&] {
        readRing();
        form.IdleStep();
    });
    if (!port->Open()) {
        std::fprintf(stderr, "bench_soak: the port did not open\n");
        return 2;
    }

    std::vector<std::pair<double, long>> samples;  // seconds, RSS KiB
    unsigned long long lastProgress = 0;
    double lastProgressAt = 0;
    bool stalled = false;
    QTimer tick;
    tick.setInterval(1000);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        readRing();
        samples.emplace_back(elapsed(), RssKiB());
        if (fromRing != lastProgress) {
            lastProgress = fromRing;
            lastProgressAt = elapsed();
        } else if (elapsed() - lastProgressAt > 30) {
            stalled = true;
        }
        const bool closedAsAsked = !hostCloses || disconnects > 0;
        if ((host.Finished && fromRing >= host.Sent && toTerminal >= host.Sent && closedAsAsked) || stalled ||
            host.Failed) {
            port->Close();
            app.quit();
        }
    });
    tick.start();
    app.exec();
    const double seconds = elapsed();

    const unsigned long long sent = host.Sent;
    long early = 0, lo = 0, hi = 0;
    for (const auto& [t, rss] : samples) {
        if (t < 60) {
            early = rss;
            continue;
        }
        lo = lo == 0 ? rss : std::min(lo, rss);
        hi = std::max(hi, rss);
    }
    const bool noLoss = fromRing == sent && toTerminal == sent;
    const bool closeRight = !hostCloses || (disconnects == 1 && toTerminalAtDisconnect == sent);
    const bool flat = hi > 0 && hi - lo <= 4096;
    std::printf("soak: %.1f s, %llu bytes sent (%.2f GiB), %llu to the terminal, %llu through the ring: %s\n",
                seconds, sent, double(sent) / (1ULL << 30), toTerminal, fromRing, noLoss ? "no loss" : "LOSS");
    std::printf("soak: %.1f MB/s over loopback\n", double(sent) / 1e6 / seconds);
    std::printf("soak: RSS %ld KiB at 60 s; after the first minute %ld to %ld KiB (%ld KiB apart): %s\n", early,
                lo, hi, hi - lo, flat ? "flat" : (hi == 0 ? "not sampled (shorter than a minute)" : "GROWS"));
    if (hostCloses)
        std::printf("soak: the host closed first; %d disconnect(s), %llu bytes at the terminal by then: %s\n",
                    disconnects, toTerminalAtDisconnect, closeRight ? "after the last byte" : "WRONG");
    if (stalled) std::printf("soak: stalled (no byte through the ring for 30 s)\n");
    if (host.Failed) std::printf("soak: the host's connection failed\n");
    ResetSessionTimersForTests();
    ResetSessionPortsForTests();
    DestroyTerminal1();
    return noLoss && closeRight && flat && !stalled && !host.Failed ? 0 : 1;
}

// The demo host's side of the telnet option negotiation: pure byte logic, no sockets.
#pragma once

#include <string>
#include <vector>

namespace demohost {

namespace tn {
constexpr unsigned char SE = 240;
constexpr unsigned char NOP = 241;
constexpr unsigned char GA = 249;
constexpr unsigned char SB = 250;
constexpr unsigned char WILL = 251;
constexpr unsigned char WONT = 252;
constexpr unsigned char DO = 253;
constexpr unsigned char DONT = 254;
constexpr unsigned char IAC = 255;

constexpr unsigned char BINARY = 0;
constexpr unsigned char ECHO = 1;
constexpr unsigned char SGA = 3;
constexpr unsigned char TTYPE = 24;

constexpr unsigned char TTYPE_IS = 0;
constexpr unsigned char TTYPE_SEND = 1;
}  // namespace tn

// Readable name of a command or option byte for the negotiation log ("DO", "TERMINAL-TYPE", "OPT-31").
std::string CommandName(unsigned char cmd);
std::string OptionName(unsigned char opt);

// The four terminal types the demo application is served for; anything else is served as vt100.
// The answer is compared case-insensitively ("IBM-3151" and "ibm3151" both mean ibm3151).
std::string MapTerminalType(const std::string& answer);

// One connection's negotiation state. The host offers ECHO, SUPPRESS-GO-AHEAD and BINARY on its side and
// accepts TERMINAL-TYPE, SUPPRESS-GO-AHEAD and BINARY from the client; every other option is refused.
// A request that matches the current state is not answered, so two agreeing peers never loop.
class TTelnetOptions
{
public:
    // The bytes the host sends first: DO TERMINAL-TYPE, WILL ECHO, WILL SUPPRESS-GO-AHEAD.
    std::string Start();

    // Takes bytes from the client. Application bytes go to `data` (IAC IAC becomes one 0xFF; while the
    // client is not in BINARY, CR NUL and CR LF become CR, the Enter key of a character-mode host);
    // negotiation answers go to `replies`.
    void Receive(const std::string& bytes, std::string& data, std::string& replies);

    // 0xFF doubled, for bytes toward the client.
    static std::string EscapeOutgoing(const std::string& bytes);

    bool TerminalTypeAnswered() const { return TypeAnswered; }
    // The client refused TERMINAL-TYPE (WONT): no answer will come.
    bool TerminalTypeRefused() const { return TypeRefused; }
    const std::string& TerminalTypeAnswer() const { return TypeAnswer; }
    bool ClientBinary() const { return Him[tn::BINARY]; }
    bool HostBinary() const { return Us[tn::BINARY]; }

    // Text lines of what was sent and received ("recv WILL TERMINAL-TYPE"); taken and cleared.
    std::vector<std::string> TakeLog();

private:
    void Command(unsigned char cmd, unsigned char opt, std::string& replies);
    void SubNegotiation(std::string& replies);
    void Send(std::string& replies, unsigned char cmd, unsigned char opt);
    void Note(const std::string& line) { Log.push_back(line); }

    enum class TState { Data, Iac, Option, Sb, SbIac };
    TState State = TState::Data;
    unsigned char PendingCommand = 0;
    bool PendingCr = false;
    std::string SbBytes;
    bool Us[256] = {};
    bool Him[256] = {};
    bool UsAsked[256] = {};
    bool HimAsked[256] = {};
    bool TypeAnswered = false;
    bool TypeRefused = false;
    std::string TypeAnswer;
    std::vector<std::string> Log;
};

}  // namespace demohost

// The client side of the telnet protocol, as the network port speaks it.
//
// Received bytes: IAC sequences are taken out of the data (IAC IAC gives one 0xFF data byte; commands,
// option negotiations and sub-negotiations vanish), and in non-binary mode the NUL of a CR NUL pair is
// dropped. Negotiation, per option:
//   TERMINAL-TYPE (24), BINARY (0) and SUPPRESS-GO-AHEAD (3) are offered on request (DO x gets WILL x);
//   the host may enable ECHO (1), SUPPRESS-GO-AHEAD and BINARY on its side (WILL x gets DO x);
//   any other request is refused (WONT / DONT). A request for the state an option already has, or one
//   that answers a request of ours, gets no reply, so negotiation never loops.
//   SB TERMINAL-TYPE SEND is answered with SB TERMINAL-TYPE IS and the configured terminal type.
// State carries over between blocks, so a sequence split across blocks is handled like a whole one.
//
// Sent bytes: every 0xFF data byte is doubled, except that a negotiation command written by the program
// itself (IAC WILL/WONT/DO/DONT and an option byte, complete within one write) goes out unchanged and
// counts as our request for that option.
//
// Pure logic, no Qt.
#pragma once

#include <cstdint>
#include <string>

namespace pf {

namespace telnet {
constexpr uint8_t SE = 240;
constexpr uint8_t NOP = 241;
constexpr uint8_t GA = 249;
constexpr uint8_t SB = 250;
constexpr uint8_t WILL = 251;
constexpr uint8_t WONT = 252;
constexpr uint8_t DO = 253;
constexpr uint8_t DONT = 254;
constexpr uint8_t IAC = 255;

constexpr uint8_t OptBinary = 0;
constexpr uint8_t OptEcho = 1;
constexpr uint8_t OptSuppressGoAhead = 3;
constexpr uint8_t OptTerminalType = 24;

constexpr uint8_t TTypeIs = 0;
constexpr uint8_t TTypeSend = 1;
}  // namespace telnet

class TTelnetCodec
{
public:
    TTelnetCodec();

    // The answer to TERMINAL-TYPE SEND (for example "vt100", "ibm3151").
    void SetTerminalType(const std::string& type) { terminalType_ = type; }
    const std::string& TerminalType() const { return terminalType_; }

    // Back to the state of a new connection.
    void Reset();

    // Host bytes in; the data for the application comes back, the replies owed to the host are appended
    // to replies (ready to be written as they are).
    std::string Receive(const std::string& in, std::string& replies);
    // Application bytes out, ready for the wire.
    std::string Encode(const std::string& out);

    // Whether the option is in force on our side (we WILL) or on the host's side (host WILL).
    bool LocalEnabled(uint8_t option) const { return local_[option] == kYes; }
    bool RemoteEnabled(uint8_t option) const { return remote_[option] == kYes; }

private:
    enum TOptState : uint8_t { kNo, kYes, kWantYes, kWantNo };
    enum TParse : uint8_t { pData, pIac, pOption, pSb, pSbIac };

    void Negotiate(uint8_t verb, uint8_t option, std::string& replies);
    void SubNegotiation(std::string& replies);

    std::string terminalType_ = "vt100";
    TOptState local_[256];
    TOptState remote_[256];
    TParse parse_ = pData;
    uint8_t verb_ = 0;
    bool lastWasCr_ = false;
    std::string sb_;
};

}  // namespace pf

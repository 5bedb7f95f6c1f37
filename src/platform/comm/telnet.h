// The client side of the telnet protocol, as the network port speaks it.
//
// Received bytes: IAC sequences are taken out of the data (IAC IAC gives one 0xFF data byte; commands,
// option negotiations and sub-negotiations vanish), and in non-binary mode the NUL of a CR NUL pair is
// dropped. Negotiation, per option:
//   TERMINAL-TYPE (24), BINARY (0) and SUPPRESS-GO-AHEAD (3) are offered on request (DO x gets WILL x);
//   the host may enable ECHO (1), SUPPRESS-GO-AHEAD and BINARY on its side (WILL x gets DO x);
//   any other request is refused (WONT / DONT). A request for the state an option already has, or one
//   that answers a request of ours, gets no reply, so negotiation never loops.
//   SB TERMINAL-TYPE SEND is answered with SB TERMINAL-TYPE IS and the configured terminal type, but
//   only once TERMINAL-TYPE is agreed on our side (RFC 1091: the host's DO and our WILL, in either order);
//   an unasked SEND is noted and ignored.
// A sub-negotiation longer than MaxSubNegotiation bytes is noted once and dropped whole: its bytes are
// skipped up to its IAC SE, so the data after it stays in step.
// State carries over between blocks, so a sequence split across blocks is handled like a whole one.
//
// Sent bytes: every 0xFF data byte is doubled, always (RFC 854), so application data can never pass for
// a command. Negotiation commands of the program's own go out through the port's control write, which
// hands them to NoteOwnCommands first.
//
// Pure logic, no Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
    // Application bytes out, ready for the wire: each 0xFF doubled.
    std::string Encode(const std::string& out);
    // Negotiation commands the program writes itself, as they go out unescaped: each IAC WILL/WONT/DO/
    // DONT option in them counts as our request for that option, so the host's answer gets no reply.
    void NoteOwnCommands(const std::string& wire);

    // The longest sub-negotiation kept (option byte and parameters); a longer one is dropped.
    static constexpr size_t MaxSubNegotiation = 1024;
    // Receives a line for the port's trace when the host's stream breaks the rules (the codec goes on).
    std::function<void(const std::string& note)> OnNote;

    // Whether the option is in force on our side (we WILL) or on the host's side (host WILL).
    bool LocalEnabled(uint8_t option) const { return local_[option] == kYes; }
    bool RemoteEnabled(uint8_t option) const { return remote_[option] == kYes; }

private:
    enum TOptState : uint8_t { kNo, kYes, kWantYes, kWantNo };
    enum TParse : uint8_t { pData, pIac, pOption, pSb, pSbIac };

    void Negotiate(uint8_t verb, uint8_t option, std::string& replies);
    void SubNegotiation(std::string& replies);
    void SubNegotiationByte(char ch);
    void Note(const std::string& note);

    std::string terminalType_ = "vt100";
    TOptState local_[256];
    TOptState remote_[256];
    TParse parse_ = pData;
    uint8_t verb_ = 0;
    bool lastWasCr_ = false;
    std::string sb_;
    bool sbTooLong_ = false;  // the current sub-negotiation outgrew MaxSubNegotiation
};

}  // namespace pf

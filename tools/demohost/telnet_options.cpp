/*
 * Parses the client's telnet bytes one at a time and works out the host's answers, without
 * touching a socket. Start yields the opening requests; Receive then separates application data
 * from commands and passes finished ones to Command or SubNegotiation. The parser state outlives
 * each call, so a sequence may be split anywhere between reads. Us and Him record which options
 * are on for the host and the client, UsAsked and HimAsked which requests still await an answer,
 * and together they decide whether a reply is due. The caller must send the returned bytes itself
 * and fetch the log lines with TakeLog.
 */
#include "telnet_options.h"

#include <cctype>

namespace demohost {

namespace {

// A terminal-type answer longer than this is cut: the names we serve are short.
constexpr std::size_t MaxSubNegotiation = 256;

// Options the host turns on for itself when the client sends DO. ECHO is here and not in
// HostAccepts: the host side echoes, the client must not.
bool HostOffers(unsigned char opt)
{
    return opt == tn::ECHO || opt == tn::SGA || opt == tn::BINARY;
}

// Options the client may turn on. TERMINAL-TYPE is only here because only the client has a type to
// tell.
bool HostAccepts(unsigned char opt)
{
    return opt == tn::TTYPE || opt == tn::SGA || opt == tn::BINARY;
}

std::string Lower(const std::string& s)
{
    std::string out;
    // tolower is undefined for negative values, so bytes above 127 must go in as unsigned char.
    for (unsigned char c : s) {
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

}  // namespace

std::string CommandName(unsigned char cmd)
{
    switch (cmd) {
    case tn::WILL: return "WILL";
    case tn::WONT: return "WONT";
    case tn::DO: return "DO";
    case tn::DONT: return "DONT";
    case tn::SB: return "SB";
    case tn::SE: return "SE";
    case tn::GA: return "GA";
    case tn::NOP: return "NOP";
    // Commands without a name here still show in the log by number, 246 as CMD-246.
    default: return "CMD-" + std::to_string(cmd);
    }
}

std::string OptionName(unsigned char opt)
{
    switch (opt) {
    case tn::BINARY: return "BINARY";
    case tn::ECHO: return "ECHO";
    case tn::SGA: return "SUPPRESS-GO-AHEAD";
    case tn::TTYPE: return "TERMINAL-TYPE";
    // This and the next three are named for the log only; Command refuses them. WILL 31 logs "recv
    // WILL NAWS" and then "sent DONT NAWS".
    case 31: return "NAWS";
    case 32: return "TERMINAL-SPEED";
    case 34: return "LINEMODE";
    case 39: return "NEW-ENVIRON";
    default: return "OPT-" + std::to_string(opt);
    }
}

std::string MapTerminalType(const std::string& answer)
{
    struct TAlias
    {
        const char* Answer;
        const char* Term;
    };
    // Keys must be lower case, since only the answer is lowered before the exact comparison.
    // "SCO-ANSI" becomes "sco-ansi" and gives scoansi; "xterm" matches nothing and gives vt100.
    static const TAlias Aliases[] = {
        {"ibm3151", "ibm3151"}, {"ibm-3151", "ibm3151"}, {"scoansi", "scoansi"}, {"sco-ansi", "scoansi"},
        {"vt100", "vt100"},     {"dec-vt100", "vt100"},  {"ansi", "ansi"},
    };
    const std::string key = Lower(answer);
    for (const auto& a : Aliases) {
        if (key == a.Answer) return a.Term;
    }
    return "vt100";
}

// Each request is marked as asked before it is sent, so the client's agreement counts as the
// answer and is not answered again.
std::string TTelnetOptions::Start()
{
    std::string out;
    HimAsked[tn::TTYPE] = true;
    Send(out, tn::DO, tn::TTYPE);
    UsAsked[tn::ECHO] = true;
    Send(out, tn::WILL, tn::ECHO);
    UsAsked[tn::SGA] = true;
    Send(out, tn::WILL, tn::SGA);
    return out;
}

// Only appends to the buffer; the log says "sent" before the caller has written anything.
void TTelnetOptions::Send(std::string& replies, unsigned char cmd, unsigned char opt)
{
    replies += static_cast<char>(tn::IAC);
    replies += static_cast<char>(cmd);
    replies += static_cast<char>(opt);
    Note("sent " + CommandName(cmd) + " " + OptionName(opt));
}

// Appends to both outputs without clearing them, so a caller may collect data over several calls.
void TTelnetOptions::Receive(const std::string& bytes, std::string& data, std::string& replies)
{
    for (unsigned char c : bytes) {
        switch (State) {
        case TState::Data:
            if (c == tn::IAC) {
                State = TState::Iac;
                break;
            }
            // The CR itself was already delivered, so only its partner is dropped. The flag
            // survives between calls, which covers CR at the end of one read and LF at the start
            // of the next.
            if (PendingCr && (c == 0 || c == '\n')) {
                PendingCr = false;
                break;
            }
            // Any other byte resets the flag, so CR CR stays two Enters. In BINARY the flag stays
            // off and CR LF passes through whole.
            PendingCr = (c == '\r' && !Him[tn::BINARY]);
            data += static_cast<char>(c);
            break;
        case TState::Iac:
            if (c == tn::IAC) {
                PendingCr = false;
                data += static_cast<char>(c);
                State = TState::Data;
            } else if (c == tn::WILL || c == tn::WONT || c == tn::DO || c == tn::DONT) {
                PendingCommand = c;
                State = TState::Option;
            } else if (c == tn::SB) {
                SbBytes.clear();
                State = TState::Sb;
            } else {
                // NOP, GA, break, interrupt...: nothing for a demo to do.
                Note("recv " + CommandName(c));
                State = TState::Data;
            }
            break;
        case TState::Option:
            Command(PendingCommand, c, replies);
            State = TState::Data;
            break;
        case TState::Sb:
            if (c == tn::IAC) {
                // Past the limit bytes are dropped but parsing goes on to SE, so a long answer
                // cannot grow memory or lose the end of the sequence.
                State = TState::SbIac;
            } else if (SbBytes.size() < MaxSubNegotiation) {
                SbBytes += static_cast<char>(c);
            }
            break;
        case TState::SbIac:
            if (c == tn::SE) {
                SubNegotiation(replies);
                State = TState::Data;
            } else {
                // A doubled IAC stands for one 0xFF in the payload.
                if (c == tn::IAC && SbBytes.size() < MaxSubNegotiation) SbBytes += static_cast<char>(c);
                State = TState::Sb;
            }
            break;
        }
    }
}

void TTelnetOptions::Command(unsigned char cmd, unsigned char opt, std::string& replies)
{
    Note("recv " + CommandName(cmd) + " " + OptionName(opt));
    switch (cmd) {
    case tn::WILL:
        if (!HostAccepts(opt)) {
            Send(replies, tn::DONT, opt);
            break;
        }
        if (!Him[opt]) {
            Him[opt] = true;
            // A reply is due only when the client started it. An unprompted WILL BINARY gets DO
            // BINARY; a repeat finds Him already set and gets nothing.
            if (!HimAsked[opt]) Send(replies, tn::DO, opt);
        }
        HimAsked[opt] = false;
        // The type can be requested only after the client has agreed to TERMINAL-TYPE, and no more
        // once it is known.
        if (opt == tn::TTYPE && !TypeAnswered) {
            const unsigned char send[] = {tn::IAC, tn::SB, tn::TTYPE, tn::TTYPE_SEND, tn::IAC, tn::SE};
            replies.append(reinterpret_cast<const char*>(send), sizeof send);
            Note("sent SB TERMINAL-TYPE SEND");
        }
        break;
    case tn::WONT: {
        const bool was = Him[opt];
        Him[opt] = false;
        // Acknowledged only if the option was on; a WONT that refuses our own DO needs no answer.
        if (was && !HimAsked[opt]) Send(replies, tn::DONT, opt);
        HimAsked[opt] = false;
        // Lets ServeConnection stop waiting for a type at once instead of running out its time
        // limit.
        if (opt == tn::TTYPE) TypeRefused = true;
        break;
    }
    case tn::DO:
        if (!HostOffers(opt)) {
            Send(replies, tn::WONT, opt);
            break;
        }
        // The mirror image of WILL, for the host's own options: after Start, DO ECHO is the
        // client's consent and gets no reply.
        if (!Us[opt]) {
            Us[opt] = true;
            if (!UsAsked[opt]) Send(replies, tn::WILL, opt);
        }
        UsAsked[opt] = false;
        break;
    case tn::DONT: {
        const bool was = Us[opt];
        Us[opt] = false;
        if (was && !UsAsked[opt]) Send(replies, tn::WONT, opt);
        UsAsked[opt] = false;
        break;
    }
    default: break;
    }
}

void TTelnetOptions::SubNegotiation(std::string& /*replies*/)
{
    if (SbBytes.size() >= 2 && static_cast<unsigned char>(SbBytes[0]) == tn::TTYPE &&
        static_cast<unsigned char>(SbBytes[1]) == tn::TTYPE_IS) {
        // The name follows the two leading bytes: 24, 0, "vt100" gives "vt100". It is kept as
        // sent; MapTerminalType handles case.
        TypeAnswer = SbBytes.substr(2);
        TypeAnswered = true;
        Note("recv SB TERMINAL-TYPE IS " + TypeAnswer);
        return;
    }
    Note("recv SB " + (SbBytes.empty() ? std::string("(empty)") : OptionName(SbBytes[0])) + " (ignored)");
}

std::string TTelnetOptions::EscapeOutgoing(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // FF 41 becomes FF FF 41; otherwise the client would take the FF for the start of a
        // command.
        out += c;
        if (static_cast<unsigned char>(c) == tn::IAC) out += c;
    }
    return out;
}

std::vector<std::string> TTelnetOptions::TakeLog()
{
    std::vector<std::string> out;
    // The swap empties Log, so each line is handed out once.
    out.swap(Log);
    return out;
}

}  // namespace demohost

#include "platform/comm/telnet.h"

namespace pf {

using namespace telnet;

namespace {

bool WeOffer(uint8_t option)
{
    return option == OptTerminalType || option == OptBinary || option == OptSuppressGoAhead;
}

bool HostMay(uint8_t option)
{
    return option == OptEcho || option == OptSuppressGoAhead || option == OptBinary;
}

void Put(std::string& s, uint8_t verb, uint8_t option)
{
    s += static_cast<char>(IAC);
    s += static_cast<char>(verb);
    s += static_cast<char>(option);
}

}  // namespace

TTelnetCodec::TTelnetCodec()
{
    Reset();
}

void TTelnetCodec::Reset()
{
    for (int i = 0; i < 256; ++i)
        local_[i] = remote_[i] = kNo;
    parse_ = pData;
    verb_ = 0;
    lastWasCr_ = false;
    sb_.clear();
    sbTooLong_ = false;
}

std::string TTelnetCodec::Receive(const std::string& in, std::string& replies)
{
    std::string data;
    data.reserve(in.size());
    for (char ch : in) {
        const auto b = static_cast<uint8_t>(ch);
        switch (parse_) {
        case pData:
            if (b == IAC) {
                parse_ = pIac;
                break;
            }
            // CR NUL is a bare carriage return outside binary mode: the NUL is padding.
            if (b == 0 && lastWasCr_ && !RemoteEnabled(OptBinary)) {
                lastWasCr_ = false;
                break;
            }
            lastWasCr_ = b == '\r';
            data += ch;
            break;
        case pIac:
            if (b == IAC)  // an escaped data byte
            {
                data += ch;
                lastWasCr_ = false;
                parse_ = pData;
            } else if (b >= WILL) {
                verb_ = b;
                parse_ = pOption;
            } else if (b == SB) {
                sb_.clear();
                sbTooLong_ = false;
                parse_ = pSb;
            } else  // NOP, GA, DM, AYT and the other one-byte commands carry nothing for us
                parse_ = pData;
            break;
        case pOption:
            Negotiate(verb_, b, replies);
            parse_ = pData;
            break;
        case pSb:
            if (b == IAC)
                parse_ = pSbIac;
            else
                SubNegotiationByte(ch);
            break;
        case pSbIac:
            if (b == SE) {
                if (!sbTooLong_) SubNegotiation(replies);
                sb_.clear();
                sbTooLong_ = false;
                parse_ = pData;
            } else {
                if (b == IAC) SubNegotiationByte(ch);
                parse_ = pSb;
            }
            break;
        }
    }
    return data;
}

void TTelnetCodec::Negotiate(uint8_t verb, uint8_t option, std::string& replies)
{
    // DO/DONT are about our side of the option, WILL/WONT about the host's side.
    const bool aboutUs = verb == DO || verb == DONT;
    const bool wantsOn = verb == DO || verb == WILL;
    TOptState& st = aboutUs ? local_[option] : remote_[option];
    const bool supported = aboutUs ? WeOffer(option) : HostMay(option);
    const uint8_t yes = aboutUs ? WILL : DO;
    const uint8_t no = aboutUs ? WONT : DONT;

    if (wantsOn) {
        switch (st) {
        case kNo:
            if (supported) {
                st = kYes;
                Put(replies, yes, option);
            } else
                Put(replies, no, option);
            break;
        case kYes: break;
        case kWantYes:  // the host agrees to what we asked
            st = kYes;
            break;
        case kWantNo:  // the host insists after we turned it off: keep it off
            st = kNo;
            break;
        }
    } else {
        switch (st) {
        case kNo: break;
        case kYes:
            st = kNo;
            Put(replies, no, option);
            break;
        case kWantYes:
        case kWantNo: st = kNo; break;
        }
    }
}

void TTelnetCodec::Note(const std::string& note)
{
    if (OnNote) OnNote(note);
}

void TTelnetCodec::SubNegotiationByte(char ch)
{
    if (sbTooLong_) return;
    if (sb_.size() >= MaxSubNegotiation) {
        // A host that never ends its sub-negotiation must not grow our memory; the parser still
        // watches for the IAC SE so that what follows is read as data again.
        sbTooLong_ = true;
        Note("TelnetSBTooLong:option " + std::to_string(static_cast<uint8_t>(sb_[0])) + ", over " +
             std::to_string(MaxSubNegotiation) + " bytes, dropped");
        sb_.clear();
        return;
    }
    sb_ += ch;
}

void TTelnetCodec::SubNegotiation(std::string& replies)
{
    if (sb_.size() >= 2 && static_cast<uint8_t>(sb_[0]) == OptTerminalType &&
        static_cast<uint8_t>(sb_[1]) == TTypeSend) {
        if (!LocalEnabled(OptTerminalType)) {
            Note("TelnetTTypeSendNotAgreed");
            sb_.clear();
            return;
        }
        replies += static_cast<char>(IAC);
        replies += static_cast<char>(SB);
        replies += static_cast<char>(OptTerminalType);
        replies += static_cast<char>(TTypeIs);
        for (char c : terminalType_) {
            replies += c;
            if (static_cast<uint8_t>(c) == IAC) replies += c;
        }
        replies += static_cast<char>(IAC);
        replies += static_cast<char>(SE);
    }
    sb_.clear();
}

std::string TTelnetCodec::Encode(const std::string& out)
{
    std::string wire;
    wire.reserve(out.size() + 8);
    for (char c : out) {
        wire += c;
        if (static_cast<uint8_t>(c) == IAC) wire += c;
    }
    return wire;
}

void TTelnetCodec::NoteOwnCommands(const std::string& wire)
{
    for (size_t i = 0; i + 2 < wire.size(); ++i) {
        if (static_cast<uint8_t>(wire[i]) != IAC) continue;
        const auto verb = static_cast<uint8_t>(wire[i + 1]);
        if (verb < WILL || verb > DONT) {
            ++i;  // IAC IAC or a one-byte command: its second byte starts nothing
            continue;
        }
        const auto option = static_cast<uint8_t>(wire[i + 2]);
        // WILL/WONT are about our side of the option, DO/DONT about the host's side.
        const bool aboutUs = verb == WILL || verb == WONT;
        const bool on = verb == WILL || verb == DO;
        TOptState& st = aboutUs ? local_[option] : remote_[option];
        if (on && st != kYes)
            st = kWantYes;
        else if (!on && st != kNo)
            st = kWantNo;
        i += 2;
    }
}

}  // namespace pf

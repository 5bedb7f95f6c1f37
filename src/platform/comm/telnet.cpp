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
                sb_ += ch;
            break;
        case pSbIac:
            if (b == SE) {
                SubNegotiation(replies);
                parse_ = pData;
            } else {
                if (b == IAC) sb_ += ch;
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

void TTelnetCodec::SubNegotiation(std::string& replies)
{
    if (sb_.size() >= 2 && static_cast<uint8_t>(sb_[0]) == OptTerminalType &&
        static_cast<uint8_t>(sb_[1]) == TTypeSend) {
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
    for (size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<uint8_t>(out[i]);
        if (b != IAC) {
            wire += out[i];
            continue;
        }
        const uint8_t verb = i + 2 < out.size() ? static_cast<uint8_t>(out[i + 1]) : 0;
        if (verb >= WILL && verb <= DONT) {
            const auto option = static_cast<uint8_t>(out[i + 2]);
            const bool aboutUs = verb == WILL || verb == WONT;
            const bool on = verb == WILL || verb == DO;
            TOptState& st = aboutUs ? local_[option] : remote_[option];
            if (on && st != kYes)
                st = kWantYes;
            else if (!on && st != kNo)
                st = kWantNo;
            wire.append(out, i, 3);
            i += 2;
            continue;
        }
        wire += static_cast<char>(IAC);
        wire += static_cast<char>(IAC);
    }
    return wire;
}

}  // namespace pf

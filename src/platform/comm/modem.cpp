/*
 * Runs a dial-up call as a small state machine on a serial port. Dial sends the first command and
 * arms the timer; from then on the received bytes drive it: Filter gathers them into lines, and
 * Line turns a line into a state change, an event or nothing. Once connected, Filter passes the
 * data on and just watches for the loss of carrier, which AfterDelivery then acts on. Failing,
 * cancelling and losing the carrier all set the state to Idle before their event is raised.
 */
#include "platform/comm/modem.h"

#include "platform/app/timer.h"
#include "platform/comm/serial_port.h"

namespace pf {

namespace {

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// The modem's answers that end a call attempt.
const char* const FailResults[] = {"NO CARRIER", "BUSY", "NO DIALTONE", "NO DIAL TONE", "NO ANSWER", "ERROR"};

}  // namespace

TModemDialer::TModemDialer(TSerialPort& port) : port_(port), timeout_(std::make_unique<TTimer>())
{
    timeout_->SetEnabled(false);
    timeout_->OnTimer = [this] {
        timeout_->SetEnabled(false);
        if (state_ == TState::Initialising || state_ == TState::Dialling) Fail("TIMEOUT");
    };
    port_.SetReceiveFilter([this](const std::string& bytes) { return Filter(bytes); },
                           [this] { AfterDelivery(); });
}

TModemDialer::~TModemDialer()
{
    // The filter's lambdas hold this object's address, and the port may outlive the dialler.
    port_.SetReceiveFilter({});
}

void TModemDialer::Send(const std::string& command)
{
    port_.PutString(command + "\r");
}

void TModemDialer::ArmTimeout(int ms)
{
    // A zero or negative ms leaves the timer off, so that step waits without a limit.
    timeout_->SetEnabled(false);
    if (ms > 0) {
        timeout_->SetInterval(ms);
        timeout_->SetEnabled(true);
    }
}

bool TModemDialer::Dial(const std::string& number)
{
    if (state_ != TState::Idle) return false;
    if (!port_.IsOpen() && !port_.Open()) return false;
    number_ = number;
    // Drops a half-read line of an earlier attempt, which would otherwise be glued to the first
    // answer.
    line_.clear();
    lastResult_.clear();
    port_.Trace().AddUserString("Dial " + number);
    if (InitString.empty()) {
        state_ = TState::Dialling;
        Send("ATDT" + number_);
        ArmTimeout(AnswerTimeoutMs);
    } else {
        state_ = TState::Initialising;
        Send(InitString);
        ArmTimeout(CommandTimeoutMs);
    }
    return true;
}

void TModemDialer::CancelCall()
{
    timeout_->SetEnabled(false);
    // Kept because the state turns Idle before the event runs, so that a handler can dial again at
    // once.
    const TState was = state_;
    state_ = TState::Idle;
    line_.clear();
    if (was == TState::Initialising || was == TState::Dialling)
        port_.PutString("\r");
    else if (was == TState::Connected) {
        port_.SetDTR(false);
        port_.SetDTR(true);
        if (OnTapiPortClose) OnTapiPortClose();
    }
}

void TModemDialer::Fail(const std::string& result)
{
    timeout_->SetEnabled(false);
    state_ = TState::Idle;
    lastResult_ = result;
    port_.Trace().AddUserString("Modem: " + result);
    if (OnTapiFail) OnTapiFail(result);
}

std::string TModemDialer::Filter(const std::string& bytes)
{
    if (state_ == TState::Connected) {
        // Only noted here, so that the block holding the message is still returned as data.
        if (!carrierWatch_.Feed(bytes).empty()) carrierLost_ = true;
        return bytes;
    }
    if (state_ == TState::Idle) return bytes;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            line_ += c;
            continue;
        }
        if (line_.empty()) continue;
        // Taken out before Line runs, as a handler called from there may dial again and clear
        // line_.
        const std::string line = line_;
        line_.clear();
        Line(line);
        if (state_ == TState::Connected) {
            // Whatever follows the CONNECT line is already the host's.
            size_t rest = i + 1;
            // With "CONNECT 9600\r\nlogin:" the CR is at offset 12, rest stops at 14, and "login:"
            // goes through the Connected branch, so carrierWatch_ sees it too.
            while (rest < bytes.size() && (bytes[rest] == '\r' || bytes[rest] == '\n'))
                ++rest;
            return Filter(bytes.substr(rest));
        }
    }
    return {};
}

void TModemDialer::AfterDelivery()
{
    if (!carrierLost_) return;
    carrierLost_ = false;
    state_ = TState::Idle;
    lastResult_ = "NO CARRIER";
    port_.Trace().AddUserString("Modem: NO CARRIER");
    if (OnTapiPortClose) OnTapiPortClose();
}

void TModemDialer::Line(const std::string& line)
{
    if (state_ == TState::Initialising) {
        if (line == "OK") {
            state_ = TState::Dialling;
            Send("ATDT" + number_);
            ArmTimeout(AnswerTimeoutMs);
            return;
        }
        if (line == "ERROR") Fail(line);
        return;  // the echo of our own command, or noise
    }
    if (state_ != TState::Dialling) return;
    if (StartsWith(line, "CONNECT")) {
        timeout_->SetEnabled(false);
        state_ = TState::Connected;
        lastResult_ = line;
        // Removes the trigger and remembered bytes of an earlier call, which could otherwise match
        // across two calls.
        carrierWatch_.Clear();
        carrierLost_ = false;
        carrierWatch_.Add("\r\nNO CARRIER\r\n");
        port_.Trace().AddUserString("Modem: " + line);
        if (OnTapiConnect) OnTapiConnect(line);
        return;
    }
    for (const char* r : FailResults)
        if (line == r) {
            Fail(line);
            return;
        }
}

}  // namespace pf

// A modem on a serial port, dialled with AT commands (there is no TAPI here).
//
// Dial(number) opens the serial port when it is closed, sends InitString and waits for "OK", then sends
// "ATDT" + number and waits for the modem's answer. While it dials, the modem's answers are read here and
// do not reach the port's triggers or input buffer. Answers, one per line:
//   "CONNECT" (with or without a speed: "CONNECT 9600"): the call is up; OnTapiConnect gets the line and
//     from then on the bytes are the host's data and flow through the port as usual;
//   "NO CARRIER", "BUSY", "NO DIALTONE", "NO DIAL TONE", "NO ANSWER", "ERROR": OnTapiFail gets the line;
//   no answer in time: OnTapiFail gets "TIMEOUT".
// After a failure the port stays open (the modem is in command mode again).
// While connected, a "NO CARRIER" line from the modem (it tells so when the line drops) ends the call:
// state Idle, OnTapiPortClose. It is recognised as the modem prints it, on a line of its own (CR LF
// before and after); the carrier-detect line is not read, as pseudo-terminals and many adapters do not
// carry it.
// CancelCall() while dialling sends a CR (a modem stops dialling at any key) and ends the call attempt;
// while connected it drops DTR, which makes a modem hang up, and raises it again. Both leave the state
// Idle and the port open; OnTapiPortClose fires for a connected call only.
#pragma once

#include "platform/comm/data_triggers.h"

#include <functional>
#include <memory>
#include <string>

namespace pf {

class TSerialPort;
class TTimer;

class TModemDialer
{
public:
    explicit TModemDialer(TSerialPort& port);
    ~TModemDialer();
    TModemDialer(const TModemDialer&) = delete;
    TModemDialer& operator=(const TModemDialer&) = delete;

    enum class TState { Idle, Initialising, Dialling, Connected };

    std::string InitString = "ATE0V1";  // echo off, verbal answers
    int CommandTimeoutMs = 5000;        // for the answer to InitString
    int AnswerTimeoutMs = 60000;        // for the answer to the dial command

    // False when the port could not be opened or a call is already in progress.
    bool Dial(const std::string& number);
    void CancelCall();
    TState State() const { return state_; }
    // The last answer line of the modem.
    const std::string& LastResult() const { return lastResult_; }

    std::function<void(const std::string& result)> OnTapiConnect;
    std::function<void(const std::string& result)> OnTapiFail;
    std::function<void()> OnTapiPortClose;

private:
    std::string Filter(const std::string& bytes);
    void AfterDelivery();
    void Line(const std::string& line);
    void Fail(const std::string& result);
    void Send(const std::string& command);
    void ArmTimeout(int ms);

    TSerialPort& port_;
    TState state_ = TState::Idle;
    std::string number_;
    std::string line_;
    std::string lastResult_;
    bool carrierLost_ = false;
    TDataTriggerSet carrierWatch_;
    std::unique_ptr<TTimer> timeout_;
};

}  // namespace pf

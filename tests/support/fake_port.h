// A port double: it delivers the blocks a test hands it (through the port's own trigger matching and
// receive events) and records what the program sent. It stands in for the session's network or serial
// port (FakeTcpPort, FakeSerialPort), so the code under test finds it where it finds the real one.
// Only the connection is faked: what goes out is encoded by the real port's code, so FakeTcpPort sends
// telnet (every 0xFF doubled, control writes unescaped, refused without WsTelnet) and FakeSerialPort
// raw bytes, and Sent holds the bytes as the host would receive them.
#pragma once

#include "platform/comm/serial_port.h"
#include "platform/comm/tcp_port.h"

#include <cstddef>
#include <string>

template <class Base> class TFakePort : public Base
{
public:
    bool Open() override
    {
        if (!open_) {
            open_ = true;
            this->MarkOpened();
        }
        return true;
    }
    void Close() override
    {
        if (!open_) return;
        open_ = false;
        connected_ = false;
        hangUpHeld_ = false;
        this->MarkClosed();
    }
    bool IsOpen() const override { return open_; }
    size_t OutBuffFree() const override { return open_ ? OutFree : 0; }
    bool WriteControl(const std::string& wire) override
    {
        const bool taken = Base::WriteControl(wire);
        if (taken) ControlSent += wire;
        return taken;
    }

    // One received block, as the connection would deliver it. While reading is paused the block waits in
    // the "connection" (Held) instead, as the platform's buffers would keep it.
    void Deliver(const std::string& block)
    {
        if (this->ReceivePaused()) {
            Held += block;
            return;
        }
        this->Received(block);
    }
    // What a resume leaves for the event loop: the waiting bytes announced again, then the held ones read.
    void RunResume()
    {
        if (!ResumeRequested) return;
        ResumeRequested = false;
        this->AnnounceWaiting();
        if (!this->ReceivePaused() && !Held.empty()) {
            const std::string block = Held;
            Held.clear();
            this->Received(block);
        }
        FinishHeldHangUp();
    }

    // The connection's events as the network port raises them: the host answered; the host or the network
    // ended a connection that was up (the port closes first, then OnDisconnect; while reading is paused or
    // bytes are unread that waits until the reader has everything, finished by RunResume); an attempt
    // failed (closed, then OnError; a reset of a connection that was up raises OnDisconnect after it).
    void HostAnswers()
    {
        Open();
        connected_ = true;
        this->RaiseConnect();
    }
    void HostHangsUp()
    {
        if (connected_ && (this->ReceivePaused() || !Held.empty() || this->InBuffUsed() > 0)) {
            hangUpHeld_ = true;
            return;
        }
        const bool wasConnected = connected_;
        connected_ = false;
        Close();
        if (wasConnected) this->RaiseDisconnect();
    }
    void ConnectionFails(int code)
    {
        const bool wasConnected = connected_;
        connected_ = false;
        this->SetError(code, "test");
        Close();
        this->RaiseError(code);
        if (wasConnected && code == pf::wserr::WSAECONNRESET) this->RaiseDisconnect();
    }

    std::string Sent;              // everything written, as it went on the wire
    std::string ControlSent;       // the control writes the port took (they are in Sent as well)
    size_t OutFree = 16384;        // what OutBuffFree reports while open
    std::string Held;              // bytes the connection holds while reading is paused
    bool ResumeRequested = false;  // reading was resumed; RunResume does what the event loop would

protected:
    bool WriteWire(const std::string& bytes) override
    {
        if (hangUpHeld_) return false;
        Sent += bytes;
        return open_;
    }
    void ReceiveResumed() override { ResumeRequested = true; }
    void InputDrained() override
    {
        if (hangUpHeld_) ResumeRequested = true;
    }

private:
    void FinishHeldHangUp()
    {
        if (!hangUpHeld_ || this->ReceivePaused() || !Held.empty() || this->InBuffUsed() > 0) return;
        connected_ = false;
        Close();
        this->RaiseDisconnect();
    }

    bool open_ = false;
    bool connected_ = false;
    bool hangUpHeld_ = false;  // the host hung up while the reader had not taken everything
};

using FakeTcpPort = TFakePort<pf::TTcpPort>;
using FakeSerialPort = TFakePort<pf::TSerialPort>;

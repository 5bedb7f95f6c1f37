#include "session/send_path.h"

#include "hostcmd/mq_key_input.h"
#include "platform/app/timer.h"
#include "platform/app/window_link.h"
#include "platform/comm/serial_port.h"
#include "platform/comm/tcp_port.h"
#include "session/ports.h"
#include "session/trigger_settings.h"
#include "shell/families.h"
#include "shell/forms_windows.h"
#include "shell/gui_form.h"
#include "shell/logging.h"

#include <deque>
#include <memory>

TSendPath SendPath;

namespace {

// One unit of a paced send: a byte, or a telnet negotiation command of three bytes.
struct TPacedUnit
{
    std::string Bytes;
    bool Secret = false;
};

struct TPacer
{
    std::deque<TPacedUnit> Queue;
    std::unique_ptr<pf::TTimer> Timer;
    bool Pausing = false;  // the pause after the last byte is running
};
TPacer Pacer;

constexpr size_t CopyDataBlock = 100;

void BeforeSend()
{
    if (SendPath.OnBeforeSend) SendPath.OnBeforeSend();
}

void KeyMessage(unsigned char c)
{
    if (SendPath.SendKeyMessage)
        SendPath.SendKeyMessage(c);
    else
        mqKeyInputMsg(c);
}

void KeyMessages(const std::string& s)
{
    for (char c : s)
        KeyMessage(static_cast<unsigned char>(c));
}

void ToExternalEmulator(QWidget* sender, const std::string& s)
{
    const QString name = sender ? sender->windowTitle() : QString();
    if (s.empty()) {
        pf::SendCopyData(WindowLinks.VexmoorWindow, name, 0, s);
        return;
    }
    for (size_t at = 0; at < s.size(); at += CopyDataBlock)
        pf::SendCopyData(WindowLinks.VexmoorWindow, name, 0, s.substr(at, CopyDataBlock));
}

void LogClosed(const char* routine, size_t count)
{
    toLog(std::string(routine) + ":PortClosed;" + std::to_string(count) + " bytes not sent");
}

// The port of the connection; null before the session created its ports (nothing can be sent then).
pf::TPort* SessionPort()
{
    if (UsingSerialConnection()) return SessionPorts.ApdComPort1.get();
    return SessionPorts.ApdWinsockPort1.get();
}

bool PortOpen()
{
    pf::TPort* port = SessionPort();
    return port && port->IsOpen();
}

bool PacerBusy()
{
    return !Pacer.Queue.empty() || Pacer.Pausing;
}

void PacerTick();

void PacerArm()
{
    if (!Pacer.Timer) {
        Pacer.Timer = std::make_unique<pf::TTimer>();
        Pacer.Timer->SetEnabled(false);
        Pacer.Timer->OnTimer = [] { PacerTick(); };
    }
    Pacer.Timer->SetInterval(TrigSettings.InterCharDelay > 0 ? TrigSettings.InterCharDelay : 1);
    Pacer.Timer->SetEnabled(true);
}

// Writes the next unit; the pause after it runs on the timer. A port closed meanwhile drops the rest.
void PacerSendNext()
{
    TPacedUnit unit = std::move(Pacer.Queue.front());
    Pacer.Queue.pop_front();
    if (!PortOpen()) {
        size_t lost = unit.Bytes.size();
        for (const TPacedUnit& u : Pacer.Queue)
            lost += u.Bytes.size();
        LogClosed("OutputString", lost);
        Pacer.Queue.clear();
        Pacer.Pausing = false;
        if (Pacer.Timer) Pacer.Timer->SetEnabled(false);
        return;
    }
    SessionPort()->PutString(unit.Bytes, unit.Secret);
    Pacer.Pausing = true;
    PacerArm();
}

void PacerTick()
{
    if (Pacer.Queue.empty()) {
        Pacer.Pausing = false;
        Pacer.Timer->SetEnabled(false);
        return;
    }
    PacerSendNext();
}

void PacerQueue(const std::string& s, bool secret, bool split)
{
    const bool start = !PacerBusy();
    if (!split)
        Pacer.Queue.push_back({s, secret});
    else
        for (size_t i = 0; i < s.size(); ++i) {
            const auto b = static_cast<unsigned char>(s[i]);
            const bool command = b == 255 && i + 2 < s.size() &&
                                 static_cast<unsigned char>(s[i + 1]) >= 251 &&
                                 static_cast<unsigned char>(s[i + 1]) <= 254;
            const size_t len = command ? 3 : 1;
            Pacer.Queue.push_back({s.substr(i, len), secret});
            i += len - 1;
        }
    if (start && !Pacer.Queue.empty()) PacerSendNext();
}

}  // namespace

size_t PacedBytesWaiting()
{
    size_t n = 0;
    for (const TPacedUnit& u : Pacer.Queue)
        n += u.Bytes.size();
    return n;
}

bool TGUIform::OutputString(const std::string& text, bool secret)
{
    BeforeSend();
    if (Families.ExternalEmulatorMode) {
        ToExternalEmulator(this, text);
        return true;
    }
    // Either connection: only an open port takes the text.
    if (!PortOpen()) {
        LogClosed("OutputString", text.size());
        return false;
    }
    pf::TPort& port = *SessionPort();
    if (!SendPath.MQMsgRawMode) {
        KeyMessages(text);
        return true;
    }
    if (UsingSerialConnection()) return port.PutString(text, secret);
    if (TrigSettings.InterCharDelay > 0 && !text.empty()) {
        PacerQueue(text, secret, true);
        return true;
    }
    if (PacerBusy()) {
        PacerQueue(text, secret, false);
        return true;
    }
    return port.PutString(text, secret);
}

bool TGUIform::OutputChar(char c)
{
    BeforeSend();
    if (Families.ExternalEmulatorMode) {
        ToExternalEmulator(this, std::string(1, c));
        return true;
    }
    if (!SendPath.MQMsgRawMode) {
        KeyMessage(static_cast<unsigned char>(c));
        return true;
    }
    if (!UsingSerialConnection() && PacerBusy()) {
        PacerQueue(std::string(1, c), false, false);
        return true;
    }
    pf::TPort* port = SessionPort();
    if (!port || !port->PutChar(c)) {
        LogClosed("OutputChar", 1);
        return false;
    }
    return true;
}

void ResetSendPathForTests()
{
    SendPath = TSendPath{};
    Pacer.Queue.clear();
    Pacer.Pausing = false;
    Pacer.Timer.reset();
}

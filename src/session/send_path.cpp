/*
 * Sends text and single characters to the host by one of three routes. In external emulator mode
 * they go to the emulator's window as copy-data messages; otherwise, outside raw mode, each byte
 * becomes a key message; in raw mode they are written to the serial or network port. OutputString
 * and OutputChar run the before-send hook first and then test the routes in that order. True means
 * the route took the data, not that the host received it. SendPath holds hooks that can replace
 * the key message and the pause.
 */
#include "session/send_path.h"

#include "hostcmd/host_messages.h"
#include "hostcmd/mq_key_input.h"
#include "platform/app/window_link.h"
#include "platform/comm/serial_port.h"
#include "platform/comm/tcp_port.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "session/ports.h"
#include "session/trigger_settings.h"

#include <QThread>

TSendPath SendPath;

namespace {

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
    // The cast keeps bytes above 127 positive where char is signed: 0xE9 goes out as 233, not -23.
    for (char c : s)
        KeyMessage(static_cast<unsigned char>(c));
}

void ToExternalEmulator(QWidget* sender, const std::string& s)
{
    const QString name = sender ? sender->windowTitle() : QString();
    // The loop below would not run for an empty text, so it is sent here as one empty message.
    if (s.empty()) {
        pf::SendCopyData(WindowLinks.VexmoorWindow, name, 0, s);
        return;
    }
    // 250 bytes go out as 100, 100 and 50; substr shortens the last block by itself.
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

void PauseBetweenBytes(int ms)
{
    if (SendPath.Pause)
        SendPath.Pause(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace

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
    if (!HostMessages.MQMsgRawMode) {
        KeyMessages(text);
        return true;
    }
    if (UsingSerialConnection()) return port.PutString(text, secret);
    // The pause applies to the network only, as the serial port has already returned above.
    if (TrigSettings.InterCharDelay > 0 && !text.empty()) {
        // Byte by byte as OutputChar sends them, each followed by the pause; a secret stays a secret in
        // the trace. A port that fails in the middle drops the rest, logged.
        for (size_t i = 0; i < text.size(); ++i) {
            // The first byte's hook ran at the top, so the hook runs once per byte.
            if (i > 0) BeforeSend();
            // The port is tested again for each byte because it can close during a pause. If the
            // third of 5 bytes fails, i is 2 and 3 bytes are logged as not sent.
            if (!port.IsOpen() || !port.PutString(text.substr(i, 1), secret)) {
                LogClosed("OutputString", text.size() - i);
                return false;
            }
            PauseBetweenBytes(TrigSettings.InterCharDelay);
        }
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
    if (!HostMessages.MQMsgRawMode) {
        KeyMessage(static_cast<unsigned char>(c));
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
}

// The messages the client sends in the host message protocol, and the port every frame goes to.
#include "dataentry/build/data_entry_form.h"
#include "hostcmd/host_dialogs.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_fields.h"
#include "hostcmd/mq_frames.h"
#include "hostcmd/mq_key_input.h"
#include "hostcmd/mq_protocol.h"
#include "hostcmd/mq_session_setup.h"
#include "platform/app/application.h"
#include "platform/comm/serial_port.h"
#include "platform/comm/tcp_port.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/input_fields.h"
#include "services/records/logon_settings.h"
#include "services/records/main_window_settings.h"
#include "services/records/startup_values.h"
#include "session/ports.h"
#include "session/session_timers.h"

#include <QLineEdit>

#include <algorithm>
#include <sstream>

namespace {

std::string LastFrame;

// The port of the session's own connection: the serial port for "phone" and "comport", else the network
// port. Null before the session made its ports.
pf::TPort* mqPort()
{
    if (UsingSerialConnection()) return SessionPorts.ApdComPort1.get();
    return SessionPorts.ApdWinsockPort1.get();
}

// Writes a composed frame in one piece when the port's free output space takes it whole. The text part
// (after `clearBytes` bytes) is traced as asterisks when `secretText`. False, logged, when the frame was
// not written.
bool mqWriteFrame(const std::string& frame, std::size_t clearBytes = std::string::npos, bool secretText = false)
{
    const unsigned type = mqWordAt(frame, 2);
    if (frame.size() > static_cast<std::size_t>(mqOutFrameSize)) {
        toLog("mqFrameNotSent-TooLong;Type=" + std::to_string(type) + ";Len=" + std::to_string(frame.size()));
        return false;
    }
    // A host in raw mode reads plain terminal bytes: a frame would reach it as typed text. Only the
    // acknowledgement of the switch to raw mode belongs there.
    if (HostMessages.MQMsgRawMode && type != 20) {
        toLog("mqFrameNotSent-RawMode;Type=" + std::to_string(type));
        return false;
    }
    pf::TPort* port = mqPort();
    if (!port || !port->IsOpen() || port->OutBuffFree() < frame.size()) {
        toLog("mqFrameNotSent;Type=" + std::to_string(type) + ";Len=" + std::to_string(frame.size()));
        return false;
    }
    LastFrame = frame;
    if (!secretText || clearBytes >= frame.size()) return port->PutString(frame);
    // Two writes of one event-loop turn: the host receives the same bytes, the trace keeps the text
    // starred.
    return port->PutString(frame.substr(0, clearBytes)) && port->PutString(frame.substr(clearBytes), true);
}

TmqHeader OutHeader(unsigned type, std::size_t bodyLen, std::size_t textLen, std::size_t itemLen)
{
    TmqHeader h;
    h.MsgID = mqProtocol.LastMsgID;
    h.MsgType = static_cast<uint16_t>(type);
    h.textLen = static_cast<int16_t>(std::min<std::size_t>(textLen, 32767));
    h.ItemLen = static_cast<int16_t>(std::min<std::size_t>(itemLen, 32767));
    h.bodyLen = static_cast<int32_t>(bodyLen);
    return h;
}

std::string Frame(unsigned type, const std::string& body, const std::string& text, std::size_t itemLen)
{
    return mqPackOutHeader(OutHeader(type, body.size(), text.size(), itemLen)) + body + text;
}

std::string Padded(const std::string& s, std::size_t n)
{
    std::string out = s.substr(0, n);
    out.resize(n, ' ');
    return out;
}

std::string Trimmed(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

bool ValidBevel(int n)
{
    return n >= 1 && n <= MaxBevels && n <= InputFields.BevelCount;
}

// The control that edits field n: the special control for the kinds other than 0, else the edit box.
QWidget* FieldControl(int n)
{
    if (!ValidBevel(n)) return nullptr;
    const tBevels& b = InputFields.Bevels[n];
    if (b.Kind != 0 && b.SpecialCtrl) return b.SpecialCtrl;
    TDataEntryForm* form = DataEntryForm();
    return form ? qobject_cast<QWidget*>(form->Component(b.EditNdx)) : nullptr;
}

void SetFieldModified(int n, bool modified)
{
    QWidget* w = FieldControl(n);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setModified(modified);
        return;
    }
    if (w)
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            e->setModified(modified);
}

// The host field of the layout that input field n stands for, null when none.
const TmqField* LayoutOf(int n)
{
    return ValidBevel(n) ? mqField(InputFields.Bevels[n].HostFieldNo) : nullptr;
}

}  // namespace

const std::string& mqLastFrameSent()
{
    return LastFrame;
}

void mqKeyInputMsg(uint16_t key)
{
    mqWriteFrame(Frame(5, mqWord(1) + mqWord(0) + mqWord(key), "", 0));
}

void mqFieldLeaveMsg(const std::string& text, int fieldNdx, uint16_t key)
{
    // 1. A field the host holds the user in: cancel only gives the field the focus again.
    if (mqFieldEnter.field_Enter_Nobreak && key == 0x7FFE) {
        if (QWidget* w = FieldControl(fieldNdx)) w->setFocus();
        return;
    }
    // 2. The field's length: the layout's, else the input field's own.
    const TmqField* layout = LayoutOf(fieldNdx);
    int len = layout && layout->MaxLength > 0 ? layout->MaxLength : (ValidBevel(fieldNdx) ? InputFields.Bevels[fieldNdx].Len : 0);
    len = std::clamp(len, 0, mqOutFrameSize - 40);
    // 3. The target field the user is moving to, read once.
    int targetNum = 0, targetCol = 0, targetRow = 0;
    const int target = SessionTimers.TargetEditField;
    SessionTimers.TargetEditField = 0;
    if (target != 0 && target != InputFields.ActiveFieldNdx) {
        if (const TmqField* t = LayoutOf(target)) {
            targetNum = t->fieldNum;
            targetCol = std::max(0, t->stCol - 1);
            targetRow = std::max(0, t->stRow - 1);
        }
    }
    std::string body = mqWord(0) + mqWord(key) + mqWord(0) + mqWord(static_cast<unsigned>(targetNum)) + mqWord(0) +
                       mqWord(static_cast<unsigned>(targetCol)) + mqWord(static_cast<unsigned>(targetRow));
    body += std::string(6, '\0');
    const std::string fieldText = Padded(text, static_cast<std::size_t>(len));
    const bool sent = mqWriteFrame(Frame(13, body, fieldText, fieldText.size()));
    // 4. Only a field whose content went out counts as sent: otherwise the edit stays modified and the
    // field active, so the next leave sends it again.
    if (!sent) {
        toLog("mqFieldLeaveMsg-NotSent;Field=" + std::to_string(fieldNdx));
        SetFieldModified(fieldNdx, true);
        return;
    }
    SetFieldModified(fieldNdx, false);
    InputFields.ActiveFieldNdx = 0;
    if (SessionTimers.AutoNavTimer) SessionTimers.AutoNavTimer->SetEnabled(false);
}

void mqSendMouseInput(int button, int row, int col)
{
    const std::string body = mqWord(static_cast<unsigned>(button)) + std::string(6, '\0') +
                             mqWord(static_cast<unsigned>(row)) + mqWord(static_cast<unsigned>(col)) +
                             std::string(4, '\0');
    mqWriteFrame(Frame(19, body, "", 0));
}

void sendmqInputResults(int item, const std::string& text)
{
    const int number = mqSelectInit.Options[0] ? item + 1 : item;
    mqWriteFrame(Frame(21, mqWord(1) + mqWord(0) + mqWord(static_cast<unsigned>(number)), text, text.size()));
}

namespace {

std::string LocalIPBody()
{
    std::string b;
    for (uint8_t v : LogOn.LocalIPBytes)
        b.push_back(static_cast<char>(v));
    return b;
}

// The four numbers of the version text as four bytes (a missing or bad number is 0).
std::string VersionBytes(const std::string& version)
{
    std::string out;
    std::stringstream in(version);
    std::string part;
    while (out.size() < 4 && std::getline(in, part, '.')) {
        int v = 0;
        for (char c : part) {
            if (c < '0' || c > '9') break;
            v = std::min(255, v * 10 + (c - '0'));
        }
        out.push_back(static_cast<char>(v));
    }
    out.resize(4, '\0');
    return out;
}

}  // namespace

void mqLoginMsg()
{
    TGUIform* gui = MainWindow();
    const std::string user = gui ? gui->UserID : std::string();
    std::string text = user;
    std::size_t itemLen = user.size();
    if (MainWindowSettings.mqAddComputerNameToLogin) {
        const std::size_t n = std::max(user.size(), Startup.LocalComputerName.size());
        text = Padded(user, n) + Padded(Startup.LocalComputerName, n);
        itemLen = n;
    }
    const std::string body = LocalIPBody() + VersionBytes(Startup.AppVersion);
    mqWriteFrame(Frame(770, body, text, itemLen), mqHeaderSize + body.size(), true);
}

void mqLoginReplyMsg()
{
    TGUIform* gui = MainWindow();
    const std::string password = gui ? gui->UserPassword : std::string();
    const std::string body = LocalIPBody();
    mqWriteFrame(Frame(772, body, password, password.size()), mqHeaderSize + body.size(), true);
}

void sendNewPasswordMsg(const std::string& oldPassword, const std::string& newPassword)
{
    const std::size_t n = std::max(oldPassword.size(), newPassword.size());
    const std::string text =
        Trimmed(oldPassword).empty() ? Padded(newPassword, n) : Padded(oldPassword, n) + Padded(newPassword, n);
    mqWriteFrame(Frame(776, "", text, n), mqHeaderSize, true);
}

void mqSendStillHereMsg()
{
    mqWriteFrame(Frame(779, "", "", 0));
}

void mqSendToRawAcknowledgeMsg()
{
    if (!MqSessionSettings.mqSendRawAcknowledge) return;
    mqWriteFrame(Frame(20, std::string(2, '\0'), "", 0));
}

void mqSendFromRawAcknowledgeMsg()
{
    if (!MqSessionSettings.mqSendRawAcknowledge) return;
    // The marker is no frame: it goes out as it is, now that message mode holds.
    const std::string marker = "\xff\xfemqinit\xfe\xff";
    pf::TPort* port = mqPort();
    if (!port || !port->IsOpen() || port->OutBuffFree() < marker.size()) {
        toLog("mqFrameNotSent;mqinit");
        return;
    }
    LastFrame = marker;
    port->PutString(marker);
}

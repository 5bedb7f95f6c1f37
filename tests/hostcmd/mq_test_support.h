// Frames of the host message protocol written out byte by byte for the tests, independent of the
// program's own frame code: 20-byte big-endian header, body, text.
#pragma once

#include "hostcmd/host_messages.h"
#include "hostcmd/mq_fields.h"
#include "hostcmd/mq_host_buttons.h"
#include "hostcmd/mq_key_input.h"
#include "hostcmd/mq_protocol.h"
#include "hostcmd/mq_session_setup.h"
#include "services/not_yet_built.h"
#include "services/packet_table_setup.h"
#include "services/records/input_fields.h"
#include "session/receive_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

inline std::string W(unsigned v)
{
    return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

inline std::string L(unsigned long v)
{
    return W(static_cast<unsigned>(v >> 16)) + W(static_cast<unsigned>(v & 0xFFFF));
}

// A received message: id, type, body and text; the header's lengths are the body's and the text's unless
// given (negative values go in as their 16- or 32-bit two's complement).
inline std::string Msg(unsigned type, const std::string& body = "", const std::string& text = "", unsigned id = 0,
                       long textLen = -100000, long bodyLen = -100000)
{
    const long t = textLen == -100000 ? static_cast<long>(text.size()) : textLen;
    const long b = bodyLen == -100000 ? static_cast<long>(body.size()) : bodyLen;
    return W(id) + W(type) + W(0) + W(static_cast<unsigned>(t) & 0xFFFF) + W(static_cast<unsigned>(t) & 0xFFFF) +
           W(0) + L(static_cast<unsigned long>(b) & 0xFFFFFFFFul) + L(0) + body + text;
}

inline const std::string MqinitMarker = std::string("\xff\xfemqinit\xfe\xff", 10);

// The marker as the host receives it over telnet: every 0xFF doubled.
inline const std::string MqinitOnTheWire = std::string("\xff\xff\xfemqinit\xfe\xff\xff", 12);

class MqFixture : public ReceiveFixture
{
protected:
    void SetUp() override
    {
        ReceiveFixture::SetUp();
        MqSessionSettings.mqSendRawAcknowledge = true;
        DefinePacketTable();  // packet 26 is the "mqinit" marker
        pf::Application().RegisterForm(&Form);
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver(nullptr);
        ReceiveFixture::TearDown();
    }
    int Reached(const std::string& routine) const
    {
        return static_cast<int>(std::count(reached.begin(), reached.end(), routine));
    }
    // One run of the dispatcher, as the idle machine's feed step makes it.
    void Run() { mqHandleTriggerAvail(&Form); }
    // What the host received since the last call.
    std::string TakeSent()
    {
        std::string s = Sent();
        if (tcpPort) tcpPort->Sent.clear();
        if (serialPort) serialPort->Sent.clear();
        return s;
    }
    // Into message mode as a host would switch: its marker, then the echo taken away.
    void EnterMessageMode()
    {
        Deliver(MqinitMarker);
        Run();
        ASSERT_FALSE(HostMessages.MQMsgRawMode);
        TakeSent();
    }

    std::vector<std::string> reached;
};

// In message mode, with a received message whose id 0x0102 every outgoing one then carries.
class MqSendingFixture : public MqFixture
{
protected:
    void SetUp() override
    {
        MqFixture::SetUp();
        ResetInputFieldsForTests();
        InputFields.ActiveFieldNdx = 0;
        ResetmqFieldsForTests();
        EnterMessageMode();
        Deliver(Msg(0, "", "", 0x0102));
        Run();
        TakeSent();
    }
    void TearDown() override
    {
        ResetInputFieldsForTests();
        InputFields.ActiveFieldNdx = 0;
        ResetmqFieldsForTests();
        MqFixture::TearDown();
    }
    // The header the client writes: id 0x0102, type, text and item length, body length.
    static std::string Out(unsigned type, unsigned textLen, unsigned itemLen, unsigned bodyLen)
    {
        return W(0x0102) + W(type) + W(0) + W(textLen) + W(itemLen) + W(0) + W(0) + W(bodyLen) + L(0);
    }
    // A key message for host key code `key`.
    static std::string KeyMsg(unsigned key) { return Out(5, 0, 0, 6) + W(1) + W(0) + W(key); }
    // Host field `hostField` of the layout as field `bevel` of the input-field table.
    static void LayoutField(int bevel, int hostField, int row, int col, int len, int fieldNum)
    {
        TmqField& f = mqFields.Fields[hostField];
        f.stRow = row, f.stCol = col, f.MaxLength = static_cast<uint16_t>(len), f.fieldNum = fieldNum;
        InputFields.Bevels[bevel].HostFieldNo = hostField;
        InputFields.Bevels[bevel].Len = len;
        InputFields.BevelCount = std::max(InputFields.BevelCount, bevel);
    }
};

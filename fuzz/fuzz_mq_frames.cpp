// libFuzzer target: the host message protocol's reader (mqHandleTriggerAvail) over a host stream that
// arrives in pieces, as the receive road hands them over: each piece goes into the receive ring and the
// terminal feed, then the reader runs. The stream is raw terminal bytes, "mqinit" markers and frames
// with any lengths. After every run the reader's accounting must hold: it only ever moves forward, it
// never reads past what arrived, the bytes it has not taken are exactly the ring's unread ones, and the
// terminal was never given more than arrived; a frame it took has lengths its buffers hold.
//
// Option bytes: a: bit 0 start in message mode, bit 1 start 7 bytes before the ring's end, bit 2 the
// protocol acknowledges (its initialisation ran), bits 4-7 the piece size (1, 2, 3, 5, 8, ... bytes);
// b: bit 0 a second reader run after each piece.
#include "fuzz_app.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

#include "hostcmd/host_messages.h"
#include "hostcmd/mq_fields.h"
#include "hostcmd/mq_host_buttons.h"
#include "hostcmd/mq_key_input.h"
#include "hostcmd/mq_protocol.h"
#include "hostcmd/mq_session_setup.h"
#include "hostcmd/packet_handlers.h"
#include "hostcmd/packets.h"
#include "platform/app/dialogs.h"
#include "services/logging.h"
#include "services/packet_table_setup.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/receive_ring.h"
#include "session/session_terminal.h"

#include <string>

namespace {

void ResetAll()
{
    ResetHostMessagesForTests();
    ResetmqProtocolForTests();
    ResetmqKeyQueueForTests();
    ResetmqBtnsForTests();
    ResetmqFieldsForTests();
    ResetMqSessionSettingsForTests();
    ResetReceiveRingForTests();
    ResetPacketsForTests();
    ResetPacketHandlersForTests();
    ResetFamiliesForTests();
    ResetDataArrivalForTests();
    ResetIdleMachineForTests();
    ResetLatePendingForTests();
}

void CheckAccounting(long long arrived, long long readBefore)
{
    const TmqProtocol& p = mqProtocol;
    FUZZ_CHECK(p.ReadOffset >= readBefore, "the reader moved backwards");
    FUZZ_CHECK(p.ReadOffset <= arrived, "the reader read past what arrived");
    FUZZ_CHECK(p.PieceOffset == arrived, "the feed's count is not what arrived");
    FUZZ_CHECK(arrived - p.ReadOffset == ReceiveRing.Unread(), "the reader's count and the ring disagree");
    FUZZ_CHECK(p.TermFedTo <= arrived, "the terminal was given bytes that never arrived");
    FUZZ_CHECK(ReceiveRing.nB1first >= 1 && ReceiveRing.nB1first <= ReceiveRingSize, "nB1first outside the ring");
    FUZZ_CHECK(p.InHeader.textLen >= 0 && p.InHeader.bodyLen >= 0 && p.InHeader.bodyLen <= mqBodyBufferSize,
               "a frame with impossible lengths was taken");
    FUZZ_CHECK(p.Body.size() <= static_cast<std::size_t>(mqBodyBufferSize), "the body is past its buffer");
    FUZZ_CHECK(p.Text.size() <= static_cast<std::size_t>(mqTextBufferSize), "the text is past its buffer");
}

}  // namespace

void FuzzMqFramesInit()
{
    selvane::fuzz::EnsureApplication();
}

void FuzzMqFramesOne(const std::uint8_t* data, std::size_t size)
{
    ResetAll();
    LogState.LoggingEnabled = false;
    // A wrong old password answers with a message box: answered at once.
    const pf::TDialogResponder previous = pf::CurrentDialogResponder();
    pf::SetDialogResponder([](const pf::TDialogRequest&, QString*) { return static_cast<int>(pf::mrOk); });
    selvane::fuzz::TInput input(data, size);
    const std::uint8_t a = input.Byte(), b = input.Byte();
    static const std::size_t PieceSizes[16] = {1, 2, 3, 5, 8, 13, 20, 21, 34, 55, 89, 144, 233, 377, 610, 4096};
    const std::size_t piece = PieceSizes[a >> 4];
    HostMessages.MQMsgRawMode = !input.Bit(a, 0);
    if (input.Bit(a, 1)) ReceiveRing.nB1first = ReceiveRing.nB1next = ReceiveRingSize - 6;
    MqSessionSettings.mqSendRawAcknowledge = input.Bit(a, 2);
    DefinePacketTable();
    if (!CreateTerminal1(pf::etANSI, 25, 80)) {
        pf::SetDialogResponder(previous);
        return;
    }
    Screen.ScreenRows = 25;
    Screen.ScreenCols = 80;

    const selvane::fuzz::TInputMainWindow form;
    const std::string stream = input.Rest();
    long long arrived = 0;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        std::string chunk = stream.substr(at, piece);
        // As the receive road takes it: what fits in the ring.
        const std::size_t room = static_cast<std::size_t>(ReceiveRing.Room());
        if (chunk.size() > room) chunk.resize(room);
        for (char c : chunk)
            ReceiveRing.Put(static_cast<unsigned char>(c));
        mqTerminalPiece(chunk);
        arrived += static_cast<long long>(chunk.size());
        for (int run = 0; run < (input.Bit(b, 0) ? 2 : 1); ++run) {
            const long long before = mqProtocol.ReadOffset;
            mqHandleTriggerAvail(&*form);
            CheckAccounting(arrived, before);
        }
    }
    ResetAll();
    DestroyTerminal1();
    pf::SetDialogResponder(previous);
}

SELVANE_FUZZ_ENTRY(FuzzMqFramesInit, FuzzMqFramesOne)

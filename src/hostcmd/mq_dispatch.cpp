// The host message protocol's dispatcher: whole messages out of the receive ring, each type's handling,
// the end of a burst, and the switches between raw mode and message mode.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_paint.h"
#include "hostcmd/host_dialogs.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_handlers.h"
#include "hostcmd/mq_host_buttons.h"
#include "hostcmd/mq_key_input.h"
#include "hostcmd/mq_protocol.h"
#include "hostcmd/mq_session_setup.h"
#include "navigation/browse_idle_services.h"
#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/app/timer.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "services/gui_form.h"
#include "platform/ini/ini_file.h"
#include "services/config_files.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/message_boxes.h"
#include "services/records/current_screen.h"
#include "services/records/packet_table.h"
#include "services/records/session_settings.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/receive_ring.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/update_curr_screen.h"

#include <QLineEdit>

#include <algorithm>

// The state shared by the port's feed and the reader. PieceOffset, ReadOffset and TermFedTo are
// positions in the received stream: how far bytes have arrived, been read, and been drawn or
// skipped by the terminal. Comparing them keeps a raw byte from being drawn twice.
TmqProtocol mqProtocol;

namespace {

constexpr int mqInitPacket = 26;
const std::string mqInitMarker = "\xff\xfemqinit\xfe\xff";

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

// One byte through a matcher of the "mqinit" marker: the new count of marker bytes matched (10: all).
int StepMarker(int matched, unsigned char byte)
{
    // A count left at the full length starts over, so the byte after a marker is compared with the
    // marker's first byte.
    if (matched >= static_cast<int>(mqInitMarker.size())) matched = 0;
    if (byte == static_cast<unsigned char>(mqInitMarker[static_cast<std::size_t>(matched)])) return matched + 1;
    // The byte that breaks a match may begin a new one: FF FF FE gives the counts 1, 1, 2. Falling
    // back to 1 or 0 is enough, because FF stands in the marker only at its first and last place.
    return byte == static_cast<unsigned char>(mqInitMarker[0]) ? 1 : 0;
}

void BellsAsConfigured()
{
    // Undoes the silence that mqFromRawPacket sets for message mode. A missing key means on; any
    // text other than exactly "True" means off.
    TermBufferState.SoundBell = ConfigIni().ReadString("Application", "SoundBell", "True") == "True";
}

void ClearTerminalBuffer()
{
    if (Terminal1.Buffer) Terminal1.Buffer->ClearPage();
}

// Messages 2, 20 and 41: the host hands the terminal over to plain bytes.
void EnterRawMode()
{
    TmqProtocol& p = mqProtocol;
    // Zero means that no interval is running, which is how ScreenUpdateIntervalExpired reads it.
    DataArrival.mqScreenUpdateTime = 0;
    HostMessages.MQMsgRawMode = true;
    // Tells raw mode ordered by the host from the raw mode a session starts in; AfterRawBytes
    // opens the raw view only for the former.
    p.mqRawHandedOver = true;
    p.FeedMarkerNdx = 0;
    showMQNTrawModeEdit();
    p.HTMLMenuShowing = false;
    BellsAsConfigured();
}

void ResetCaretAfterInit()
{
    FinderSettings.ShowTheCaret = SessionSettings.ShowCursorSetting;
    DECaretTimer().SetEnabled(FinderSettings.ShowTheCaret);
    DEPaint.CaretRow = Screen.CursorRow;
    DEPaint.CaretCol = Screen.CursorCol;
}

// Sessions nest. With a count of 2 the inner one ends, its predecessor is popped and the host gets
// the acknowledgement; with a count of 1 nothing is left to go back to, and the connection ends.
void ShutdownMsg(TGUIform& form)
{
    TmqProtocol& p = mqProtocol;
    EnterRawMode();
    mqClearCurrentState();
    mqPopSessionState();
    ClearTerminalBuffer();
    --p.mqSessionCount;
    if (p.mqSessionCount > 0) {
        mqSendToRawAcknowledgeMsg();
        return;
    }
    // EnterRawMode has just set this; clearing it keeps AfterRawBytes from opening the raw view
    // for a connection that is closing.
    p.mqRawHandedOver = false;
    form.DisconnectBtnClick();
}

void ToRawMsg()
{
    EnterRawMode();
    ClearTerminalBuffer();
    // The save must precede the clearing, or an empty state would be kept. ClearScreenAndSession
    // restores the saved one when the host comes back with a message other than a session start.
    mqSaveSession();
    mqClearCurrentState();
    mqSendToRawAcknowledgeMsg();
}

void RawPositionMsg()
{
    mqRawPositionMsg();
    EnterRawMode();
    mqSendToRawAcknowledgeMsg();
}

// The big-endian word in body bytes 1 and 2; `whenShort` when the body is shorter.
unsigned BodyWord(unsigned whenShort)
{
    const TmqProtocol& p = mqProtocol;
    return p.InHeader.bodyLen < 2 ? whenShort : mqWordAt(p.Body, 0);
}

void NewPasswordAnswerMsg(TGUIform& form)
{
    TmqProtocol& p = mqProtocol;
    // Answer 1 sets the flag without counting a try. Any other answer, and a body too short to
    // hold a word, counts as a wrong old password.
    if (BodyWord(0) == 1) {
        LatePending.mqNewPasswordPending = true;
        return;
    }
    ++p.mqOldPasswordTries;
    // Tries 1 to 3 warn and set the flag again; the fourth disconnects. mqConnectionOpened puts
    // the count back to 0.
    if (p.mqOldPasswordTries <= 3) {
        MessageDlgCentred("Error - Old Password Incorrect.  Please try again.", pf::TMsgDlgType::Error, pf::mbOK, 0);
        LatePending.mqNewPasswordPending = true;
        return;
    }
    MessageDlgCentred("Error - Old Password Incorrect.  Please contact your System Administrator.",
                      pf::TMsgDlgType::Error, pf::mbOK, 0);
    form.DisconnectBtnClick();
}

// Message 3's cut of a continuous stream of screen updates.
bool ScreenUpdateIntervalExpired()
{
    const double t = DataArrival.mqScreenUpdateTime;
    // With a start of 10 and an interval of 2 this turns true from 12 on.
    return t != 0 && ElapsedSinceFirstCall() - t >= DataArrival.mqScreenUpdateInterval;
}

// The handling of the catalogue for one fetched message; true when the run must end after it.
bool HandleMessage(TGUIform& form, int type)
{
    TmqProtocol& p = mqProtocol;
    // The frame has left the ring before this runs, so a type that is ignored or only logged costs
    // nothing more: reading goes on at the next message.
    switch (type) {
    case 0: break;
    case 1:  // session start
        ++p.mqSessionCount;
        mqInitMsg();
        ResetCaretAfterInit();
        break;
    case 2: ShutdownMsg(form); break;
    case 3:
        mqDrawScreenMsg();
        mqTimerStart();
        // Message 3 alone can end the run, so that a host which never stops sending updates still
        // gets its end-of-burst processing.
        return ScreenUpdateIntervalExpired();
    case 4:
        mqCursorMsg();
        mqTimerStart();
        break;
    case 6: mqPopupInitMsg(); break;
    case 7: mqPopupEndMsg(); break;
    case 8: mqMenuInitMsg(); break;
    case 9: mqMenuEndMsg(); break;
    case 10:
        mqFieldLayoutMsg();
        mqTimerStart();
        break;
    case 11: case 14: case 15: case 16: case 19: case 37: case 257: case 262: case 768: break;
    case 12: FieldEnterMsg(); break;
    case 17:
        mqSelectInitMsg();
        // A new list has come in place of the one that doEndOfMsgsProcessing marked for hiding, so
        // the request is withdrawn.
        p.HideSelectListPending = false;
        break;
    case 18: mqSelectEndMsg(); break;
    case 20: ToRawMsg(); break;
    case 22: mqButtonDefineMsg(); break;
    case 23:
        mqButtonOpMsg();
        mqTimerStart();
        break;
    case 24: toLog("inputPopup"); break;
    case 36: mqMiscCommandMsg(); break;
    case 38: mqUserMsg(); break;
    case 39: mqStatusTextMsg(); break;
    case 40: ClearStatusMsg(); break;
    case 41: RawPositionMsg(); break;
    case 42: mqMemoEditorMsg(); break;
    case 43: mqMemoTextMsg(); break;
    case 770: LatePending.mqLoginPending = true; break;
    case 772: LatePending.LoginReplyPending = true; break;
    case 773:
        // A body too short for a word reads as 1 and so asks for the log-in; only 2 asks for a new
        // password.
        if (BodyWord(1) == 2)
            LatePending.mqNewPasswordPending = true;
        else
            LatePending.mqLoginPending = true;
        break;
    case 775: mqLoginReplyMsg(); break;
    case 777: NewPasswordAnswerMsg(form); break;
    case 778: mqSendStillHereMsg(); break;
    default: toLog("InvalidMQMsgIn.MsgType=" + std::to_string(type)); break;
    }
    return false;
}

// The first whole message after the host came back from raw mode: a blank screen, and the interrupted
// session continued or a new one begun.
void ClearScreenAndSession(int type)
{
    for (int r = 1; r <= Screen.ScreenRows; ++r)
        for (int c = 1; c <= Screen.ScreenCols; ++c)
            Screen.CurrScreenChars(r, c) = ' ';
    // A session start nests: the interrupted session is pushed before the live state is cleared,
    // and ShutdownMsg pops it when the new one ends.
    if (type == 1) {
        mqPushSessionState();
        mqClearCurrentState();
        return;
    }
    // A slot never saved (the host went raw by message 41, which saves nothing) restores nothing: the
    // live buttons, pop-ups and fields stay.
    if (!mqSavedSessionInUse()) {
        toLog("mqSavedSession.inUse-NotTrue;NotRestored");
        return;
    }
    mqRestoreSession();
}

// The raw-mode step for one byte: the terminal gets it unless the port's feed drew it already, the packet
// matcher sees it. True while no part of an "mqinit" marker is pending.
bool RawByte(TGUIform& form, bool& drew)
{
    TmqProtocol& p = mqProtocol;
    TReceiveRing& ring = ReceiveRing;
    const unsigned char byte = ring.nB1[static_cast<std::size_t>(ring.nB1first)];
    ring.nB1first = TReceiveRing::NextSlot(ring.nB1first);
    const long long offset = p.ReadOffset++;
    // Bytes below TermFedTo were already drawn by mqTerminalPiece. With TermFedTo at 500, byte 499
    // goes to the packet matcher only, while byte 500 is drawn here and moves the mark to 501.
    if (offset >= p.TermFedTo) {
        if (Terminal1.Buffer) Terminal1.Buffer->ProcessHostChar(byte);
        p.FeedMarkerNdx = StepMarker(p.FeedMarkerNdx, byte);
        p.TermFedTo = offset + 1;
        drew = true;
    }
    // The reader has passed the marker the feed stopped at, so the feed is no longer held back by
    // it.
    if (p.MarkerEnd >= 0 && p.ReadOffset >= p.MarkerEnd) p.MarkerEnd = -1;
    // StuffChar is how the byte reaches CheckPackets.
    Packets.StuffChar = byte;
    form.CheckPackets();
    return MyPacket(mqInitPacket).pStartNdx <= 1;
}

// While resynchronising after a bad frame: bytes are dropped up to and including the next "mqinit"
// marker, which then acts as the packet would.
void ResyncByte(TGUIform& form)
{
    TmqProtocol& p = mqProtocol;
    TReceiveRing& ring = ReceiveRing;
    const unsigned char byte = ring.nB1[static_cast<std::size_t>(ring.nB1first)];
    ring.nB1first = TReceiveRing::NextSlot(ring.nB1first);
    // The terminal's mark moves along with the reader, so that dropped bytes are not drawn later.
    p.TermFedTo = ++p.ReadOffset;
    p.FeedMarkerNdx = StepMarker(p.FeedMarkerNdx, byte);
    if (p.FeedMarkerNdx == static_cast<int>(mqInitMarker.size())) {
        p.FeedMarkerNdx = 0;
        toLog("mqResync-mqinit");
        // This also ends the resynchronising, so the next byte is read as the start of a header.
        mqFromRawPacket(form);
    }
}

void RejectFrame(const TmqHeader& h)
{
    TmqProtocol& p = mqProtocol;
    toLog("BadMQMsgIn.MsgType=" + std::to_string(h.MsgType) + ";bodyLen=" + std::to_string(h.bodyLen) +
          ";textLen=" + std::to_string(h.textLen) + ";SkipToMqinit");
    // With impossible lengths the end of the frame is unknown, and so is the start of the next
    // one; only a marker gives a sure place to go on. The ring is not advanced here, so the search
    // begins with the bad header's own bytes.
    p.mqResyncing = true;
    p.FeedMarkerNdx = 0;
}

// After the bytes of a raw-mode run: the raw terminal view of a host that handed the terminal over.
void AfterRawBytes(TGUIform& form, bool rawIdle)
{
    TmqProtocol& p = mqProtocol;
    if (Terminal1.Buffer) Terminal1.Buffer->Refresh();
    // A marker that has only partly arrived is not screen content, so the view waits until the
    // bytes prove to be one or the other.
    if (!p.mqRawHandedOver || !rawIdle || p.HTMLMenuShowing) return;
    // The raw view is already open and only needs its display and cursor brought up to date.
    if (DataArrival.RawTermMode) {
        form.DETriggerReceived();
        if (TDataEntryForm* de = DataEntryForm()) {
            de->UpdateDisplay();
            de->MoveTTYCursor(Screen.CursorRow, Screen.CursorCol);
        }
        return;
    }
    // Noted before RawTermStart, so that it tells which form was showing when the raw view began.
    IdleMachine.ReturnForm = BrowseFormVisible() ? 2 : 0;
    form.RawTermStart();
    if (TDataEntryForm* de = DataEntryForm()) de->DEPanel1Invalidate();
}

// Looks at rows 1 to 24 and columns 1 to 80 whatever the screen's size. Any character but a space,
// a zero byte included, makes the screen count as not blank. The loop does not stop at the first
// such row, because each row is logged.
bool AllRowsBlankAfterLoggingThem()
{
    WriteLogLine("Screen text start");
    bool allBlank = true;
    for (int r = 1; r <= 24; ++r) {
        std::string row(80, ' ');
        for (int c = 1; c <= 80; ++c)
            row[static_cast<std::size_t>(c - 1)] = static_cast<char>(Screen.CurrScreenChars(r, c));
        if (row.find_first_not_of(' ') != std::string::npos) allBlank = false;
        WriteLogLine(row);
    }
    WriteLogLine("Screen text end");
    return allBlank;
}

}  // namespace

// One run of the reader: it takes single bytes in raw mode and whole messages otherwise, until the
// ring is empty, a message is incomplete or the run is cut short. Then it decides whether the
// burst has ended, and doEndOfMsgsProcessing turns the burst into display work.
void mqHandleTriggerAvail(TGUIform* form)
{
    if (!form) form = MainWindow();
    if (!form) return;
    TmqProtocol& p = mqProtocol;
    THostMessages& mq = HostMessages;
    TReceiveRing& ring = ReceiveRing;
    // 1.
    const bool headerReady = ring.Unread() >= mqHeaderSize;
    p.mqPassivelyWaitingForKeyboardInput = false;
    bool intervalExpired = false, userMsgBail = false, rawIdle = false, sawRaw = false, drew = false;
    int prevType = 0;
    // 2., 3.
    if (!headerReady && !mq.MQMsgRawMode && !p.mqResyncing) {
        // Raw mode and resynchronising work on single bytes, so only message mode needs a full
        // header to begin.
        toLog("Header_not_in_buffer");
    } else {
        while (!ring.Empty() && !intervalExpired) {
            // The mode is tested anew on each turn because the byte or message before may have
            // switched it: raw bytes, a marker and the messages behind it can all lie in one run.
            if (mq.MQMsgRawMode) {
                sawRaw = true;
                rawIdle = RawByte(*form, drew);
                continue;
            }
            if (p.mqResyncing) {
                ResyncByte(*form);
                continue;
            }
            if (ring.Unread() < mqHeaderSize) {
                toLog("MQ-HeaderNotComplete");
                break;
            }
            // The header is only looked at. The read position moves once the whole message is
            // there, so each break below leaves the message in the ring for a later run.
            const TmqHeader h = mqReadHeaderAt(ring, ring.nB1first);
            const int type = h.MsgType;
            // Message 778 can come at any point, so it neither counts as the burst's last message
            // nor, further down, ends the wait for a key.
            if (type != 778) p.mqLastMsgType = type;
            // The lengths must be checked before they are used to work out positions in the ring.
            if (!mqLengthsValid(h)) {
                RejectFrame(h);
                continue;
            }
            const long long total = mqHeaderSize + static_cast<long long>(h.textLen) + h.bodyLen;
            const int end = mqRingAdvance(ring.nB1first, total);
            // A user message that is not the first of its run waits until the messages before it
            // are displayed. For 3 followed by 38, this run handles 3 and stops; a later run
            // begins with 38, when prevType is 0, and handles it.
            if (type == 38 && prevType != 0) {
                userMsgBail = true;
                break;
            }
            prevType = type;
            if (!mqMessageComplete(ring.nB1first, ring.nB1next, end)) {
                toLog("MQ-WaitForEntireMessage");
                break;
            }
            // Fetch: both buffers zeroed, then the body and the text from their start.
            p.InHeader = h;
            p.Body = mqRingBytes(ring, mqRingAdvance(ring.nB1first, mqHeaderSize), h.bodyLen);
            p.Text = mqRingBytes(ring, mqRingAdvance(ring.nB1first, mqHeaderSize + h.bodyLen), h.textLen);
            // Padding with zeros lets a handler read a fixed position beyond a short body and find
            // 0 there.
            if (p.Body.size() < static_cast<std::size_t>(mqBodyBufferSize)) p.Body.resize(mqBodyBufferSize, '\0');
            if (p.Text.size() < static_cast<std::size_t>(mqBodyBufferSize)) p.Text.resize(mqBodyBufferSize, '\0');
            p.LastMsgID = h.MsgID;
            // Moved on before the handling, so that a run started while a handler has a message
            // box open begins at the next message.
            ring.nB1first = end;
            p.ReadOffset += total;
            // Message bytes do not go to the terminal; moving its mark past them lets drawing
            // resume at the first raw byte that follows.
            p.TermFedTo = std::max(p.TermFedTo, p.ReadOffset);
            if (p.MarkerEnd >= 0 && p.ReadOffset >= p.MarkerEnd) p.MarkerEnd = -1;
            if (mq.mqClearScreenPending) {
                // Done before the message is handled, so that it draws on the blanked screen and
                // works on the right session.
                mq.mqClearScreenPending = false;
                ClearScreenAndSession(type);
            }
            if (type != 778) mq.mqWaitingForKeyboardInput = false;
            p.mqBurstInProgress = true;
            intervalExpired = HandleMessage(*form, type);
        }
        // 5.
        if (mq.MQMsgRawMode && sawRaw) {
            // Done once for the whole run, and only when bytes were drawn here rather than by the
            // port's feed.
            if (drew) {
                Screen.NeedToUpdateCurrScreen = true;
                form->UpdateCurrScreen();
            }
            AfterRawBytes(*form, rawIdle);
        }
    }
    // 6.
    const int last = p.mqLastMsgType;
    // A burst ends only with an empty ring and at least one message since the last end (0 means
    // none). Types 12, 17 and those above 250 then end it by themselves; after a 3, for example,
    // the protocol must also wait for a key or have asked for the screen to be drawn.
    p.mqBurstEnded = ring.Empty() && last > 0 &&
                     (mq.mqWaitingForKeyboardInput || p.mqDrawScreen || last == 12 || last == 17 || last > 250);
    // 7.
    if (p.mqBurstEnded || intervalExpired || userMsgBail) {
        doEndOfMsgsProcessing(form);
        // If the burst ended as well, the ring is empty and there is nothing to come back for.
        // Otherwise the flag keeps the feed pending, so that the rest does not wait for new bytes
        // from the host.
        if (intervalExpired && !p.mqBurstEnded) {
            toLog("1BailedEarly-mqDataReceived:=True");
            Pending.PacketFeedPending = true;
        }
        if (userMsgBail) {
            toLog("2BailedEarly-mqDataReceived:=True");
            Pending.PacketFeedPending = true;
        }
    }
}

// Turns what the handlers left pending into display work once the messages are through, not after
// each one. A full-screen menu, or one that is active, keeps steps 8 to 11 from running, and their
// requests stay set for a later call.
void doEndOfMsgsProcessing(TGUIform* form)
{
    TmqProtocol& p = mqProtocol;
    if (!form) form = MainWindow();
    // 1.
    mqTimerStop();
    p.mqBurstInProgress = false;
    DataArrival.mqScreenUpdateTime = 0;
    p.mqProtocolActive = true;
    p.mqDrawScreen = false;
    // Kept here because the last step zeroes mqLastMsgType, which is how the next run sees that no
    // message has come since.
    p.mqBurstLastMsgType = p.mqLastMsgType;
    // 2.
    if (p.mqLastMsgType != 17 && mqSelectListVisible()) p.HideSelectListPending = true;
    // 3.
    mqDeleteShowBtns();
    // 4.
    if (p.mqMenuInitMsgRcvd) {
        p.mqMenuInitMsgRcvd = false;
        // The menu goes to exactly one of the two displays, embedded or full screen.
        p.mqEmbeddedMenuInitDisplayPending = p.mqEmbeddedMenu;
        p.mqFullScreenMenuInitDisplayPending = !p.mqEmbeddedMenu;
        if (!p.mqEmbeddedMenu) {
            DEFormState.MenuSWpanelClosePending = true;
            ClearEmbeddedPageRequest();
        }
    }
    // 5.
    if (p.mqMenuEndRcvd) {
        p.mqMenuEndRcvd = false;
        // An embedded menu about to be shown still needs the panel, so a menu end in the same
        // burst must not close it.
        if (!p.mqEmbeddedMenuInitDisplayPending) HostMessages.mqMenuPanelClosePending = true;
    }
    int& termMode = CurrScreenRefresh.TermMode;
    // 6.
    if (p.mqEmbeddedMenuInitDisplayPending && form) {
        // The data-entry screen is handled right here, ahead of the menu, so its own pending
        // request is dropped.
        Pending.DataEntryScreenReady_Pending = false;
        form->HandleDataEntryScreenReady();
        p.mqEmbeddedMenuInitDisplayPending = false;
        // The old mode must be saved before the next line overwrites it.
        DataArrival.PrevTermMode = termMode;
        termMode = 1;
        form->NavTriggerReceived();
    }
    // 7.
    if (p.mqFullScreenMenuInitDisplayPending) {
        p.mqFullScreenMenuInitDisplayPending = false;
        DataArrival.PrevTermMode = termMode;
        termMode = 1;
        DataArrival.MenuTriggerReceived = true;
        LookupPanelHide(0);
        mqCloseFirstVisibleMemo();
    } else if (!p.mqMenuActive && form) {
        // 8. to 11.
        const bool allBlank = AllRowsBlankAfterLoggingThem();
        if (p.mqDETriggerPending) {
            p.mqDETriggerPending = false;
            form->DETriggerReceived();
        }
        // On a blank screen this request stays set for a later burst, whereas the screen update
        // below is dropped.
        if (p.mqButtonOpDisplayPending && !allBlank) {
            p.mqButtonOpDisplayPending = false;
            form->DETriggerReceived();
        }
        if (p.mqScreenUpdateDisplayPending) {
            p.mqScreenUpdateDisplayPending = false;
            if (!allBlank) form->DETriggerReceived();
        }
    }
    // 12.
    p.mqLastMsgType = 0;
}

void mqTimerStart()
{
    const int interval = MqSessionSettings.mqScreenUpdateTimeoutMS;
    pf::TTimer* t = SessionTimers.UDTresponse.get();
    if (interval <= 0 || !t) return;
    // With continual display a running timer is left alone; otherwise each call starts it afresh.
    // For 500 ms and messages every 200 ms, the first way fires 500 ms after the first message,
    // the second only 500 ms after the last.
    if (MqSessionSettings.mqDisplayContinualScreenUpdates && t->Enabled()) return;
    t->SetEnabled(false);
    t->SetInterval(interval);
    t->SetEnabled(true);
}

void mqTimerStop()
{
    if (SessionTimers.UDTresponse) SessionTimers.UDTresponse->SetEnabled(false);
}

void showMQNTrawModeEdit()
{
    if (!mqRawModeEditEnabled()) return;
    TDataEntryForm* de = DataEntryForm();
    if (!de || !de->MQNTrawModeEdit) {
        toLog("assigned(MQNTrawModeEdit)=False");
        return;
    }
    // EnterRawMode has more to do after this call, so a failure is logged and not passed on.
    try {
        de->MQNTrawModeEdit->clear();
        de->MQNTrawModeEdit->show();
        de->MQNTrawModeEdit->setFocus();
    } catch (...) {
        toLog("error:showMQNTrawModeEdit");
    }
}

void mqFromRawPacket(TGUIform& form)
{
    TmqProtocol& p = mqProtocol;
    // 1. to 8.
    HostMessages.MQMsgRawMode = false;
    if (TDataEntryForm* de = DataEntryForm())
        if (de->MQNTrawModeEdit) de->MQNTrawModeEdit->hide();
    // RawTermMode tells whether the raw view is open; only then is there something to end.
    if (DataArrival.RawTermMode) form.RawTermEnd();
    TermBufferState.SoundBell = false;
    FinderSettings.ShowTheCaret = FinderSettings.CaretWanted;
    DECaretTimer().SetEnabled(false);
    // The blanking is left to the first whole message, because its type decides whether the saved
    // session returns or a new one begins.
    HostMessages.mqClearScreenPending = true;
    p.mqResyncing = false;
    p.mqRawHandedOver = false;
    mqSendFromRawAcknowledgeMsg();
}

// The port's feed: in raw mode it draws an arriving piece at once, before the reader gets to it.
// The piece must already be in the ring, since its size is taken off the unread count.
void mqTerminalPiece(const std::string& piece)
{
    TmqProtocol& p = mqProtocol;
    // The offsets follow the ring: one whose reader was reset behind the protocol's back starts again
    // from what it holds now.
    const long long unreadBefore = ReceiveRing.Unread() - static_cast<long long>(piece.size());
    // With 130 bytes unread, 30 of them new, 100 were waiting before. At PieceOffset 1000 the
    // reader must then stand at 900; if it does not, its offset is set to that.
    if (p.PieceOffset - p.ReadOffset != unreadBefore) {
        p.ReadOffset = p.PieceOffset - unreadBefore;
        p.TermFedTo = std::max(p.TermFedTo, p.ReadOffset);
        if (p.MarkerEnd >= 0 && p.MarkerEnd < p.ReadOffset) p.MarkerEnd = -1;
    }
    const long long start = p.PieceOffset;
    p.PieceOffset += static_cast<long long>(piece.size());
    // Only a terminal that has every earlier byte draws this piece now; bytes after an "mqinit" marker are
    // messages, which the reader decides on.
    if (!HostMessages.MQMsgRawMode || p.TermFedTo != start || p.MarkerEnd >= 0) return;
    std::size_t fed = piece.size();
    for (std::size_t i = 0; i < piece.size(); ++i) {
        // The count carries over between calls, so a marker split across two pieces is found as
        // well.
        p.FeedMarkerNdx = StepMarker(p.FeedMarkerNdx, static_cast<unsigned char>(piece[i]));
        if (p.FeedMarkerNdx == static_cast<int>(mqInitMarker.size())) {
            p.FeedMarkerNdx = 0;
            // Drawing stops right behind the marker. If its last byte is at index 19 of a 50-byte
            // piece, 20 bytes are drawn and the other 30 are left to the reader as messages.
            fed = i + 1;
            p.MarkerEnd = start + static_cast<long long>(fed);
            break;
        }
    }
    if (Terminal1.Buffer)
        Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(piece.data()), fed);
    p.TermFedTo = start + static_cast<long long>(fed);
}

void mqConnectionOpened()
{
    mqProtocol.mqOldPasswordTries = 0;
}

void ResetmqProtocolForTests()
{
    mqProtocol = TmqProtocol{};
}

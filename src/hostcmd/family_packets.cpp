// The handlers of the family packets. Each one is a row of the table in HandleFamilyPacket; the longer
// ones (menu-as-lookup, the Trimbel printer prompt, the "mqinit" marker, packet 27) have their own
// routine below it.
#include "hostcmd/family_packets.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_paint.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/packet_handlers.h"
#include "hostcmd/packet_marks.h"
#include "platform/text/strings.h"
#include "platform/text/wildcard.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "screen/pause_updates_timer.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/init_settings.h"
#include "services/records/packet_table.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/raw_terminal.h"
#include "session/session_timers.h"
#include "session/terminal_buffer.h"
#include "session/update_curr_screen.h"

#include <QLineEdit>

#include <algorithm>

TFamilyPacketState FamilyPackets;

namespace {

constexpr char ESC = '\x1b';

void Trace(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

void SetTermMode(int mode)
{
    DataArrival.PrevTermMode = CurrScreenRefresh.TermMode;
    CurrScreenRefresh.TermMode = mode;
}

// Pauses the screen flow for the given quiet time, as a host that is still drawing would.
void PauseFor(int ms)
{
    SessionTimers.UpdatesPaused = true;
    SessionTimers.CurrReactionDelay = ms;
}

// `text` holds `shape` somewhere, a '?' of the shape standing for any one byte.
bool HoldsShape(const std::string& text, const std::string& shape)
{
    int at = 0, length = 0;
    return pf::WildcardSearch(text, shape, 1, at, length);
}

// Packets 6 and 13.
void MenuAsLookup(const tMyPacket& source)
{
    Trace("myPacket6or13-MenuAsLookup");
    if (LookupModel.LookupInProgress) return;
    Packets.PacketText = PacketData(source);
    const std::string& text = Packets.PacketText;
    const int pausing = pf::Pos("Pausing", text);
    if (!text.empty() && pausing > 0 && text.find("second(s)", static_cast<std::size_t>(pausing)) != std::string::npos)
        return;
    if (!MenuAsLookupIsDataEntry(text)) return;  // a menu: the menu triggers take it
    SetTermMode(3);
    Pending.DataEntryScreenReady_Pending = true;
}

// Packet 23, the Trimbel printer prompt: the raw terminal shows the printing, and the screen to come back
// to is noted by the first row (3 to 22) that holds text before its first input field.
void TrimbelPrinterPrompt(TGUIform& form)
{
    TLatePendingFlags& p = LatePending;
    p.TKTempTermModeReturnRow = 0;
    const int mask = FinderSettings.InputFieldAttribMask;
    for (int row = 3; row <= 22; ++row) {
        const std::string text(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(row)), MaxScreenCols);
        int lead = 0;
        while (lead < 80 && (Screen.CurrScreenXAttribs(row, lead + 1) & mask) == 0)
            ++lead;
        const std::string cut = text.substr(0, static_cast<std::size_t>(lead));
        if (pf::Trim(cut).empty()) continue;
        p.TKTempTermModeReturnRow = row;
        p.TKTempTermModeReturnStr = cut;
        break;
    }
    if (p.TKTempTermModeReturnRow == 0) {
        Trace("myPacket23-NoReturnRow");
        return;
    }
    Trace("myPacket23-TKTempTermMode:=True,Row=" + std::to_string(p.TKTempTermModeReturnRow));
    p.TKTempTermMode = true;
    RawTerminal.UseTermModePanel = true;
    form.RawTermStart();
}

// Packet 26: the host application hands the terminal back to the host message protocol.
void BackToMessageMode(TGUIform& form)
{
    Trace("myPacket26-mqinit");
    HostMessages.MQMsgRawMode = false;
    if (TDataEntryForm* de = DataEntryForm(); de && de->MQNTrawModeEdit) de->MQNTrawModeEdit->hide();
    if (DataArrival.RawTermMode) form.RawTermEnd();
    TermBufferState.SoundBell = false;
    FinderSettings.ShowTheCaret = FinderSettings.CaretWanted;
    DECaretTimer().SetEnabled(false);
    HostMessages.mqClearScreenPending = true;
    mqSendFromRawAcknowledgeMsg();
}

// Packet 27: one definition, whichever family's strings it holds; every family switch that is on acts.
void SeveralFamilies(const tMyPacket& source)
{
    const TFamilySwitches& f = Families;
    Trace("myPacket27");
    if (f.KelmarSwitch) DataArrival.pauseScreen = false;
    if (f.CorvaneSwitch) PopupDetection.CVpopupMenuPending = true;
    if (f.HanvorSwitch) Pending.DisconnectAsk = true;
    if (f.MarliskSwitch) {
        HostMessages.MarliskMsg = PacketData(source);
        HostMessages.MarliskMsgPending = true;
    }
    if (f.Mirlowapp) Pending.ReleaseTerminalAsk = true;
}

void DisablePackets30And31()
{
    MyPacket(30).pEnabled = false;
    MyPacket(31).pEnabled = false;
}

}  // namespace

bool MenuAsLookupIsDataEntry(const std::string& text)
{
    if (text.empty()) return true;
    const std::string last = text.size() > 8 ? text.substr(text.size() - 8) : text;
    const std::string e(1, ESC);
    for (const char* shape : {"[??;??H", "[?;??H", "[??;?H", "[?;?H"})
        if (HoldsShape(last, e + shape)) return true;
    return static_cast<unsigned char>(last.back()) == FrameBottomRight;
}

void HandleFamilyPacket(TGUIform& form, int packetNo, const tMyPacket& source)
{
    const TFamilySwitches& f = Families;
    TLatePendingFlags& late = LatePending;
    switch (packetNo) {
    case 1:  // Unibol function-key mask
        Trace("myPacket1-FkeyMask");
        FinderSettings.UnibolMode = true;
        form.ParseUnibolFkeyMask(PacketData(source));
        break;
    case 2:  // Unibol menu mark
        Trace("myPacket2-UnibolMenu");
        FinderSettings.UnibolMode = true;
        late.UnibolScreenKind = 1;
        if (InitSettings.ShowLogo) form.ShowLogoInHeader();
        break;
    case 3:  // Unibol data-entry mark, with the host's list of input fields
        Trace("myPacket3-UnibolDataEntry");
        FinderSettings.UnibolMode = true;
        late.UnibolScreenKind = 2;
        FinderSettings.UnibolFieldListChanged = true;
        FinderSettings.UnibolFieldList = PacketData(source);
        break;
    case 4:  // log-in prompt
        Trace("myPacket4-Login");
        form.UserIDPromptReceived();
        break;
    case 6:
    case 13: MenuAsLookup(source); break;
    case 7:  // Progress "<OK>" box
        Trace("myPacket7-OKbox");
        PacketHandlers.ProgressOkBoxPending = true;
        MyPacket(7).pEnabled = false;
        break;
    case 8:
    case 9:  // Marquen continue prompt
        Trace("myPacket" + std::to_string(packetNo) + "-Continue");
        if (SessionTimers.WarningMsgTimer) SessionTimers.WarningMsgTimer->SetEnabled(true);
        break;
    case 10:  // Unibol: the message burst ends when the burst timer fires
        Trace("myPacket10");
        if (SessionTimers.UDTresponse) SessionTimers.UDTresponse->SetEnabled(true);
        break;
    case 11:  // Marquen lookup in a box
    case 14:  // Marquen full-screen lookup
        Trace("myPacket" + std::to_string(packetNo) + "-Lookup");
        PacketMarks.LookupBoxMode = packetNo == 11;
        PacketMarks.LookupHandled = false;
        form.DoLookupEnd();
        break;
    case 15:  // Marquen index search
        Trace("myPacket15-IndexSearch");
        FinderSettings.MQIndexSearchFound = true;
        PauseFor(2 * SessionTimers.ReactionDelay);
        break;
    case 16:  // the lookup's closing corner
        Trace("myPacket16-LookupEnd");
        late.LookupEndPending = true;
        PauseFor(3 * SessionTimers.ReactionDelay);
        break;
    case 17:
        Trace("myPacket17-UnibolMode:=True");
        FinderSettings.UnibolMode = true;
        break;
    case 18:
        Trace("myPacket18-UnibolMode:=False");
        FinderSettings.UnibolMode = false;
        break;
    case 19:
    case 21:  // a frame line while the lookup closes
        Trace("myPacket" + std::to_string(packetNo) + "-FrameLine");
        FamilyPackets.HorzOrVertLineDuringLKPClosePending = true;
        MyPacket(19).pEnabled = false;
        MyPacket(21).pEnabled = false;
        break;
    case 20:  // Marquen message box
        Trace("myPacket20-MsgBox");
        late.MQMsgBoxPending = true;
        break;
    case 22:  // Trimbel menu mark
        Trace("myPacket22-TrimbelMenuPending:=True");
        late.TrimbelMenuPending = true;
        break;
    case 23: TrimbelPrinterPrompt(form); break;
    case 24:  // Trimbel end of printing
        Trace("myPacket24-PrintingComplete");
        if (late.TKTempTermMode) late.TKTempTermModeEndPending = true;
        break;
    case 25:  // Trimbel exit prompt
        Trace("myPacket25-ExitClassic");
        form.OutputString("exit\r");
        break;
    case 26: BackToMessageMode(form); break;
    case 27: SeveralFamilies(source); break;
    case 28:  // generic browse lookup
        Trace("myPacket28-GenericBrowseLookup");
        if (f.UseGenericBrowseLookup) Pending.genericBrowseLookupPending = true;
        break;
    case 29:  // Trequa, Quesk
        Trace("myPacket29");
        if (f.Trequaapp) {
            DataArrival.TrequaHybridState = 2;
            MyPacket(29).pEnabled = false;
        }
        if (f.QueskSwitch) Pending.QueskBrowseCheck = true;
        break;
    case 30:  // Wynd, Pevra2
        Trace("myPacket30");
        if (f.WyndSwitch) CurrScreenRefresh.AssumeDEAfterMenuTrigGone = true;
        if (f.Pevra2) {
            DisablePackets30And31();
            form.DoLookupStart();
            LookupEndTimer().SetInterval(500);
            LookupEndTimer().Restart();
        }
        break;
    case 31:  // Pevra2, Halbek
        Trace("myPacket31");
        if (f.Pevra2) DisablePackets30And31();
        if (f.HalbekSwitch) late.HalbekAbortPending = true;
        break;
    case 40:  // Pelk continue prompt
        Trace("myPacket40-PressSpaceBar");
        if (f.Pelkapp) form.OutputString("\r");
        break;
    default: break;  // 12 and 32 to 39: no handler
    }
}

void ResetFamilyPacketsForTests()
{
    FamilyPackets = TFamilyPacketState{};
}

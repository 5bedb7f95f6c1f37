// libFuzzer target: the in-band packet matcher (TGUIform::CheckPackets) over the packet table the
// emulator set-up writes (DefinePacketTable, DefineZebrinPackets) for an application type and family
// switches taken from the input; then every host byte goes through the matcher as the data arrival
// feeds it. After every byte each definition's match state must be one the matcher can be in (indexes
// inside their strings and the data buffer, the count within the length limit), every completed
// packet's text fits its buffer, and every saved-screen slot in use holds a rectangle inside the planes.
//
// The handlers of the family and windowed-terminal packets run on what completes (with the Tenzor switch
// from the input for the file, message-box and coded-screen packets; no form folder, so no host-named
// file is ever touched). A completed command packet runs the command interpreter for real, in a scratch
// application folder with no configuration (so no command that acts outside the session is allowed): its
// split must give the text back, and the touch-command queue must stay within its 1000 entries. With bit
// 3 of the fourth option byte the rest of the input is one command packet text, handed to the
// interpreter directly.
#include "fuzz_app.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

#include "dataentry/build/de_screen_services.h"
#include "hostcmd/command_packet_text.h"
#include "hostcmd/command_packets.h"
#include "platform/app/dialogs.h"
#include "hostcmd/packet_handlers.h"
#include "hostcmd/touch_control.h"
#include "platform/fs/app_folder.h"
#include "screen/finder_settings.h"
#include "services/config_files.h"
#include "services/paths.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/update_curr_screen.h"
#include "hostcmd/family_packets.h"
#include "platform/app/dialogs.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/packet_handlers.h"
#include "hostcmd/packet_marks.h"
#include "hostcmd/packets.h"
#include "hostcmd/windowed_terminal_packets.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "screen/pause_updates_timer.h"
#include "services/screen_stack.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/raw_terminal.h"
#include "session/terminal_buffer.h"
#include "session/update_curr_screen.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/app_type.h"
#include "services/packet_table_setup.h"
#include "services/records/families.h"
#include "services/records/packet_table.h"

#include <string>

namespace {

void CheckState(int n, const tMyPacket& p)
{
    auto what = [n] { return "packet " + std::to_string(n) + ": "; };
    FUZZ_CHECK(p.pState == 0 || p.pState == 1, what() + "state " + std::to_string(p.pState) + " after a byte");
    FUZZ_CHECK(p.pDataNdx >= 1 && p.pDataNdx <= MaxPacketData + 1, what() + "data index " + std::to_string(p.pDataNdx));
    FUZZ_CHECK(p.pStart.empty() || (p.pStartNdx >= 1 && p.pStartNdx <= static_cast<int>(p.pStart.size())),
               what() + "start index " + std::to_string(p.pStartNdx));
    FUZZ_CHECK(p.pState == 0 || p.pEndByCount || p.pEnd.empty() ||
                   (p.pEndNdx >= 1 && p.pEndNdx <= static_cast<int>(p.pEnd.size())),
               what() + "end index " + std::to_string(p.pEndNdx));
    FUZZ_CHECK(p.pCount >= 0, what() + "negative count");
    // While the start is sought the count holds exactly the start bytes matched; once collecting, the
    // limit holds.
    FUZZ_CHECK(p.pState == 1 || p.pCount == (p.pStart.empty() ? p.pCount : p.pStartNdx - 1),
               what() + "count " + std::to_string(p.pCount) + " beside start index " + std::to_string(p.pStartNdx));
    FUZZ_CHECK(p.pState == 1 || p.pEndNdx == 1, what() + "end index " + std::to_string(p.pEndNdx) + " while seeking");
    FUZZ_CHECK(p.pState == 0 || p.pMaxLength <= 0 || p.pCount <= p.pMaxLength, what() + "count past the limit");
}

// The split gives the text back: the fields joined by commas, each rest from a field its fields joined.
void CheckSplit(const std::string& text)
{
    const TCommandPacket p = ParseCommandPacket(text);
    std::string joined;
    for (int n = p.FieldCount(); n >= 1; --n) {
        joined = n == p.FieldCount() ? p.Field(n) : p.Field(n) + "," + joined;
        FUZZ_CHECK(p.RestFrom(n) == joined, "the rest from field " + std::to_string(n) + " is not its fields");
    }
    FUZZ_CHECK(joined == text, "the fields do not give the text back");
    FUZZ_CHECK(p.Word == UpperCaseBytes(p.Field(1)), "the word is not field 1 upper-cased");
}

void ResetCommandState()
{
    ResetTouchControlForTests();
    ResetCommandPacketsForTests();
    ResetDataArrivalForTests();
    ResetIdleMachineForTests();
    ResetCurrScreenRefreshForTests();
    ResetDEScreenFlagsForTests();
    ResetFoldersForTests();
    ResetFinderSettingsForTests();
    ResetConfigFilesForTests();
}

void CheckSavedScreens()
{
    for (int i = 1; i <= SavedScreenSlots; ++i) {
        const tSavedScreens& s = ScreenStack.SavedScreens[i];
        if (!s.InUse || s.TopRow > s.BottomRow || s.LeftCol > s.RightCol) continue;
        FUZZ_CHECK(s.TopRow >= 1 && s.BottomRow <= MaxScreenRows && s.LeftCol >= 1 && s.RightCol <= MaxScreenCols,
                   "saved screen " + std::to_string(i) + " reaches outside the planes");
    }
}

// What the handlers write, back to the start values.
void ResetHandlerState()
{
    ResetPacketHandlersForTests();
    ResetFamilyPacketsForTests();
    ResetWindowedTerminalForTests();
    ResetScreenStackForTests();
    ResetFinderSettingsForTests();
    ResetIdleMachineForTests();
    ResetHostMessagesForTests();
    ResetDataArrivalForTests();
    ResetCurrScreenRefreshForTests();
    ResetPacketMarksForTests();
    ResetLookupModelForTests();
    ResetRawTerminalForTests();
    ResetPopupDetectionForTests();
    ResetTerminalBufferForTests();
}

}  // namespace

void FuzzPacketsInit()
{
    selvane::fuzz::EnsureApplication();
    // Some commands answer the host with a message box; nobody is at the screen to close one.
    pf::SetDialogResponder([](const pf::TDialogRequest&, QString*) { return static_cast<int>(pf::mrOk); });
}

void FuzzPacketsOne(const std::uint8_t* data, std::size_t size)
{
    ResetFamiliesForTests();
    ResetFamilySettingsForTests();
    ResetPacketsForTests();
    ResetPacketHandlersForTests();
    ResetCommandState();
    const std::string savedAppDir = pf::AppDir();
    pf::SetAppDir(selvane::fuzz::FreshFolder("packets"));
    ResetHandlerState();

    selvane::fuzz::TInput input(data, size);
    const std::uint8_t type = input.Byte();
    const std::uint8_t a = input.Byte(), b = input.Byte(), c = input.Byte();
    TFamilySwitches& f = Families;
    f.AppTypeCode = type % 8;
    f.UseProgressOkBtn = input.Bit(type, 3);
    f.Pelkapp = input.Bit(a, 0);
    f.KelmarSwitch = input.Bit(a, 1);
    f.CorvaneSwitch = input.Bit(a, 2);
    f.Mirlowapp = input.Bit(a, 3);
    f.HanvorSwitch = input.Bit(a, 4);
    f.UseCSforYesNoMsgs = input.Bit(a, 5);
    f.MarliskSwitch = input.Bit(a, 6);
    f.Trequaapp = input.Bit(a, 7);
    f.ProgressNT = input.Bit(b, 0);
    f.QueskSwitch = input.Bit(b, 1);
    f.Pevra2 = input.Bit(b, 2);
    f.HalbekSwitch = input.Bit(b, 3);
    f.EnableHalbekabortMsg = input.Bit(b, 4);
    f.WyndSwitch = input.Bit(b, 5);
    f.SwitchesReloaded = input.Bit(b, 6);
    if (input.Bit(b, 7)) {
        // A browse-lookup title from the input, as [Application] GenericBrowseLookupStr gives it.
        FamilySettings.GenericBrowseLookupStr = input.Until('\n').substr(0, 64);
        f.UseGenericBrowseLookup = !FamilySettings.GenericBrowseLookupStr.empty();
    }
    LogState.LoggingEnabled = input.Bit(c, 0);
    f.TenzorSwitch = input.Bit(c, 3);
    DefinePacketTable();
    if (input.Bit(c, 1)) DefineZebrinPackets();
    // The packets the table leaves off are switched on by the screens that need them: all of them here.
    if (input.Bit(c, 2))
        for (int n = 1; n <= MaxPackets; ++n)
            if (!MyPacket(n).pStart.empty()) MyPacket(n).pEnabled = true;

    int completed = 0;
    PacketHandlers.OnDispatch = [&completed](int handler, const tMyPacket& source) {
        FUZZ_CHECK(PacketHasHandler(handler), "dispatched to packet " + std::to_string(handler) + " without a handler");
        FUZZ_CHECK(PacketData(source).size() <= static_cast<std::size_t>(MaxPacketData), "packet text past its buffer");
        if (handler == 5) CheckSplit(PacketData(source));
        ++completed;
    };
    const std::string stream = input.Rest();
    const selvane::fuzz::TInputMainWindow form;
    if (input.Bit(c, 3)) {
        CheckSplit(stream);
        InterpretCommandPacket(*form, stream);
    }
    // A handler's message box (a bad function-key mask, say) is answered at once, as a user would.
    const pf::TDialogResponder savedResponder = pf::CurrentDialogResponder();
    pf::SetDialogResponder([](const pf::TDialogRequest&, QString*) { return pf::mrOk; });
    for (char ch : stream) {
        Packets.StuffChar = static_cast<unsigned char>(ch);
        form->CheckPackets();
        for (int n = 1; n <= MaxPackets; ++n)
            if (MyPacket(n).pEnabled) CheckState(n, MyPacket(n));
        CheckSavedScreens();
    }
    pf::SetDialogResponder(savedResponder);
    FUZZ_CHECK(completed <= static_cast<int>(stream.size()) * MaxPackets, "more packets than bytes");
    FUZZ_CHECK(TouchQueue.TouchControlCount >= 0 && TouchQueue.TouchControlCount <= MaxTouchControls,
               "touch-command queue count " + std::to_string(TouchQueue.TouchControlCount));
    LogState.LoggingEnabled = false;
    ResetPacketsForTests();
    ResetPacketHandlersForTests();
    ResetCommandState();
    pf::SetAppDir(savedAppDir);
    ResetHandlerState();
}

SELVANE_FUZZ_ENTRY(FuzzPacketsInit, FuzzPacketsOne)

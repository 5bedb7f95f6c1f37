// The handlers of the windowed-terminal packets, one routine per packet.
#include "hostcmd/windowed_terminal_packets.h"

#include "customforms/cde_coded_screens.h"
#include "customforms/cde_handoff_services.h"
#include "customforms/cde_idle_services.h"
#include "customforms/cde_start_services.h"
#include "dataentry/build/de_idle_services.h"
#include "designer/designer_services.h"
#include "hostcmd/packet_handlers.h"
#include "hostcmd/touch_control.h"
#include "platform/app/application.h"
#include "platform/fs/confined_names.h"
#include "platform/fs/files.h"
#include "platform/text/strings.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/paths.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/packet_table.h"
#include "services/screen_stack.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_terminal.h"
#include "session/terminal_buffer.h"
#include "session/terminal_window.h"

TWindowedTerminalState WindowedTerminal;

const std::string SlotFailedAnswer = "101\x7f";
const std::string FileDoneAnswer = "\x80N";

namespace {

constexpr int kShowCustomScreen = 10;  // the touch action of the CS command
constexpr int kOverflowTagOpenScreen = 18;

void Trace(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

// Data byte n (1-based) of the collected text, as a number.
int DataByte(const std::string& data, std::size_t n)
{
    return static_cast<unsigned char>(data[n - 1]);
}

bool InsidePlanes(int top, int left, int bottom, int right)
{
    // An empty range touches no cell, wherever it lies.
    if (top > bottom || left > right) return true;
    return top >= 1 && bottom <= MaxScreenRows && left >= 1 && right <= MaxScreenCols;
}

// Packet 41: save the rectangle under a window the host is about to draw.
void SaveScreenUnderWindow(TGUIform& form, const std::string& data)
{
    Trace("packet-41=" + data);
    const int slotNo = AllocSavedScreen();
    if (slotNo == -1) {
        Trace("error:SavedScreensNdx=-1");
        form.OutputString(SlotFailedAnswer);
        return;
    }
    tSavedScreens& slot = ScreenStack.SavedScreens[slotNo];
    // The count ends the packet after exactly 15 bytes; anything else is not a window the host described.
    const bool complete = data.size() >= 15;
    if (complete) {
        slot.SaveCode = data[0];
        slot.SaveTag = data.substr(1, 2);
        slot.SaveId = data.substr(3, 6);
        slot.TopRow = DataByte(data, 10) - 32;
        slot.LeftCol = (DataByte(data, 11) - 32) + (DataByte(data, 12) - 32);
        slot.BottomRow = DataByte(data, 13) - 32;
        slot.RightCol = (DataByte(data, 14) - 32) + (DataByte(data, 15) - 32);
    }
    if (!complete || !InsidePlanes(slot.TopRow, slot.LeftCol, slot.BottomRow, slot.RightCol)) {
        // The host is told, or it would wait for a slot number that never comes; the slot is free again.
        Trace("bad_Save_Screen");
        slot.InUse = false;
        form.OutputString(SlotFailedAnswer);
        return;
    }
    form.UpdateCurrScreen();
    for (int r = slot.TopRow; r <= slot.BottomRow; ++r)
        for (int c = slot.LeftCol; c <= slot.RightCol; ++c) {
            slot.Chars[r - 1][c - 1] = Screen.CurrScreenChars(r, c);
            slot.Attribs[r - 1][c - 1] = Screen.CurrScreenAttribs(r, c);
            slot.XAttribs[r - 1][c - 1] = Screen.CurrScreenXAttribs(r, c);
        }
    form.OutputString(std::to_string(slotNo) + "\x7f");
}

// The terminal redraws itself from the current-screen copy, keeping its cursor, before this returns.
void RedrawTerminalFromCopy()
{
    if (Terminal1.Window)
        pf::Application().SendMessage(Terminal1.Window, wm_RestoreCurrScreen);
    else if (Terminal1.Buffer)
        Terminal1.Buffer->RestoreFromCurrScreenKeepCursor();
}

// Packet 42: put the rectangle of a slot back when the host's window closes.
void RestoreScreenUnderWindow(TGUIform& form, const std::string& data)
{
    Trace("packet-42=" + data);
    int slotNo = 0;
    if (!pf::TryStrToInt(data, slotNo) || (slotNo != -1 && (slotNo < 1 || slotNo > SavedScreenSlots))) {
        Trace("bad_Restore_Screen");
        return;
    }
    if (slotNo == -1 || !ScreenStack.SavedScreens[slotNo].InUse) {
        Trace("error:RestoreScreensNdx=" + data);
        form.OutputString(SlotFailedAnswer);
        return;
    }
    tSavedScreens& slot = ScreenStack.SavedScreens[slotNo];
    for (int r = slot.TopRow; r <= slot.BottomRow; ++r)
        for (int c = slot.LeftCol; c <= slot.RightCol; ++c) {
            Screen.CurrScreenChars(r, c) = slot.Chars[r - 1][c - 1];
            Screen.CurrScreenAttribs(r, c) = slot.Attribs[r - 1][c - 1];
            Screen.CurrScreenXAttribs(r, c) = slot.XAttribs[r - 1][c - 1];
        }
    RedrawTerminalFromCopy();
    slot.InUse = false;
}

void EmptyHostFieldList()
{
    FinderSettings.ZebrinFieldList.clear();
    FindZebrininputFields();
}

// Packet 44: open a custom screen file, or show the host screen as it is when there is none.
void OpenCustomScreenFile(TGUIform& form, const std::string& data)
{
    Trace("packet-44=" + data);
    if (data.size() < 7) {
        Trace("packet-44-too-short-Ignored");
        return;
    }
    TWindowedTerminalState& w = WindowedTerminal;
    const std::string folderPart = data.substr(0, 2), name = data.substr(2);
    const std::string file = TenzorScreenFileName(folderPart, name);
    bool exists = false;
    if (file.empty()) {
        Trace("packet-44-BadName");
    } else {
        const std::string folder = Folders.FormFolder + folderPart;
        if (!pf::DirectoryExists(folder)) pf::CreateDir(folder);
        w.TenzorScreenName = name;
        w.TenzorScreenFile = file;
        exists = pf::FileExists(file);
    }
    if (DataArrival.CDEDesignMode) {
        if (exists) {
            w.CustomScreenFileName = w.TenzorScreenFile;
            CDESetFormInFrontIndex(0);
            CDEReadCustomScreenFile(0, w.TenzorScreenFile);
            CDESaveFormGeometry(0);
            DesignerShowParameters(0);
        } else {
            Trace("packet-44-NoFile=" + file);
        }
    } else if (exists) {
        DataArrival.IgnoreNextDETrigger = true;
        ReserveTouchControl(w.TenzorScreenFile, kShowCustomScreen, kOverflowTagOpenScreen);
    } else {
        form.DETriggerReceived();
    }
    form.OutputString(FileDoneAnswer);
}

// Packet 45: in design mode, capture the host screen into a custom screen file that does not exist yet.
void SaveCustomScreenFile(TGUIform& form, const std::string& data)
{
    Trace("packet-45=" + data);
    if (data.size() < 7) {
        Trace("packet-45-too-short-Ignored");
        return;
    }
    Pending.DataEntryScreenReady_Pending = false;
    TWindowedTerminalState& w = WindowedTerminal;
    const std::string file = TenzorScreenFileName(data.substr(0, 2), data.substr(2));
    if (file.empty()) {
        Trace("packet-45-BadName");
    } else {
        w.TenzorScreenFile = file;
        if (DataArrival.CDEDesignMode && !pf::FileExists(file)) {
            CDESetFormInFrontIndex(0);
            w.CaptureCUIpending1 = true;
        }
    }
    form.OutputString(FileDoneAnswer);
}

// Packet 47: a message box; the caption is the text after the last ";" before the first CR, the
// message everything after that CR.
void HostMessageBox(const std::string& data)
{
    Trace("packet-47=" + data);
    Pending.DataEntryScreenReady_Pending = false;
    std::string caption, message;
    bool divided = false;
    for (char c : data) {
        if (c == '\x07') continue;
        if (c == '\r') {
            divided = true;
            continue;
        }
        if (divided)
            message += c;
        else if (c == ';')
            caption.clear();
        else
            caption += c;
    }
    if (!divided) return;
    TLatePendingFlags& p = LatePending;
    p.HostDlgCaption = caption;
    p.HostDlg = THostDlgRequest{};
    p.HostDlg.Text = message;
    p.HostDlg.DlgType = 1;
    p.HostDlg.OK = true;
    p.TenzorDlgPending = true;
    p.ShowDLGpending = true;
}

// Packets 48 and 49: the two code bytes, high byte first; -1 when they are missing.
int ScreenCode(const std::string& data)
{
    if (data.size() < 2) return -1;
    return DataByte(data, 1) * 256 + DataByte(data, 2);
}

void ShowCoded(const std::string& data)
{
    Trace("packet-48=" + data);
    const int code = ScreenCode(data);
    if (code < 0) {
        Trace("packet-48-too-short-Ignored");
        return;
    }
    Trace("ShowCodedScreen=" + std::to_string(code));
    ShowCodedScreen(code);
}

void SaveCoded(const std::string& data)
{
    Trace("packet-49=" + data);
    const int code = ScreenCode(data);
    if (code < 0) {
        Trace("packet-49-too-short-Ignored");
        return;
    }
    Trace("SaveCodedScreen=" + std::to_string(code));
    if (DEFormVisible()) {
        SaveCodedScreen(false, code);
    } else {
        CDEPushForm(CDEFormInFrontIndex());
        SaveCodedScreen(true, code);
    }
}

}  // namespace

bool IsPlainNameToken(const std::string& part)
{
    if (part.empty()) return false;
    for (unsigned char c : part) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string TenzorScreenFileName(const std::string& folder, const std::string& name)
{
    const std::string& forms = Folders.FormFolder;
    if (forms.empty() || !IsPlainNameToken(folder) || !IsPlainNameToken(name)) return {};
    const std::string file = forms + folder + "\\" + name + ".dat";
    return pf::IsInsideFolder(file, forms) ? file : std::string{};
}

void HandleWindowedTerminalPacket(TGUIform& form, int packetNo, const tMyPacket& source)
{
    const std::string data = PacketData(source);
    const bool tenzor = Families.TenzorSwitch;
    switch (packetNo) {
    case 41: SaveScreenUnderWindow(form, data); break;
    case 42: RestoreScreenUnderWindow(form, data); break;
    case 43:  // the host's screen has no fields of its own
        Trace("packet-43");
        EmptyHostFieldList();
        form.DETriggerReceived();
        break;
    case 44:
        if (tenzor) OpenCustomScreenFile(form, data);
        break;
    case 45:
        if (tenzor) SaveCustomScreenFile(form, data);
        break;
    case 46:  // the host clears the screen
        Trace("packet-46");
        if (!TermBufferState.TenzorEraseMode) EmptyHostFieldList();
        break;
    case 47:
        if (tenzor) HostMessageBox(data);
        break;
    case 48:
        if (tenzor) ShowCoded(data);
        break;
    case 49:
        if (tenzor) SaveCoded(data);
        break;
    default: break;
    }
}

void ResetWindowedTerminalForTests()
{
    WindowedTerminal = TWindowedTerminalState{};
}

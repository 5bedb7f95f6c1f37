// The data tunnel's types: what each does when it opens and when it completes, and the modal text
// message of types 20 and 21.
#include "hostcmd/data_tunnel_internal.h"

#include "hostcmd/disconnect_warning.h"
#include "hostcmd/modal_text_form.h"
#include "hostcmd/window_commands.h"
#include "hostcmd/touch_control.h"
#include "platform/app/timer.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/strings.h"
#include "screen/finder_settings.h"
#include "platform/app/application.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/paths.h"
#include "services/records/main_window_settings.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_timers.h"
#include "settings/aux_windows.h"

#include <vector>

namespace {

// Splits at each caret and yields at least one token: an empty text gives one empty string and
// "a^^b" gives "a", "" and "b". Callers may therefore read tokens[0] without a check, and a count
// of two or more proves that the text holds a caret.
std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t caret = text.find('^', start);
        out.push_back(text.substr(start, caret == std::string::npos ? std::string::npos : caret - start));
        if (caret == std::string::npos) return out;
        start = caret + 1;
    }
}

// Fills the shared NewTouchControl record and hands it to the main window. Every call writes all
// six fields, so nothing from the previous command leaks into this one. Without a main window the
// record is filled but not added.
void StageTouch(const std::string& fieldID, int action, const std::string& text1)
{
    NewTouchControl.FieldID = fieldID;
    NewTouchControl.Action = static_cast<unsigned char>(action);
    NewTouchControl.Num1 = 0;
    NewTouchControl.Num2 = 0;
    NewTouchControl.Text1 = text1;
    NewTouchControl.Text2.clear();
    if (TGUIform* f = TunnelForm()) f->addToTouchControl();
}

void SendToHost(const std::string& text)
{
    if (TGUIform* f = TunnelForm()) f->OutputString(text);
}

// Ends a grid file transfer and passes the file on through a reserved slot. FinishTunnelFile must
// succeed before the slot is reserved, because Text2 names the file and whoever takes the slot
// needs it in place. Num1 is written only when withNum1 is set.
void GridLoadDone(int action, int number, bool withNum1)
{
    TDataTunnelState& t = DataTunnel;
    if (t.TunnelFileError) return;
    if (!FinishTunnelFile()) return;
    tTouchControl* slot = ReserveTouchControl(number);
    if (!slot) return;
    slot->FieldID = t.GridID;
    slot->Action = static_cast<unsigned char>(action);
    if (withNum1) slot->Num1 = 1;
    slot->Text2 = t.TunnelFileName;
}

// Checks a caret-separated command and puts it in a reserved slot. A positive exact demands that
// many tokens, while 0 accepts two or more. A wrong count is logged and returns before the clear,
// so TunnelText then stays until the next opening resets it.
void TokenCommand(int exact, int action, int number, const std::string& logTag)
{
    TDataTunnelState& t = DataTunnel;
    toLog(logTag);
    toLog("DTdata=" + t.TunnelText);
    const std::vector<std::string> tokens = Tokens(t.TunnelText);
    const int count = static_cast<int>(tokens.size());
    if (exact > 0 ? count != exact : count < 2) {
        toLog("Error-TokenCount=" + std::to_string(count));
        return;
    }
    tTouchControl* slot = ReserveTouchControl(number);
    if (slot) {
        slot->FieldID = tokens[0];
        slot->Action = static_cast<unsigned char>(action);
        // Keeps everything after the first caret, further carets included: "G1^A^B" gives FieldID
        // "G1" and Text1 "A^B". The count check guarantees that caret, so the offset is at most
        // the length of the text, and "G1^" gives an empty Text1.
        if (action == 22 || action == 23) slot->Text1 = t.TunnelText.substr(tokens[0].size() + 1);
    }
    t.TunnelText.clear();
}

// Queues a file the host asks for, or answers with the refusal sequence. The resolved path serves
// only for the checks here; Pending receives the name held in OutgoingFileName. A refusal leaves
// Pending untouched.
void RequestedFile(bool showProgress)
{
    TDataTunnelState& t = DataTunnel;
    t.OutgoingFileName = t.TunnelText;
    toLog("OutgoingFileName=" + t.OutgoingFileName);
    std::string why;
    const std::string path = ResolveUploadName(t.OutgoingFileName, why);
    // A name that resolves but may not be read is marked here, so that the next test refuses it
    // and the log gives the reason.
    if (!path.empty() && !HostMayRead(path)) why = "private";
    if (path.empty() || why == "private") {
        toLog("OutgoingFile-error:" + why);
        SendToHost("\x1b[85;16i2\x1b[86;1i");
        return;
    }
    t.OutgoingShowProgress = showProgress;
    Pending.OutgoingFileName = t.OutgoingFileName;
    Pending.OutgoingFileStart = true;
}

}  // namespace

// Resets the buffers a type is about to fill, so that leftovers of an earlier transfer do not mix
// with the new data. Types that need no preparation, such as 22, 23 and 26, fall to the default.
void TunnelTypeOpened(int type)
{
    TDataTunnelState& t = DataTunnel;
    switch (type) {
    case 1:
    case 2:
    case 7:
    case 12:
    case 13:
    case 14:
    case 17:
    case 20:
    case 21:
    case 24:
    case 27:
    case 28:
    case 29:
    case 30:
    case 101: t.TunnelText.clear(); break;
    case 3: t.PopupShowItemsText.clear(); break;
    case 4: t.PopupHideItemsText.clear(); break;
    case 5:
        // The flag is set even when there is no timer. The interval is set before the timer is
        // enabled, so its first tick already uses the new length.
        t.ScreenRefreshSuspended = true;
        if (SessionTimers.SubWindowTimer) {
            SessionTimers.SubWindowTimer->SetInterval(4000);
            SessionTimers.SubWindowTimer->SetEnabled(true);
        }
        break;
    case 6:
    case 10:
    case 11:
    case 18:
    case 19:
        // The name and its done flag are reset together; a flag left true would mark the empty
        // name as already complete.
        t.TunnelFileName.clear();
        t.TunnelFileNameDone = false;
        break;
    case 8:
    case 9: OpenFixedTunnelFile(pf::AppDir() + "\\runfiles\\griddata.txt", "IncomingFileError1"); break;
    case 15:
        t.TunnelFieldID.clear();
        t.TunnelFieldIDDone = false;
        t.TunnelText.clear();
        break;
    case 25: OpenFixedTunnelFile(pf::AppDir() + "\\runfiles\\emailCommand.txt", "IncomingFileError2"); break;
    case 31:
        t.TunnelFileState = 1;
        t.byteCountStr.clear();
        t.TunnelFileName.clear();
        t.TunnelFileNameDone = false;
        break;
    case 32:
        t.TunnelText.clear();
        t.OutgoingFileName.clear();
        t.OutgoingShowProgress = false;
        break;
    default: break;
    }
    // Type 7 has had its text cleared in the switch; with these two resets it starts from the same
    // state as type 32.
    if (type == 7) {
        t.OutgoingFileName.clear();
        t.OutgoingShowProgress = false;
    }
}

// Acts on the buffers that TunnelTypeOpened reset and the transfer filled. Some types finish their
// work here, others fill a touch control, and the rest only raise a flag in Pending for later
// processing.
void TunnelTypeCompleted(int type)
{
    TDataTunnelState& t = DataTunnel;
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 26: Pending.ProcessTunnelDataPending = true; break;
    case 6:
        if (!t.TunnelFileError) FinishTunnelFile();
        // The error flag is tested again because FinishTunnelFile sets it on failure. The expected
        // file is processed only when its name matches exactly.
        if (!t.TunnelFileError && ExpectedFiles.ExpectingFile &&
            t.TunnelFileName == ExpectedFiles.ExpectedFileName)
            ProcessExpectedFile();
        break;
    case 7: RequestedFile(false); break;
    case 8:
    case 9:
        // Both types share one fixed file and differ only in the flag passed to the loader, true
        // for type 9. After an earlier error the file is not finished at all.
        if (!t.TunnelFileError && FinishTunnelFile()) SGridFormLoadGridFromFile(t.TunnelFileName, type == 9);
        break;
    case 10:
        toLog("Load_Custom_Grid_Start");
        GridLoadDone(14, 11, true);
        break;
    case 11:
        toLog("Append to Custom Grid Start");
        GridLoadDone(15, 12, false);
        break;
    case 18: GridLoadDone(21, 11, true); break;
    case 12: StageTouch(t.TunnelText, 16, ""); break;
    case 13: StageTouch(t.TunnelText, 17, ""); break;
    case 14: StageTouch("", 18, t.TunnelText); break;
    case 15: StageTouch(t.TunnelFieldID, 19, t.TunnelText); break;
    case 17: StageTouch("", 20, t.TunnelText); break;
    case 19:
        if (!t.TunnelFileError) FinishTunnelFile();
        break;
    case 20:
    case 21: handleModalTextMessage(); break;
    // Moves the counter straight to its full length, 60 of 60 with the default, so no seconds are
    // left.
    case 22: DisconnectCountdown.DisconnectTicks = DisconnectCountdown.DisconnectTimeoutTicks; break;
    case 23:
        // Stops the countdown and rewinds it, so a later one starts from its full length. The
        // lookup may create the window, but a new one is not visible and is left alone.
        DisconnectCountdown.DisconnectTicks = 0;
        if (SessionTimers.WarningMsgTimer) SessionTimers.WarningMsgTimer->SetEnabled(false);
        if (TDisconnectWarning* w = FindOrCreateDisconnectWarning(); w->isVisible()) w->hide();
        break;
    case 24: {
        // Only the first caret separates source and target, so any later caret belongs to the
        // target name.
        const std::size_t caret = t.TunnelText.find('^');
        if (caret == std::string::npos) {
            toLog("DataTunnel-24-NoDelimiter");
            break;
        }
        // The conversion reads only a file the host may read and writes only inside the download root.
        const std::string source = ResolvePath(t.TunnelText.substr(0, caret), TransferFolder());
        if (!pf::FileExists(source)) {
            toLog("DataTunnel-24-textFileNotFound");
            break;
        }
        std::string why;
        const std::string target = DownloadPath(t.TunnelText.substr(caret + 1), why);
        if (!HostMayRead(source) || target.empty()) {
            toLog("DataTunnel-24-refused:" + t.TunnelText);
            break;
        }
        // Both paths are stored before the flag is raised, so a pending conversion has its
        // complete pair of names.
        Pending.XLSConvertTextFile = source;
        Pending.XLSConvertXLSFile = target;
        Pending.XLSConvertPending = true;
        break;
    }
    case 25:
        toLog("EmailCommand");
        if (!t.TunnelFileError && FinishTunnelFile()) {
            // Without a main window nothing reads the command, and the finished file stays on
            // disk.
            if (TGUIform* form = pf::Application().FindForm<TGUIform>()) form->decodeEmailCommand(t.TunnelFileName);
        }
        break;
    case 27: TokenCommand(0, 22, 13, "Load_Grid_Column_Headers"); break;
    case 28: TokenCommand(2, 23, 14, "Change_Grid_Column_Widths"); break;
    case 29: TokenCommand(2, 24, 15, "AutoSizeGrid"); break;
    case 30: {
        const std::vector<std::string> tokens = Tokens(t.TunnelText);
        // Exactly two tokens are needed: "G1^5" stages FieldID "G1" with Text1 "5". Any other
        // count is logged and stages nothing.
        if (tokens.size() != 2) {
            toLog("Error-TokenCount=" + std::to_string(tokens.size()));
            break;
        }
        StageTouch(tokens[0], 25, tokens[1]);
        t.TunnelText.clear();
        break;
    }
    case 31:
        toLog("end-31i");
        if (!t.TunnelFileError) FinishTunnelFile();
        // The progress window goes away after a failed transfer too, because this does not depend
        // on the error flag.
        if (t.showFileTransferProgressBar) HideProgressForm();
        t.showFileTransferProgressBar = false;
        break;
    // Works like type 7, except that progress is requested when the configured minimum size is
    // above 0; a minimum of 0 turns it off.
    case 32: RequestedFile(MainWindowSettings.ProgressBarMinimumFileSize > 0); break;
    case 16:
    case 100: break;
    case 101:
        t.InputFieldsInfo = t.TunnelText;
        toLog("InputFieldsInfo=" + t.InputFieldsInfo);
        // The field finder reads the description from here.
        FinderSettings.ZebrinFieldList = t.InputFieldsInfo;
        t.TunnelText.clear();
        break;
    default: Pending.ProcessTunnelDataPending = true; break;
    }
}

// Reads an optional "height^width^caption^" prefix, then the message. With fewer than four tokens
// the whole text, carets included, is the message and no size applies.
void handleModalTextMessage()
{
    TDataTunnelState& t = DataTunnel;
    const std::vector<std::string> tokens = Tokens(t.TunnelText);
    t.ModalSized = false;
    if (tokens.size() >= 4) {
        int height = 0, width = 0;
        // A size that is not a positive number drops the message: the return comes before
        // ModalTextPending is raised.
        if (!pf::TryStrToInt(tokens[0], height) || !pf::TryStrToInt(tokens[1], width) || height <= 0 ||
            width <= 0) {
            toLog("EXCEPTION-handleModalTextMessage-tokenCount=" + std::to_string(tokens.size()));
            return;
        }
        t.ModalSized = true;
        t.ModalHeight = height;
        t.ModalWidth = width;
        t.ModalCaption = tokens[2];
        // The 3 stands for the three carets after the prefix tokens. For "200^400^Title^Body^more"
        // the offset is 3 + 3 + 5 + 3 = 14, which leaves "Body^more" with its own caret intact.
        t.TunnelText = t.TunnelText.substr(tokens[0].size() + tokens[1].size() + tokens[2].size() + 3);
    }
    t.ModalText = t.TunnelText;
    PrepareModalTextMsgForm();
    // Type 21 alone asks for a reply. ModalTextPending is raised last, when the text, the size and
    // the form are ready.
    t.ModalTextReplyPending = t.TunnelType == 21;
    t.ModalTextPending = true;
}

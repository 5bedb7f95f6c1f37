// The data tunnel's framing and transparent print: opening from the emulator's media-copy report, the
// byte handler, the terminator match, the collectors and file writers, and the print job.
#include "hostcmd/data_tunnel_internal.h"

#include "dataentry/build/de_handoff_services.h"
#include "hostcmd/window_commands.h"
#include "hostcmd/touch_control.h"
#include "platform/app/application.h"
#include "platform/app/clock.h"
#include "platform/app/timer.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/confined_names.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/print/print_job.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/paths.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_terminal.h"
#include "session/terminal_buffer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

// Takes bytes from the terminal stream while a host channel is open and turns them into text,
// files or print output. Emulator1MediaCopy opens a channel and installs the byte handler;
// TunnelProcessChar then matches each byte against the terminator and passes payload to Collect,
// or to the print path when no tunnel is receiving. CompleteTunnel and AbandonTunnel are the two
// ways a tunnel closes, with or without its completion action. All of it shares the one DataTunnel
// object, and StartDataTunnel must run first, because it hooks the emulator and creates the
// timers.
TDataTunnelState DataTunnel;
TDataTunnelState::TDataTunnelState() = default;
TDataTunnelState::~TDataTunnelState()
{
    if (TunnelFile) std::fclose(TunnelFile);
}

namespace {

const std::string TunnelEndSeq = "\x1b[86;1i";
const std::string PrintEndSeq = "\x1b[4i";
// Not owned: it points at the form last given to StartDataTunnel and is null before that, so users
// of it check first.
TGUIform* Form = nullptr;

void InstallByteHandler()
{
    if (Terminal1.Buffer) Terminal1.Buffer->ByteHandler = [](unsigned char b) { TunnelProcessChar(b); };
}

void RemoveByteHandler()
{
    if (Terminal1.Buffer) Terminal1.Buffer->ByteHandler = nullptr;
}

// With keep false the temporary file is deleted and its name forgotten. An append leaves
// TunnelTempName empty, so this never deletes a file that type 19 was adding to. The handle is
// closed first because Windows does not normally let an open file be removed.
void CloseTunnelFile(bool keep)
{
    TDataTunnelState& t = DataTunnel;
    if (t.TunnelFile) {
        std::fclose(t.TunnelFile);
        t.TunnelFile = nullptr;
    }
    if (!keep && !t.TunnelTempName.empty()) pf::DeleteFile(t.TunnelTempName);
    if (!keep) t.TunnelTempName.clear();
}

// The tunnel ends without its completion action: the terminal shows the stream again.
void AbandonTunnel(const std::string& logLine)
{
    TDataTunnelState& t = DataTunnel;
    toLog(logLine);
    RemoveByteHandler();
    CloseTunnelFile(false);
    t.TunnelReceiving = false;
    t.TunnelEndNdx = 1;
    DataArrival.TunnelOpen = false;
    if (t.TunnelQuietTimer) t.TunnelQuietTimer->SetEnabled(false);
}

// Creates the file for a name that is complete; appending opens an existing file at its end.
void CreateTunnelFile(const std::string& errorTag, bool append)
{
    TDataTunnelState& t = DataTunnel;
    // Set even if the open below fails: WritesFile then sends the remaining bytes to
    // WriteTunnelBytes, which drops them on TunnelFileError, instead of adding them to the name.
    t.TunnelFileNameDone = true;
    t.TunnelFileError = false;
    CloseTunnelFile(false);
    const std::string target = pf::ResolveName(t.TunnelFileName);
    if (append) {
        t.TunnelFile = std::fopen(target.c_str(), "ab");
    } else {
        // The temporary file sits in the target's own folder, so the rename in FinishTunnelFile
        // stays on one volume.
        t.TunnelTempName = target + ".part";
        t.TunnelFile = std::fopen(t.TunnelTempName.c_str(), "wb");
        // A name is kept only for a file this code created, since CloseTunnelFile deletes whatever
        // the name points to.
        if (!t.TunnelFile) t.TunnelTempName.clear();
    }
    if (!t.TunnelFile) {
        t.TunnelFileError = true;
        toLog(errorTag + ":" + t.TunnelFileName);
    }
}

// After an error the tunnel stays open and its remaining bytes are dropped here, so they do not
// spill onto the screen. Each write is flushed, which brings a full disk to light at once rather
// than at the close. Only type 31 counts bytes, as only it announces a size.
void WriteTunnelBytes(const char* data, std::size_t n)
{
    TDataTunnelState& t = DataTunnel;
    if (t.TunnelFileError || !t.TunnelFile || n == 0) return;
    if (std::fwrite(data, 1, n, t.TunnelFile) != n || std::fflush(t.TunnelFile) != 0) {
        toLog("IncomingFileWriteError:" + t.TunnelFileName);
        t.TunnelFileError = true;
        CloseTunnelFile(false);
        return;
    }
    if (t.TunnelType != 31) return;
    t.IncomingBytesReceived += static_cast<long long>(n);
    if (!t.showFileTransferProgressBar || t.IncomingByteCount <= 0) return;
    // With 500 of 2000 bytes received this gives 25. The cap at 100 covers a host that sends more
    // than it announced.
    const int percent =
        static_cast<int>(std::min<long long>(100, t.IncomingBytesReceived * 100 / t.IncomingByteCount));
    // Bytes arrive one at a time, so without this test the form would be redrawn for every byte
    // instead of once per percent.
    if (percent == t.IncomingPercentShown) return;
    t.IncomingPercentShown = percent;
    // At 100 the form goes and the flag is cleared, so further bytes are still written but no
    // longer reach the progress code.
    if (percent >= 100) {
        HideProgressForm();
        t.showFileTransferProgressBar = false;
    } else {
        ShowProgressForm(percent, "Transfering file From Host: " + t.TunnelFileName);
    }
}

// The generated name of a grid file, or empty for a grid id that may not stand in a file name.
std::string GridFileName(const std::string& id)
{
    TDataTunnelState& t = DataTunnel;
    if (!SafeGridID(id)) return {};
    // The counter runs from 1 to 100 and then returns to 1, so names repeat after 100 grids. With
    // the counter at 4, id "A1" gives a name ending in "A1-5.txt". A refused id does not use up a
    // number.
    t.GridFileCounter = t.GridFileCounter >= 100 ? 1 : t.GridFileCounter + 1;
    std::string folder = pf::Trim(ConfigIni().ReadString("Grids", "tmpGridFolder", ""));
    if (!folder.empty()) folder = ResolvePath(folder, "");
    if (folder.empty() || !pf::DirectoryExists(folder)) folder = pf::AppDir() + "\\runfiles";
    return folder + "\\griddata." + Startup.LocalIPAddress + "." + id + "-" +
           std::to_string(t.GridFileCounter) + ".txt";
}

// The "^" that ends the name of types 6, 10, 11, 18 and 19.
void FileNameDone()
{
    TDataTunnelState& t = DataTunnel;
    const int type = t.TunnelType;
    const std::string hostName = t.TunnelFileName;
    const bool grid = type == 10 || type == 11 || type == 18;
    std::string why;
    if (grid) {
        t.GridID = hostName;
        t.TunnelFileName = GridFileName(hostName);
        if (t.TunnelFileName.empty()) why = "grid id";
    } else if (type == 6 && ExpectedFiles.ExpectingFile && hostName == ExpectedFiles.ExpectedFileName) {
        // The expected name is replaced by the full local path, so code that reads
        // ExpectedFileName afterwards gets the file's real place. "a.txt" becomes "a.txt.", the
        // local address and ".dat" in runfiles.
        ExpectedFiles.ExpectedFileName =
            pf::AppDir() + "\\runfiles\\" + hostName + "." + Startup.LocalIPAddress + ".dat";
        t.TunnelFileName = ExpectedFiles.ExpectedFileName;
    } else {
        t.TunnelFileName = DownloadPath(hostName, why);
    }
    const std::string tag = type == 19 ? "IncomingFileError4" : "IncomingFileError3";
    if (t.TunnelFileName.empty()) {
        // Both flags are needed to refuse a file: the first ends the name, so that a later "^" in
        // the payload is not taken for its end, and the second makes WriteTunnelBytes drop the
        // data.
        t.TunnelFileNameDone = true;
        t.TunnelFileError = true;
        toLog(tag + ":refused(" + why + "):" + hostName);
        return;
    }
    if (type == 19 && !pf::FileExists(t.TunnelFileName)) {
        // Type 19 appends to a file that is there; a missing one takes nothing.
        t.TunnelFileNameDone = true;
        t.TunnelFileError = true;
        toLog(tag + ":missing:" + hostName);
        return;
    }
    CreateTunnelFile(tag, type == 19);
}

// Type 31's second "^": the byte count, then the file.
void ByteCountDone()
{
    TDataTunnelState& t = DataTunnel;
    const std::string digits = pf::Trim(t.byteCountStr);
    bool countOK = !digits.empty();
    long long count = 0;
    for (char c : t.byteCountStr) {
        // Spaces are skipped wherever they stand, so "1 024" reads as 1024.
        if (c == ' ') continue;
        // The limit is tested before each further digit is added, so the count stays below about
        // ten million million and the multiplication by 100 for the percentage has ample room in a
        // long long.
        if (c < '0' || c > '9' || count > 1'000'000'000'000LL) {
            countOK = false;
            break;
        }
        count = count * 10 + (c - '0');
    }
    t.IncomingBytesReceived = 0;
    if (countOK && count > 0) {
        t.IncomingByteCount = count;
        t.showFileTransferProgressBar = true;
        t.IncomingPercentShown = 0;
        ShowProgressForm(0, "Transfering file From Host: " + t.TunnelFileName);
    } else {
        // No progress can be shown for a zero or unreadable size: the file still comes.
        toLog("IncomingByteCount-refused=" + t.byteCountStr);
        t.IncomingByteCount = 0;
        t.showFileTransferProgressBar = false;
    }
    std::string why;
    const std::string hostName = t.TunnelFileName;
    t.TunnelFileName = DownloadPath(hostName, why);
    if (t.TunnelFileName.empty()) {
        t.TunnelFileNameDone = true;
        t.TunnelFileError = true;
        toLog("IncomingFileError3.2:refused(" + why + "):" + hostName);
        return;
    }
    CreateTunnelFile("IncomingFileError3.2", false);
}

// Tells whether the type has reached its file bytes. Types 8 and 9 carry no name in the payload,
// so all their bytes are data; the others must first get past the name, and type 31 past the byte
// count too.
bool WritesFile()
{
    const TDataTunnelState& t = DataTunnel;
    switch (t.TunnelType) {
    case 6:
    case 10:
    case 11:
    case 18:
    case 19:
    case 25: return t.TunnelFileNameDone;
    case 8:
    case 9: return true;
    case 31: return t.TunnelFileState == 3;
    default: return false;
    }
}

// One payload byte for the type's collector or file.
void Collect(char b)
{
    TDataTunnelState& t = DataTunnel;
    if (WritesFile()) {
        WriteTunnelBytes(&b, 1);
        return;
    }
    switch (t.TunnelType) {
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
    case 32:
    case 101: t.TunnelText += b; return;
    case 3: t.PopupShowItemsText += b; return;
    case 4: t.PopupHideItemsText += b; return;
    case 6:
    case 10:
    case 11:
    case 18:
    case 19:
        if (b == '^')
            FileNameDone();
        else
            t.TunnelFileName += b;
        return;
    // Only the first "^" separates the field id from the text: "12^a^b" gives id "12" and text
    // "a^b".
    case 15:
        if (!t.TunnelFieldIDDone && b == '^')
            t.TunnelFieldIDDone = true;
        else if (!t.TunnelFieldIDDone)
            t.TunnelFieldID += b;
        else
            t.TunnelText += b;
        return;
    case 31:
        if (t.TunnelFileState == 1) {
            if (b == '^')
                t.TunnelFileState = 2;
            else
                t.TunnelFileName += b;
        } else if (b == '^') {
            // The state moves on before the file is opened, so the bytes that follow go to
            // WriteTunnelBytes even if ByteCountDone refuses the name, and are dropped there.
            t.TunnelFileState = 3;
            ByteCountDone();
        } else {
            t.byteCountStr += b;
        }
        return;
    default: return;  // types without a payload drop their bytes
    }
}

// Closes the channel before running the type's action, so that bytes arriving while the action
// works go to the emulator and not to Collect. The text is handed to DataArrival before the action
// is called.
void CompleteTunnel()
{
    TDataTunnelState& t = DataTunnel;
    RemoveByteHandler();
    t.TunnelReceiving = false;
    t.TunnelEndNdx = 1;
    DataArrival.TunnelOpen = false;
    if (t.TunnelQuietTimer) t.TunnelQuietTimer->SetEnabled(false);
    pf::Application().SetDefaultCursor();
    toLog("DataTunnelComplete-Mode=" + std::to_string(t.TunnelType));
    DataArrival.TunnelDataText = t.TunnelType == 3   ? t.PopupShowItemsText
                                 : t.TunnelType == 4 ? t.PopupHideItemsText
                                                     : t.TunnelText;
    TunnelTypeCompleted(t.TunnelType);
    // Deletes a temporary file that is still named. An action that wants to keep its file must
    // have called FinishTunnelFile by now, which clears the name on success.
    CloseTunnelFile(false);
}

void OpenPrintJob()
{
    TDataTunnelState& t = DataTunnel;
    std::unique_ptr<pf::TPrintJob> job = pf::NewPrintJob();
    std::string error;
    if (!job->Start(Startup.SessionId + " transparent printout", t.SlavePrintRaw, error)) {
        toLog("TransparentPrint-open-failed:" + error);
        t.PrintJobOpen = false;
        t.TransparentPrintActive = false;
        // The handler and flags are taken back before the message box opens; otherwise terminal
        // data arriving behind the box would still be diverted to a printer that is not there.
        RemoveByteHandler();
        MessageDlgCentred("Unable to access printer", pf::TMsgDlgType::Error, pf::mbOK, 0);
        return;
    }
    t.PrintJob = std::move(job);
    t.PrintJobOpen = true;
}

void PrintBytes(const char* data, std::size_t n)
{
    TDataTunnelState& t = DataTunnel;
    if (!t.PrintJobOpen || !t.PrintJob) return;
    for (std::size_t i = 0; i < n; ++i)
        if (!t.PrintJob->Write(data + i, 1)) toLog("TransparentPrint-write-failed");
}

void PrintByte(char b)
{
    TDataTunnelState& t = DataTunnel;
    if (!t.PrintJobOpen) return;
    // A CR without an LF gets one added, so lines do not print over each other. CR then "A" goes
    // out as CR LF "A", while CR LF passes unchanged. The check waits for the next byte, so it
    // also works when the pair arrives in separate reads.
    if (t.PrintLastWasCR && b != '\n') PrintBytes("\n", 1);
    t.PrintLastWasCR = b == '\r';
    t.PrintLastWasFF = b == '\f';
    PrintBytes(&b, 1);
}

}  // namespace

TGUIform* TunnelForm()
{
    return Form;
}

void OpenFixedTunnelFile(const std::string& name, const std::string& errorTag)
{
    DataTunnel.TunnelFileName = name;
    CreateTunnelFile(errorTag, false);
}

// Gives the finished file its real name. The close result counts because buffered data can still
// fail at that point. On failure the temporary file is removed and an existing target is left
// alone. It returns true only if the file is complete under its own name.
bool FinishTunnelFile()
{
    TDataTunnelState& t = DataTunnel;
    if (t.TunnelFile) {
        const bool closed = std::fclose(t.TunnelFile) == 0;
        // Cleared whatever fclose returned, because the stream may not be used or closed again
        // after the call.
        t.TunnelFile = nullptr;
        if (!closed) {
            toLog("IncomingFileCloseError:" + t.TunnelFileName);
            t.TunnelFileError = true;
            CloseTunnelFile(false);
            return false;
        }
    }
    if (t.TunnelTempName.empty()) return !t.TunnelFileError;  // appended in place
    std::error_code ec;
    // The rename replaces an existing target. The error_code form reports failure in ec instead of
    // throwing.
    std::filesystem::rename(t.TunnelTempName, pf::ResolveName(t.TunnelFileName), ec);
    if (ec) {
        toLog("IncomingFileRenameError:" + t.TunnelFileName);
        t.TunnelFileError = true;
        CloseTunnelFile(false);
        return false;
    }
    t.TunnelTempName.clear();
    return true;
}

std::string DownloadPath(const std::string& hostName, std::string& why)
{
    std::string name = hostName;
    for (unsigned char c : name)
        if (c < 32 || c == 127) {
            why = "control byte";
            return {};
        }
    // "<APPDIR>" stands for the download root here: the host may not name the program's own folder.
    bool rooted = false;
    std::size_t at;
    // The search starts again after each removal because a removal can join two halves into a new
    // marker: "<APP<APPDIR>DIR>" becomes "<APPDIR>", which the next round takes out. The search
    // ignores case.
    while ((at = pf::UpperCase(name).find("<APPDIR>")) != std::string::npos) {
        name.erase(at, 8);
        rooted = true;
    }
    // The separator after the marker has to go too, or "<APPDIR>\out\a.txt" would be left with a
    // leading backslash and look absolute.
    if (rooted)
        while (!name.empty() && (name[0] == '\\' || name[0] == '/'))
            name.erase(0, 1);
    if (pf::Trim(name).empty()) {
        why = "empty";
        return {};
    }
    // A colon is refused anywhere in the name, which covers drive-relative names such as "C:a.txt"
    // as well as NTFS stream names.
    if (WrittenAbsolute(name) || name.find(':') != std::string::npos) {
        why = "absolute";
        return {};
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) end = name.size();
        // Whole steps are compared, after trimming, so "a\..\b" is refused but "a..b" is allowed.
        if (pf::Trim(name.substr(start, end - start)) == "..") {
            why = "parent";
            return {};
        }
        start = end + 1;
    }
    const std::string root = TransferFolder();
    pf::ForceDirectories(root);
    const std::string path = root + "\\" + name;
    // The checks above look only at the text. This one compares resolved paths, and the root is
    // created beforehand so that there is a real folder to resolve.
    if (!pf::IsInsideFolder(pf::ResolveName(path), pf::ResolveName(root))) {
        why = "outside";
        return {};
    }
    return path;
}

bool SafeGridID(const std::string& id)
{
    if (id.empty()) return false;
    // Dots, separators and spaces all fail, so the id cannot change the folder or the extension in
    // GridFileName. Plain ASCII ranges keep the answer independent of the locale.
    for (unsigned char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

void StartDataTunnel(TGUIform& form)
{
    TDataTunnelState& t = DataTunnel;
    Form = &form;
    RemoveByteHandler();
    CloseTunnelFile(false);
    t.TunnelReceiving = false;
    t.TransparentPrintActive = false;
    t.PrintJobOpen = false;
    t.PrintJob.reset();
    t.PrintLastWasCR = false;
    t.PrintLastWasFF = false;
    t.TunnelEndNdx = 1;
    t.PrintEndNdx = 1;
    const pf::TIniFile& ini = ConfigIni();
    t.StopTunnelOnEscapeBracket =
        pf::UpperCase(ini.ReadString("Application", "StopIncomingMessageOnEscapeBracket", "False")) == "TRUE";
    t.SlavePrintRaw = pf::UpperCase(ini.ReadString("Application", "SlavePrint", "RAW")) == "RAW";
    // The timers are created on the first start and reused on later ones; a restart only switches
    // them off.
    if (!t.TransparentPrintTimer) {
        t.TransparentPrintTimer = std::make_unique<pf::TTimer>();
        t.TransparentPrintTimer->SetEnabled(false);
        t.TransparentPrintTimer->OnTimer = [] { TransparentPrintTimerTimer(); };
    }
    t.TransparentPrintTimer->SetEnabled(false);
    if (!t.TunnelQuietTimer) {
        t.TunnelQuietTimer = std::make_unique<pf::TTimer>();
        t.TunnelQuietTimer->SetEnabled(false);
        t.TunnelQuietTimer->SetInterval(1000);
        t.TunnelQuietTimer->OnTimer = [] { TunnelQuietCheck(); };
    }
    t.TunnelQuietTimer->SetEnabled(false);
    if (Terminal1.Emulator) Terminal1.Emulator->OnMediaCopy = [](int mode) { Emulator1MediaCopy(mode); };
}

void Emulator1MediaCopy(int mode)
{
    TDataTunnelState& t = DataTunnel;
    DEFormState.HTMLClickPending = false;
    pf::Application().SetDefaultCursor();
    if (mode >= 256) {
        // The low part is the first parameter and the high part the type: 1621 is 85 + 256 * 6, so
        // it opens type 6. Another first parameter, such as 86 in 342, ends receiving.
        if ((mode & 255) != 85) {
            t.TunnelReceiving = false;
            return;
        }
        InstallByteHandler();
        t.TunnelReceiving = true;
        if (t.TunnelType != 100 && Form) Form->handleTouchControls();
        t.TunnelEndNdx = 1;
        t.TunnelType = mode / 256;
        t.TunnelFileError = false;
        t.TunnelFileNameDone = false;
        DataArrival.TunnelOpen = true;
        DataArrival.TunnelType = t.TunnelType;
        t.LastTunnelByteMs = pf::GetTickCount();
        if (t.TunnelQuietTimer) t.TunnelQuietTimer->SetEnabled(true);
        TunnelTypeOpened(t.TunnelType);
        return;
    }
    if (mode == 5) {
        InstallByteHandler();
        // Set before OpenPrintJob, which clears it and removes the handler again if the printer
        // cannot be opened.
        t.TransparentPrintActive = true;
        t.PrintEndNdx = 1;
        // A job still open from a print that ended moments ago is used again, so prints close
        // together share one job.
        if (!t.PrintJobOpen) OpenPrintJob();
        return;
    }
    toLog("MediaCopy-Mode=" + std::to_string(mode));
}

void TunnelProcessChar(unsigned char b)
{
    TDataTunnelState& t = DataTunnel;
    if (t.TunnelReceiving) {
        t.LastTunnelByteMs = pf::GetTickCount();
        // TunnelEndNdx is 1-based, so this is both the index of the byte expected now and the
        // number of terminator bytes already held back.
        const std::size_t at = static_cast<std::size_t>(t.TunnelEndNdx - 1);
        if (static_cast<char>(b) == TunnelEndSeq[at]) {
            if (at + 1 == TunnelEndSeq.size())
                CompleteTunnel();
            else
                ++t.TunnelEndNdx;
            return;
        }
        // Position 3 means ESC "[" has matched and this byte is not the "8" that should follow.
        // With the setting on, the host is taken to have gone back to screen output, and the
        // tunnel is given up.
        if (t.StopTunnelOnEscapeBracket && t.TunnelEndNdx == 3) {
            Collect(static_cast<char>(b));
            AbandonTunnel("DataTunnelAbandoned-Mode=" + std::to_string(t.TunnelType));
            return;
        }
        // The bytes held back for a match that broke are payload; the breaking byte may start the
        // terminator itself.
        const std::string held = TunnelEndSeq.substr(0, at);
        t.TunnelEndNdx = 1;
        for (char c : held) {
            Collect(c);
            if (!t.TunnelReceiving) return;
        }
        // ESC occurs only at the start of the terminator, so testing this one byte is enough to
        // restart. After ESC "[8" and another ESC, three bytes are collected and the match stands
        // at position 2.
        if (static_cast<char>(b) == TunnelEndSeq[0]) {
            t.TunnelEndNdx = 2;
            return;
        }
        Collect(static_cast<char>(b));
        return;
    }
    if (t.TransparentPrintActive) ProcessTransparentPrintData(b);
}

void ProcessTransparentPrintData(unsigned char b)
{
    TDataTunnelState& t = DataTunnel;
    // Any print byte stops the closing timer, so a job reused by a new print is not closed while
    // data is coming in.
    if (t.TransparentPrintTimer) t.TransparentPrintTimer->SetEnabled(false);
    const std::size_t at = static_cast<std::size_t>(t.PrintEndNdx - 1);
    if (static_cast<char>(b) == PrintEndSeq[at]) {
        if (at + 1 == PrintEndSeq.size()) {
            RemoveByteHandler();
            t.PrintEndNdx = 1;
            const int seconds = ConfigIni().ReadInteger("Keys", "TransparentPrintInterval", 5);
            if (t.TransparentPrintTimer) {
                // The job stays open after the terminator, and this timer closes it. Zero or
                // negative settings are raised to one second.
                t.TransparentPrintTimer->SetInterval(std::max(1, seconds) * 1000);
                t.TransparentPrintTimer->SetEnabled(true);
            }
            t.TransparentPrintActive = false;
            toLog("TransparentPrint Off");
        } else {
            ++t.PrintEndNdx;
        }
        return;
    }
    const std::string held = PrintEndSeq.substr(0, at);
    t.PrintEndNdx = 1;
    // Printer codes that begin like the terminator must reach the printer: for ESC "[3" the first
    // two bytes are held, the "3" breaks the match, and all three are printed in order.
    for (char c : held)
        PrintByte(c);
    if (static_cast<char>(b) == PrintEndSeq[0]) {
        t.PrintEndNdx = 2;
        return;
    }
    PrintByte(static_cast<char>(b));
}

void TransparentPrintTimerTimer()
{
    TDataTunnelState& t = DataTunnel;
    if (t.TransparentPrintTimer) t.TransparentPrintTimer->SetEnabled(false);
    if (!t.PrintJobOpen) return;
    // In raw mode a closing form feed ejects the last page, unless the data already ended with
    // one. A job that received no bytes gets one too, as PrintLastWasFF starts false.
    if (t.SlavePrintRaw && !t.PrintLastWasFF) {
        toLog("AppendFF");
        PrintBytes("\f", 1);
    }
    std::string error;
    if (t.PrintJob && !t.PrintJob->Finish(error)) toLog("EndDocPrinter failed:" + error);
    t.PrintJob.reset();
    t.PrintJobOpen = false;
    t.PrintLastWasCR = false;
    t.PrintLastWasFF = false;
}

// Runs once a second while a tunnel is open, so a silent tunnel is given up about a second after
// the limit at the latest. It switches its own timer off once nothing is receiving.
void TunnelQuietCheck()
{
    TDataTunnelState& t = DataTunnel;
    if (!t.TunnelReceiving) {
        if (t.TunnelQuietTimer) t.TunnelQuietTimer->SetEnabled(false);
        return;
    }
    if (pf::GetTickCount() - t.LastTunnelByteMs >= TunnelQuietTimeoutMs)
        AbandonTunnel("DataTunnelTimeout-Mode=" + std::to_string(t.TunnelType));
}

void ResetDataTunnelForTests()
{
    RemoveByteHandler();
    // Needed before the destructor, which closes an open file but does not delete the temporary
    // one.
    CloseTunnelFile(false);
    DataTunnel.TransparentPrintTimer.reset();
    DataTunnel.TunnelQuietTimer.reset();
    DataTunnel.PrintJob.reset();
    DataTunnel.~TDataTunnelState();
    // The object is rebuilt at the same address, so the extern DataTunnel still names a live
    // object with its default values.
    new (&DataTunnel) TDataTunnelState();
    Form = nullptr;
}

// A file going to the host (idle step I-14) as the application error report sees it: the report ends it
// on this side and closes the tunnel on the host's.
void TGUIform::ClearBinaryXferFlag()
{
    IdleMachine.UploadOpen = false;
}

bool TGUIform::BinaryFileTransferShowing()
{
    return IdleMachine.UploadOpen;
}

void TGUIform::EndBinaryFileTransfer()
{
    // The pending steps are cleared along with the open flag, so the idle machine does not start
    // or continue the upload afterwards.
    Pending.OutgoingFileContinue = false;
    Pending.OutgoingFileStart = false;
    IdleMachine.UploadOpen = false;
    // The progress form is shared with incoming files, so it is hidden only if the upload was the
    // one showing it.
    if (IdleMachine.UploadProgress) {
        IdleMachine.UploadProgress = false;
        HideProgressForm();
    }
}

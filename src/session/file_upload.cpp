// Idle step I-14: a file the host asked for goes to the host through the data tunnel (type 6), in blocks
// of 8192 bytes written only when the port's output buffer has room for a whole block, so a pass never
// blocks on the port.
//
// The host names the file. It may only name one inside the transfer folder ([Application]
// TransferFolder, default AppDir\transfer): absolute names and names with ".." are refused. The file is
// opened for each block at the offset reached (no handle is kept between passes). Any failure is logged
// and ends the transfer, closing the tunnel so the host is not left waiting; nothing escapes the pass.
// The transfer belongs to the connection it began on: once that is gone (closed, or closed and opened
// again by a reconnect) it ends, logged, and nothing more of the file is sent, since a new session
// never saw the tunnel open.
#include "session/idle_step.h"

#include "hostcmd/data_tunnel.h"
#include "hostcmd/window_commands.h"
#include "platform/comm/port.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/paths.h"
#include "services/records/main_window_settings.h"
#include "session/ports.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace {

constexpr long long UploadBlock = 8192;
const std::string TunnelOpen6 = "\x1b[85;6i";
const std::string TunnelClose = "\x1b[86;1i";

bool HasParentStep(const std::string& name)
{
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) end = name.size();
        if (pf::Trim(name.substr(start, end - start)) == "..") return true;
        start = end + 1;
    }
    return false;
}

bool UploadConnectionGone(const pf::TPort& port)
{
    const TIdleMachine& m = IdleMachine;
    return !port.IsOpen() || &port != m.UploadPort || port.Generation() != m.UploadPortGeneration;
}

// The progress window of a request that asked for it (type 32), for files of at least
// [Application] ProgressBarMinimumFileSize: moved only when the percentage grows, hidden at 100.
void MoveUploadProgress()
{
    TIdleMachine& m = IdleMachine;
    if (!m.UploadProgress || m.UploadTotal <= 0) return;
    const int percent = static_cast<int>(std::min<long long>(100, m.UploadSent * 100 / m.UploadTotal));
    if (percent <= m.UploadPercentShown && percent < 100) return;
    m.UploadPercentShown = percent;
    if (percent >= 100) {
        m.UploadProgress = false;
        HideProgressForm();
    } else {
        ShowProgressForm(percent, "Transfering file To Host: " + Pending.OutgoingFileName);
    }
}

// Ends the transfer; an open tunnel is closed when its connection is still up.
void StopUpload(const std::string& logLine)
{
    TIdleMachine& m = IdleMachine;
    toLog(logLine);
    const bool wasOpen = m.UploadOpen;
    Pending.OutgoingFileContinue = false;
    m.UploadOpen = false;
    if (m.UploadProgress) {
        m.UploadProgress = false;
        HideProgressForm();
    }
    if (!wasOpen) return;
    pf::TPort& port = PortInUse();
    port.Trace().SetState(pf::TTraceState::On);
    if (!UploadConnectionGone(port)) port.PutString(TunnelClose);
}

void EndUpload(const std::string& why)
{
    StopUpload("Bad_OutgoingFile:" + why);
}

void StartUpload(TGUIform& form)
{
    TIdleMachine& m = IdleMachine;
    Pending.OutgoingFileStart = false;
    std::string why;
    const std::string path = ResolveUploadName(Pending.OutgoingFileName, why);
    if (path.empty()) {
        EndUpload(why + ":" + Pending.OutgoingFileName);
        return;
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        toLog("FileStream.Create_Error");
        EndUpload("cannot open:" + Pending.OutgoingFileName);
        return;
    }
    toLog("BinaryXfer:=F-0");
    m.UploadPath = path;
    m.UploadTotal = static_cast<long long>(in.tellg());
    m.UploadSent = 0;
    m.UploadOffset = 0;
    m.UploadPort = &PortInUse();
    m.UploadPortGeneration = PortInUse().Generation();
    if (!form.OutputString(TunnelOpen6)) {
        EndUpload("tunnel open not sent");
        return;
    }
    m.UploadOpen = true;
    if (!form.OutputString(Pending.OutgoingFileName + "^")) {
        EndUpload("tunnel open not sent");
        return;
    }
    toLog("outgoingFileSize=" + std::to_string(m.UploadTotal));
    m.UploadPercentShown = 0;
    m.UploadProgress = DataTunnel.OutgoingShowProgress && m.UploadTotal > 0 &&
                       m.UploadTotal >= MainWindowSettings.ProgressBarMinimumFileSize;
    if (m.UploadProgress) ShowProgressForm(0, "Transfering file To Host: " + Pending.OutgoingFileName);
    Pending.OutgoingFileContinue = true;
    // The serial trace does not record the file's blocks; the network trace keeps them.
    if (UsingSerialConnection()) PortInUse().Trace().SetState(pf::TTraceState::Off);
}

void ContinueUpload()
{
    TIdleMachine& m = IdleMachine;
    pf::TPort& port = PortInUse();
    if (UploadConnectionGone(port)) {
        StopUpload("OutgoingFile:PortClosed");
        return;
    }
    if (port.OutBuffFree() < static_cast<std::size_t>(UploadBlock)) {
        toLog("OutgoingFileContinue:=True2");
        return;
    }
    std::string block;
    {
        std::ifstream in(m.UploadPath, std::ios::binary);
        if (!in) throw std::runtime_error("cannot reopen");
        in.seekg(m.UploadOffset);
        block.resize(static_cast<std::size_t>(UploadBlock));
        in.read(block.data(), UploadBlock);
        block.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (!block.empty() && !port.PutString(block)) {
        EndUpload("block not sent");
        return;
    }
    m.UploadOffset += static_cast<long long>(block.size());
    m.UploadSent += static_cast<long long>(block.size());
    MoveUploadProgress();
    if (static_cast<long long>(block.size()) == UploadBlock) {
        toLog("OutgoingFileContinue:=True1");
        return;
    }
    if (port.OutBuffFree() < block.size() + 7) {
        toLog("OutgoingFileContinue:=True3");
        return;
    }
    Pending.OutgoingFileContinue = false;
    port.Trace().SetState(pf::TTraceState::On);
    toLog(UsingSerialConnection() ? "BinaryXfer:=F7" : "BinaryXfer:=F8");
    m.UploadOpen = false;
    port.PutString(TunnelClose);
}

}  // namespace

std::string UploadFolder()
{
    return TransferFolder();
}

std::string ResolveUploadName(const std::string& hostName, std::string& why)
{
    const std::string name = pf::Trim(hostName);
    if (name.empty()) {
        why = "empty";
        return {};
    }
    if (IsAbsolutePath(name) || name[0] == '\\' || name.find(':') != std::string::npos) {
        why = "absolute";
        return {};
    }
    if (HasParentStep(name)) {
        why = "parent";
        return {};
    }
    const std::string path = pf::ResolveName(UploadFolder() + "\\" + name);
    if (!pf::FileExists(path)) {
        why = "missing";
        return {};
    }
    return path;
}

std::string BareHostFileName(const std::string& hostName)
{
    const std::string name = pf::Trim(hostName);
    // A NUL would cut the path short where the name meets the file system.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("\\/:\0", 4)) != std::string::npos)
        return {};
    // The menu reader expands "<APPDIR>" and program variables in a name: either could make a path of it.
    if (name.find("%%") != std::string::npos || pf::Pos("<APPDIR>", pf::UpperCase(name)) > 0) return {};
    return name;
}

void RunUploadStep(TGUIform& form)
{
    try {
        if (Pending.OutgoingFileStart) StartUpload(form);
        if (Pending.OutgoingFileContinue) ContinueUpload();
    } catch (const std::exception& e) {
        EndUpload(e.what());
    } catch (...) {
        EndUpload("failed");
    }
}

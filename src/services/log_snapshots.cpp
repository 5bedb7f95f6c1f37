// Copies of the port log taken while the session runs: on the user's button and on a host's request.
// Both need the network port open (a serial or modem session keeps no snapshot) and leave tracing on.
#include "platform/comm/port_trace.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/strings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/paths.h"

namespace {

bool WinsockSessionOpen()
{
    return !UsingSerialPort() && WinsockPortOpen();
}

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

}  // namespace

void TGUIform::CreateLogFileSnapshot()
{
    if (!LogState.LoggingEnabled || !WinsockSessionOpen()) return;
    pf::TPortTrace* trace = WinsockPortTrace();
    const std::string portLog = trace->LogFileName();
    const std::string name = portLog + ".snapshot.log";
    toLog("CreateLogFileSnapshot-" + name);
    trace->SetState(pf::TTraceState::Snapshot);
    pf::CopyFile(portLog, name, false);
}

void TGUIform::SnapshotLogfileBtnClick()
{
    CreateLogFileSnapshot();
}

void TGUIform::snapAndSaveLogFile(const std::string& name, std::string& savedName)
{
    Log("snapAndSaveLogFile-" + name);
    savedName = name;
    if (!WinsockSessionOpen()) return;
    std::string target = name;
    try {
        pf::TPortTrace* trace = WinsockPortTrace();
        const std::string portLog = trace->LogFileName();
        const std::string fallback = portLog + ".snap.log";
        target = ResolvePath(name, pf::AppDir());
        savedName = target;

        if (pf::FileExists(target) && !pf::DeleteFile(target)) {
            Log("Error:DeletingFile-" + name);
            target = fallback;
        } else if (!pf::DirectoryExists(pf::ExtractFilePath(target)) ||
                   pf::Trim(pf::ExtractFileName(target)).empty()) {
            target = fallback;
        }
        savedName = target;

        trace->SetState(pf::TTraceState::Snapshot);
        // A copy that fails counts as the failed snapshot it is.
        if (!pf::CopyFile(portLog, target, false)) Log("Error:CreateLogFileSnapshot-" + name);
    } catch (...) {
        savedName = target;
        Log("Error:CreateLogFileSnapshot-" + name);
    }
}

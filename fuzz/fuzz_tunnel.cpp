// libFuzzer target: the data tunnel and transparent print over the host byte stream. The input's first
// byte picks the settings (abandon on ESC "[" not followed by "8", RAW or TEXT print), the rest reaches
// the terminal in blocks whose lengths come from the input, as the ports deliver them. After every block
// the terminator matches must stand inside their sequences, a tunnel's file must lie inside the scratch
// application folder, and the touch-command queue must stay within its limit. At the end the print job
// is closed and the channels reset.
#include "fuzz_app.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

#include "hostcmd/data_tunnel.h"
#include "hostcmd/host_files.h"
#include "hostcmd/touch_control.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/confined_names.h"
#include "platform/fs/files.h"
#include "platform/print/print_job.h"
#include "services/config_files.h"
#include "services/logging.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_terminal.h"
#include "session/terminal_buffer.h"

#include <fstream>
#include <string>

namespace {

void ResetTunnelState()
{
    ResetDataTunnelForTests();
    ResetHostFilesForTests();
    ResetTouchControlForTests();
    ResetDataArrivalForTests();
    ResetIdleMachineForTests();
    ResetConfigFilesForTests();
    DestroyTerminal1();
}

}  // namespace

void FuzzTunnelInit()
{
    selvane::fuzz::EnsureApplication();
}

void FuzzTunnelOne(const std::uint8_t* data, std::size_t size)
{
    ResetTunnelState();
    const std::string savedAppDir = pf::AppDir();
    const std::string folder = selvane::fuzz::FreshFolder("tunnel");
    pf::SetAppDir(folder);
    pf::ForceDirectories(folder + "/runfiles");
    pf::ForceDirectories(folder + "/prints");
    selvane::fuzz::TInput input(data, size);
    const std::uint8_t options = input.Byte();
    {
        std::ofstream ini(folder + "/Default.ini");
        ini << "[Application]\nStopIncomingMessageOnEscapeBracket="
            << (input.Bit(options, 0) ? "True" : "False")
            << "\nSlavePrint=" << (input.Bit(options, 1) ? "RAW" : "TEXT") << "\n";
    }
    const std::string prints = folder + "/prints";
    pf::SetPrintJobFactory([prints] { return pf::NewFilePrintJob(prints); });
    FUZZ_CHECK(CreateTerminal1(25, 80), "no terminal");
    const selvane::fuzz::TInputMainWindow form;
    StartDataTunnel(*form);

    while (true) {
        const std::size_t length = input.Byte() % 64 + 1;
        const std::string block = input.Bytes(length);
        if (block.empty()) break;
        Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(block.data()), block.size());
        const TDataTunnelState& t = DataTunnel;
        FUZZ_CHECK(t.TunnelEndNdx >= 1 && t.TunnelEndNdx <= 7,
                   "tunnel end index " + std::to_string(t.TunnelEndNdx));
        FUZZ_CHECK(t.PrintEndNdx >= 1 && t.PrintEndNdx <= 4,
                   "print end index " + std::to_string(t.PrintEndNdx));
        FUZZ_CHECK(!t.TunnelReceiving || !t.TransparentPrintActive || Terminal1.Buffer->ByteHandler,
                   "a channel receives without the byte handler");
        if (t.TunnelFileNameDone && !t.TunnelFileError && !t.TunnelFileName.empty())
            FUZZ_CHECK(pf::IsInsideFolder(pf::ResolveName(t.TunnelFileName), folder),
                       "a tunnel file outside the application folder: " + t.TunnelFileName);
        FUZZ_CHECK(TouchQueue.TouchControlCount >= 0 && TouchQueue.TouchControlCount <= MaxTouchControls,
                   "touch-command queue count " + std::to_string(TouchQueue.TouchControlCount));
    }
    TunnelQuietCheck();
    TransparentPrintTimerTimer();
    FUZZ_CHECK(!DataTunnel.PrintJobOpen, "the print job stayed open");
    ResetTunnelState();
    pf::SetAppDir(savedAppDir);
}

SELVANE_FUZZ_ENTRY(FuzzTunnelInit, FuzzTunnelOne)

// libFuzzer target: one host stream through one emulator, every record checked. Compiled once per
// emulation with SELVANE_FUZZ_EMULATION set to its kind (see CMakeLists.txt).
#include "emulator_commands.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifndef SELVANE_FUZZ_EMULATION
#error "SELVANE_FUZZ_EMULATION must name the emulator kind, e.g. pf::etANSI"
#endif

namespace {

void Check(pf::TEmulator& emu, const std::uint8_t* data, std::size_t size)
{
    const std::string fault = pf::emucheck::CheckStream(emu, data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "invalid command record: %s\n", fault.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto emu = pf::CreateEmulator(SELVANE_FUZZ_EMULATION);
    int reports = 0;
    emu->OnMediaCopy = [&reports](int) { ++reports; };
    Check(*emu, data, size);
    // Once more from the power-on state with the GUI mode on, which changes the attribute handling.
    emu->Reset();
    emu->Switches.ZebrinGUIMode = true;
    Check(*emu, data, size);
    return 0;
}

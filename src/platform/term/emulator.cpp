/*
 * Builds the emulator for a kind, and gives emulators without block methods of their own, such as
 * the 3151, byte-by-byte defaults.
 */
#include "platform/term/emulator.h"

#include "platform/term/ansi_emulator.h"
#include "platform/term/ibm3151_emulator.h"

namespace pf {

TEmulator::~TEmulator() = default;

std::size_t TEmulator::ProcessChars(const unsigned char* data, std::size_t length, TEmulatorCommand& cmd)
{
    // An empty block leaves cmd as it was.
    if (length == 0) return 0;
    ProcessChar(data[0], cmd);
    return 1;
}

std::size_t TEmulator::TakePrintableRun(const unsigned char*, std::size_t, TEmulatorCommand&)
{
    return 0;
}

std::unique_ptr<TEmulator> CreateEmulator(TEmuType type)
{
    switch (type) {
    case et3151: return CreateIbm3151Emulator();
    case etVT100:
    case etSCO: return CreateAnsiFamilyEmulator(type);
    // etNone, etVT52 and etANSIBBS land here, so Type() can differ from the kind requested.
    default: return CreateAnsiFamilyEmulator(etANSI);
    }
}

}  // namespace pf

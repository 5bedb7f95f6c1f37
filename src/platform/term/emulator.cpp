#include "platform/term/emulator.h"

#include "platform/term/ansi_emulator.h"
#include "platform/term/ibm3151_emulator.h"

namespace pf {

TEmulator::~TEmulator() = default;

std::unique_ptr<TEmulator> CreateEmulator(TEmuType type)
{
    switch (type) {
    case et3151: return CreateIbm3151Emulator();
    case etVT100:
    case etSCO: return CreateAnsiFamilyEmulator(type);
    default: return CreateAnsiFamilyEmulator(etANSI);
    }
}

}  // namespace pf

#pragma once
// The published initial tables of the Blowfish cipher.
#include <cstdint>

namespace pf {

extern const uint32_t BlowfishInitialP[18];
extern const uint32_t BlowfishInitialS[4][256];

}  // namespace pf

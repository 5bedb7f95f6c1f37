// The fonts the program can draw with: the installed families, font files registered for this run, and
// families that stand in for ones that are missing.
#pragma once

#include <string>
#include <vector>

namespace pf {

// The family names of the installed fonts, as the font database lists them.
std::vector<std::string> InstalledFontFamilies();
// Registers a font file (a program-style name) for the rest of the run; FreeType reads the Windows .fon
// and .fnt formats too. The number of families it added; 0 when the file is missing or no font could be
// taken from it.
int AddFontFile(const std::string& name);
// From now on, asking for `family` while no such font is installed gives `standIn`.
void SetFontStandIn(const std::string& family, const std::string& standIn);

}  // namespace pf

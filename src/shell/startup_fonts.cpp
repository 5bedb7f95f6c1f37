#include "shell/startup.h"

#include "platform/app/fonts.h"
#include "platform/fs/app_folder.h"

namespace {

const char* const TerminalFont80 = "QL80";
const char* const TerminalFont132 = "QL132";
// Stands in for a terminal font that is neither installed nor in the font file: a monospace font with
// the box-drawing characters.
const char* const TerminalFontStandIn = "DejaVu Sans Mono";

bool FontInstalled(const std::string& family)
{
    for (const std::string& name : pf::InstalledFontFamilies())
        if (name == family) return true;
    return false;
}

}  // namespace

void CheckTerminalFonts()
{
    Startup.TerminalFont80Present = false;
    Startup.TerminalFont132Present = false;
    for (const std::string& name : pf::InstalledFontFamilies()) {
        if (name == TerminalFont80) Startup.TerminalFont80Present = true;
        if (name == TerminalFont132) Startup.TerminalFont132Present = true;
        if (Startup.TerminalFont80Present && Startup.TerminalFont132Present) break;
    }
}

void RegisterTerminalFonts()
{
    CheckTerminalFonts();
    if (Startup.TerminalFont80Present && Startup.TerminalFont132Present) return;
    // Registered for this run only. Every window of the program learns of the new fonts from the font
    // database; there is nobody else to tell.
    Startup.TerminalFontCount = pf::AddFontFile(pf::AppDir() + "\\QL.fon");
    Startup.TerminalFontsAdded = Startup.TerminalFontCount > 0;
    for (const char* family : {TerminalFont80, TerminalFont132})
        if (!FontInstalled(family)) pf::SetFontStandIn(family, TerminalFontStandIn);
}

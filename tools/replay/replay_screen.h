// replay's screen output: the stream through emulator, terminal buffer and the current-screen refresh,
// then the model as a user would see it.
#pragma once

#include "platform/term/emulator.h"
#include "replay.h"

#include <iosfwd>
#include <string>

namespace replay {

struct TScreenOptions
{
    pf::TEmuType Emulation = pf::etANSI;
    int Rows = 25;
    int Cols = 80;
    std::string IniPath;  // empty: no family switches
};

// Reads the family switches of the ini file into the program's switch records: the host-family set-up
// of the main window, then the few switches the emulator set-up would read, and the terminal options the
// main window gives its terminal. False with a message when the file cannot be read.
bool LoadFamilySwitches(const std::string& iniPath, std::string& error);

// Feeds the input through a fresh terminal and prints the refreshed current-screen model (format in the
// usage text). False with a message when the size cannot be had or the input cannot be read.
bool PrintScreen(TInput& input, const TScreenOptions& options, std::ostream& out, std::string& error);

// The attribute-plane notations of the screen output.
std::string ColourRuns(const unsigned char* cells, int count, unsigned char background);
std::string XAttrRuns(const unsigned char* cells, int count);

}  // namespace replay

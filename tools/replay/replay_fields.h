// replay's --fields output: the recognisers run over the replayed screen and list what they found.
#pragma once

#include <iosfwd>
#include <string>

namespace replay {

// Reads the recognisers' settings from the configuration file already loaded by LoadFamilySwitches.
void LoadFinderSettings();

// Runs the input-field, drawn-box and drawn-line finders over the current-screen model and prints one
// line per result (format in the usage text).
void PrintFields(std::ostream& out);

}  // namespace replay

// The application folder: where the executable lives and where the program's own files (runfiles,
// ini files, fonts) are found. The program builds its file names on it, Windows-style:
//     AppDir() + "\\runfiles\\vkeys.txt"
// and hands them to the fs helpers, which map them to real POSIX paths (see files.h).
#pragma once

#include <string>

namespace pf {

// The folder without a trailing separator, in POSIX form ("/opt/selvane"). Empty until SetAppDir.
const std::string& AppDir();

// Set by main() from the executable's path at start-up; tests point it at a temporary folder.
// Backslashes become slashes and a trailing separator is dropped (the root stays "/").
void SetAppDir(const std::string& dir);

}  // namespace pf

#pragma once
// Opening a document with the desktop's associated program.
#include <string>

namespace pf {

// Opens a file (a POSIX path) or URL with the program the desktop associates with it. Returns a value above
// 32 on success; on failure one of the classic codes: 2 file not found, 3 path not found, 5 access denied,
// 31 no program associated with it.
int ShellOpen(const std::string& target);

constexpr int ShellOpenOk = 42;
constexpr int ShellFileNotFound = 2;
constexpr int ShellPathNotFound = 3;
constexpr int ShellAccessDenied = 5;
constexpr int ShellNoAssociation = 31;

}  // namespace pf

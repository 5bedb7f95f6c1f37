#pragma once
// Opening a document with the desktop's associated program, and running a program or opening a document
// as the classic shell call without a verb does.
#include <string>
#include <vector>

namespace pf {

// Opens a file (a POSIX path) or URL with the program the desktop associates with it. Returns a value above
// 32 on success; on failure one of the classic codes: 2 file not found, 3 path not found, 5 access denied,
// 31 no program associated with it.
int ShellOpen(const std::string& target);

// Runs the file with the arguments when it is a program (an executable regular file, or a bare name found
// on PATH), otherwise opens it (a document or a URL) with ShellOpen, which has no use for the arguments.
// The arguments go to the program as a list: no shell sees them. Returns ShellOpen's codes; a program
// that exists but cannot be started gives 5. A program starts in workingFolder when one is given.
int ShellExecuteFile(const std::string& file, const std::vector<std::string>& arguments,
                     const std::string& workingFolder = {});

constexpr int ShellOpenOk = 42;
constexpr int ShellFileNotFound = 2;
constexpr int ShellPathNotFound = 3;
constexpr int ShellAccessDenied = 5;
constexpr int ShellNoAssociation = 31;

}  // namespace pf

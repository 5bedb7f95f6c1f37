// Starting other programs.
//
// A program gets its arguments as a list, each handed over as it stands: no shell sees them, so no
// blank, quote or semicolon in one can split it, add another or run anything else.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pf {

// Starts the program (a POSIX path, or a name looked up on PATH) with the arguments (UTF-8). Its output
// goes where this program's goes; it reads nothing. It runs on after this program ends. onEnd, when
// given, hears its exit code on the main thread once it has ended (-1 when it crashed). False when it
// could not be started (missing, not executable); onEnd is not called then.
// workingFolder, when given, is the folder it starts in (else this program's current folder).
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  std::function<void(int exitCode)> onEnd = {}, const std::string& workingFolder = {});

// Waits until every program started here has ended, at most ms in all, and delivers their ends; true
// when none runs any more. Tests use it to know that a started program has done its work.
bool WaitForStartedPrograms(int ms);

// A parameter text as a user writes it after a program name, split into the argument list: blanks
// separate arguments, double quotes group blanks into one ("a \"b c\"" gives a and b c). Nothing else is
// interpreted: no variables, no redirections, no command separators.
std::vector<std::string> SplitArguments(const std::string& text);

}  // namespace pf

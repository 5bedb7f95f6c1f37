// Boxes answered with nobody at the screen, for runs of the whole program under test or measurement.
//
// When the environment variable SELVANE_DIALOG_LOG names a file, every box the program shows is appended
// to that file instead (its caption, a tab, its text as UTF-8, a line feed; the lines of a text stay
// separated by carriage returns) and answered as pressing Enter would answer it: a message box with its
// default button, an input query with OK and the value unchanged. The program's own modal forms are logged as
// their caption, a tab and "<form>", and answered with Enter (their default button).
#pragma once

namespace pf {

// Installs that responder when the variable is set; true when it did.
bool InstallHeadlessDialogsFromEnvironment();

}  // namespace pf

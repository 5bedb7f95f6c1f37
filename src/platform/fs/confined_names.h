// Keeping names that come from outside the program inside the folders they may reach.
#pragma once

#include <string>

namespace pf {

// True when the program-style name is the folder itself or lies below it: the name has no ".." component
// and, with both made absolute and every symbolic link followed as far as the names exist, the name's
// path starts with the folder's. A link inside the folder that points out of it therefore leaves it, also
// one whose target does not exist yet (writing the name would create the target). Names are bytes, UTF-8
// or not; a name holding a NUL byte is refused (the system would read a shorter one), and so is a loop
// of links.
bool IsInsideFolder(const std::string& name, const std::string& folder);

}  // namespace pf

// Kept apart: <term.h> defines macros named after every capability (lines, columns...).
#include "telnet_server.h"

#include <curses.h>
#include <term.h>

namespace demohost {

int TerminalRows(const std::string& term)
{
    // The entry's own value, not the size of whatever terminal the demo host was started from.
    use_env(FALSE);
    int err = 0;
    if (setupterm(term.c_str(), -1, &err) != OK) return 25;
    const int rows = tigetnum(const_cast<char*>("lines"));
    TERMINAL* loaded = cur_term;
    del_curterm(loaded);
    return rows > 0 && rows <= 200 ? rows : 25;
}

}  // namespace demohost

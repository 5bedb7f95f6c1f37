#pragma once
// Program-wide values fixed by the program's start-up: who and where this client is, and which
// configuration file it runs with. Start-up writes them once; every layer reads them.
#include <string>

struct TStartup
{
    std::string LocalIPAddress;
    std::string LocalComputerName;
    std::string RegisteredName;
    std::string ConfigFileName = "Default.ini";  // relative to the application folder
    bool ConfigMissing = false;
    bool HasWindowTitle = false;
    std::string WindowTitle;  // from a "title=" argument, blanks trimmed
    std::string SessionId;
};
extern TStartup Startup;

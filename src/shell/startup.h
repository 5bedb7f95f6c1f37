#pragma once
// Program-wide values fixed by the program's start-up.
#include <string>

class TGUIform;
class TBrowseForm;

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

// The one instance of each start-up form; null until the form is created.
struct TStartupForms
{
    TGUIform* GUIform = nullptr;
    TBrowseForm* BrowseForm = nullptr;
};
extern TStartupForms Forms;

void ResetStartupForTests();

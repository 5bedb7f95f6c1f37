#include "shell/startup.h"

TStartup Startup;
TStartupForms Forms;

void ResetStartupForTests()
{
    Startup = TStartup{};
    Forms = TStartupForms{};
}

#include "shell/startup.h"

TStartupForms Forms;

void ResetStartupForTests()
{
    Startup = TStartup{};
    Forms = TStartupForms{};
}

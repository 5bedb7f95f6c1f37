#include "hostcmd/host_messages.h"
#include "hostcmd/menu_init_screen.h"

THostMessages HostMessages;
TMenuInitScreen MenuInitScreen;

void ResetHostMessagesForTests()
{
    HostMessages = THostMessages{};
    ResetMenuInitScreenForTests();
}

void ResetMenuInitScreenForTests()
{
    MenuInitScreen = TMenuInitScreen{};
}

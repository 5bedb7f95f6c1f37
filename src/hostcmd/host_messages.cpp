#include "hostcmd/host_messages.h"

THostMessages HostMessages;

void ResetHostMessagesForTests()
{
    HostMessages = THostMessages{};
}

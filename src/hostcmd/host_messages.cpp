#include "hostcmd/host_messages.h"

#include "services/not_yet_built.h"

THostMessages HostMessages;

bool mqLastMsgWasFieldEnter()
{
    NotYetBuilt("mqLastMsgWasFieldEnter");
    return false;
}

void mqSendFromRawAcknowledgeMsg()
{
    NotYetBuilt("mqSendFromRawAcknowledgeMsg");
}

void ResetHostMessagesForTests()
{
    HostMessages = THostMessages{};
}

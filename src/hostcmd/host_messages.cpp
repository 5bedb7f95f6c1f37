/*
 * Holds the global host message state and the menu screen, and sets both back to their initial
 * values for tests; resetting the first resets the second too.
 */
#include "hostcmd/host_messages.h"
#include "hostcmd/menu_init_screen.h"

#include "services/not_yet_built.h"

THostMessages HostMessages;
TMenuInitScreen MenuInitScreen;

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
    ResetMenuInitScreenForTests();
}

void ResetMenuInitScreenForTests()
{
    MenuInitScreen = TMenuInitScreen{};
}

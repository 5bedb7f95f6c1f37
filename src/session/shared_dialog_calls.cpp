// What the shared dialogs ask of the session.
#include "services/not_yet_built.h"
#include "services/subsystem_calls.h"
#include "session/ports.h"
#include "session/ssh_relay.h"
#include "session/trigger_settings.h"

bool SSHConnectionInUse()
{
    return SessionPorts.UseSSHConnection;
}

// Before the relay exists the port comes from the settings: 5923 with instance number 2 gives
// 5925. Afterwards it is the port last passed to OpenListener.
int SSHRelayLocalPort()
{
    return SSHform() ? SSHform()->LocalPort() : SSHRelayPortSetting();
}

void StopAutoReconnect()
{
    TrigSettings.AutoReconnect = false;
}

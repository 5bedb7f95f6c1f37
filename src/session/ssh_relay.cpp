#include "session/ssh_relay.h"

#include "services/not_yet_built.h"

std::string SSHRelayHostName()
{
    NotYetBuilt("TSSHform.wodSSHCom1.Hostname");
    return {};
}

std::string SSHRelayUserID()
{
    NotYetBuilt("TSSHform.wodSSHCom1.Login");
    return {};
}

void PerformSSHconnection()
{
    NotYetBuilt("TSSHform.PerformSSHconnection");
}

void fetchSSHdata()
{
    NotYetBuilt("TSSHform.fetchSSHdata");
}

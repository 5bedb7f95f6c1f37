#pragma once
// The SSH relay on this computer (TSSHform), through which an "ssh" session reaches its host (not built
// yet; session/ssh_relay.cpp). Its listener's local port is SSHRelayLocalPort (services/subsystem_calls.h).
#include <string>

// The host name the SSH session connects to, read back for the session log.
std::string SSHRelayHostName();
// The user id the log-on gave the SSH session.
std::string SSHRelayUserID();
// TSSHform.PerformSSHconnection: the SSH session is configured and connected (idle step I-1).
void PerformSSHconnection();
// TSSHform.fetchSSHdata: pending host bytes move into the listener's socket (idle step I-1).
void fetchSSHdata();

#pragma once
// Facts about the machine the program runs on.
#include <string>
#include <vector>

std::string GetEnvVar(const std::string& name);
// The computer name, at most 15 characters (longer host names are cut), empty when unknown.
std::string GetLocalComputerName();
// There is no Windows folder here: the system configuration folder stands in for it.
std::string GetWindowsFolder();
// The user's login name, at most 100 characters.
std::string GetNetworkUserName();
// What the local address is chosen from: one network interface as the system reports it.
struct TInterfaceRecord
{
    bool Up = false;
    bool Running = false;
    bool Loopback = false;
    std::vector<std::string> IPv4Addresses;  // dotted, in the system's order
};
// The first IPv4 address, not a loopback one, of an interface that is up and running, in the order
// given; "127.0.0.1" when there is none.
std::string ChooseLocalIPAddress(const std::vector<TInterfaceRecord>& interfaces);
// The machine's address as other machines see it (ChooseLocalIPAddress over the interfaces). Resolving the
// host name will not do: on many systems it maps to a loopback address, the same on every machine, and
// clients sharing an application folder would then write the same log files.
std::string GetLocalIPAddress();
// Milliseconds elapsed since the first call.
double ElapsedSinceFirstCall();

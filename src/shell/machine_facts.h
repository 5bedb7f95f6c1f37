#pragma once
// Facts about the machine the program runs on.
#include <string>

std::string GetEnvVar(const std::string& name);
// The computer name, at most 15 characters (longer host names are cut), empty when unknown.
std::string GetLocalComputerName();
// There is no Windows folder here: the system configuration folder stands in for it.
std::string GetWindowsFolder();
// The user's login name, at most 100 characters.
std::string GetNetworkUserName();
// Dotted IPv4 address of the local host's name, empty when the name does not resolve.
std::string GetLocalIPAddress();
// Milliseconds elapsed since the first call.
double ElapsedSinceFirstCall();

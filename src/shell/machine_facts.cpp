/*
 * Answers questions about the machine and its user from POSIX calls, Qt's host lookup and a steady
 * clock. The functions stand alone, except that GetNetworkUserName falls back to GetEnvVar. A text
 * that cannot be found comes back empty.
 */
#include "shell/machine_facts.h"

#include <QHostAddress>
#include <QHostInfo>

#include <chrono>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string GetEnvVar(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (!value) return std::string();
    std::string v(value);
    if (v.size() > 1023) v.resize(1023);
    return v;
}

std::string GetLocalComputerName()
{
    // The last byte is never offered to gethostname, so even a cut name ends in a zero.
    char buffer[256] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0) return std::string();
    std::string name(buffer);
    if (name.size() > 15) name.resize(15);
    return name;
}

std::string GetWindowsFolder()
{
    return "/etc";
}

std::string GetNetworkUserName()
{
    std::string name;
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        name = pw->pw_name;
    else
        name = GetEnvVar("USER");
    if (name.size() > 100) name.resize(100);
    return name;
}

std::string GetLocalIPAddress()
{
    // This lookup blocks until the resolver answers.
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString().toStdString();
    return std::string();
}

double ElapsedSinceFirstCall()
{
    // A steady clock: the time of day would jump at midnight and with clock changes.
    using Clock = std::chrono::steady_clock;
    // Set during the first call, which therefore returns nearly 0.
    static const Clock::time_point first = Clock::now();
    return std::chrono::duration<double, std::milli>(Clock::now() - first).count();
}

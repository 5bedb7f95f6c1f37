/*
 * Answers questions about the machine and its user from the environment, the account database and
 * the network interfaces. Failures come back as an empty string or a fixed fallback, not as an
 * error. The local address is found in two steps: GetLocalIPAddress copies what Qt reports into
 * plain records, and ChooseLocalIPAddress picks from them without touching the system.
 */
#include "services/machine_facts.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <chrono>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string GetEnvVar(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (!value) return std::string();
    std::string v(value);
    // Longer values are cut without notice; an unset variable and an empty one look the same to
    // the caller.
    if (v.size() > 1023) v.resize(1023);
    return v;
}

std::string GetLocalComputerName()
{
    char buffer[256] = {};
    // The last byte of the zeroed buffer is held back, so a host name that was cut still ends in a
    // null.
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
    // The account of the effective user id comes first; USER, which anyone can set, is used only
    // when there is no entry.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        name = pw->pw_name;
    else
        name = GetEnvVar("USER");
    if (name.size() > 100) name.resize(100);
    return name;
}

std::string ChooseLocalIPAddress(const std::vector<TInterfaceRecord>& interfaces)
{
    for (const TInterfaceRecord& i : interfaces) {
        if (!i.Up || !i.Running || i.Loopback) continue;
        for (const std::string& address : i.IPv4Addresses)
            if (!QHostAddress(QString::fromStdString(address)).isLoopback()) return address;
    }
    return "127.0.0.1";
}

std::string GetLocalIPAddress()
{
    std::vector<TInterfaceRecord> records;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        TInterfaceRecord r;
        r.Up = i.flags().testFlag(QNetworkInterface::IsUp);
        r.Running = i.flags().testFlag(QNetworkInterface::IsRunning);
        r.Loopback = i.flags().testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry& entry : i.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                r.IPv4Addresses.push_back(entry.ip().toString().toStdString());
        records.push_back(std::move(r));
    }
    return ChooseLocalIPAddress(records);
}

double ElapsedSinceFirstCall()
{
    // A steady clock: the time of day would jump at midnight and with clock changes.
    using Clock = std::chrono::steady_clock;
    // Set once, on the first call, which therefore returns a value close to zero.
    static const Clock::time_point first = Clock::now();
    return std::chrono::duration<double, std::milli>(Clock::now() - first).count();
}

/*
 * Checks how one IPv4 address is picked to represent the machine. Hand-made interface lists fix
 * the rules of the choice; one call on the real machine can check only the form of the answer.
 */
#include "services/machine_facts.h"

#include <gtest/gtest.h>

#include <QHostAddress>

namespace {

TEST(LocalIPAddress, TheFirstOutwardAddressOfAnInterfaceThatIsUpAndRunning)
{
    using R = TInterfaceRecord;
    // The three flags read up, running, loopback; the IPv4 addresses follow.
    const R loopback{true, true, true, {"127.0.0.1"}};
    const R down{false, false, false, {"10.0.0.9"}};
    const R upNotRunning{true, false, false, {"10.0.0.8"}};
    const R lan{true, true, false, {"192.168.1.20", "192.168.1.21"}};
    const R wifi{true, true, false, {"10.1.2.3"}};
    const R noIPv4{true, true, false, {}};
    // The loopback flag is off here, so the address itself has to be tested for the 127 range.
    const R loopbackAddressOnly{true, true, false, {"127.0.1.1"}};
    struct Case
    {
        const char* What;
        std::vector<R> Interfaces;
        const char* Address;
    };
    const Case cases[] = {
        {"loopback first in the list", {loopback, lan}, "192.168.1.20"},
        {"interfaces that are down or not running are passed over", {down, upNotRunning, wifi}, "10.1.2.3"},
        {"in the system's order", {wifi, lan}, "10.1.2.3"},
        {"an interface without IPv4 is passed over", {noIPv4, lan}, "192.168.1.20"},
        {"a loopback address on another interface does not count", {loopbackAddressOnly, wifi}, "10.1.2.3"},
        {"only loopback", {loopback}, "127.0.0.1"},
        {"only interfaces that are down", {down, upNotRunning}, "127.0.0.1"},
        {"no interfaces", {}, "127.0.0.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLocalIPAddress(c.Interfaces), c.Address) << c.What;
}

TEST(LocalIPAddress, TheMachinesAddressIsADottedIPv4Address)
{
    const std::string address = GetLocalIPAddress();
    QHostAddress parsed;
    // Stops the test on failure, since an address that did not parse has no useful protocol.
    ASSERT_TRUE(parsed.setAddress(QString::fromStdString(address))) << address;
    EXPECT_EQ(parsed.protocol(), QAbstractSocket::IPv4Protocol) << address;
    // A name-resolved 127.0.1.1 is what the machine must not report; 127.0.0.1 is the fallback.
    EXPECT_NE(address, "127.0.1.1");
}

}  // namespace

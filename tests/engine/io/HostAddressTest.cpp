/*
 * Checks how firstIpv4Address chooses from a look-up's answers, and that the real system look-up
 * can resolve a name. FixedLookup stands in for the system and returns whatever each case sets, so
 * those results do not depend on the machine's network.
 */
#include <gtest/gtest.h>

#include "io/HostAddress.h"

namespace {

using namespace shadeon;
using Family = HostAddress::Family;

// A look-up with fixed answers; nothing stands for a failure.
struct FixedLookup : HostAddressLookup {
    std::optional<std::string> name;
    std::optional<std::vector<HostAddress>> addresses;
    std::optional<std::string> hostName() const override { return name; }
    std::optional<std::vector<HostAddress>> resolve(const std::string&) const override { return addresses; }
};

TEST(HostAddressTest, TheFirstIpv4AddressOrNothing) {
    struct Case {
        const char* what;
        std::optional<std::string> name;
        std::optional<std::vector<HostAddress>> addresses;
        const char* expected;
    };
    // The IPv6 entry comes first, so a right answer shows that it is skipped; the two IPv4 entries
    // after it show that list order decides between them.
    const std::vector<HostAddress> mixed = {{Family::IPv6, "fe80::1"}, {Family::IPv4, "192.168.1.20"},
                                            {Family::IPv4, "10.0.0.2"}};
    // The last two rows still supply addresses, so there the name alone decides the result.
    const Case table[] = {
        {"first IPv4 after an IPv6", "phone", mixed, "192.168.1.20"},
        {"only IPv6", "phone", std::vector<HostAddress>{{Family::IPv6, "::1"}}, ""},
        {"no addresses", "phone", std::vector<HostAddress>{}, ""},
        {"resolution fails", "phone", std::nullopt, ""},
        {"host name fails", std::nullopt, mixed, ""},
        {"empty host name", "", mixed, ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        FixedLookup l;
        l.name = c.name;
        l.addresses = c.addresses;
        EXPECT_EQ(firstIpv4Address(l), c.expected);
    }
}

TEST(HostAddressTest, TheSystemResolvesTheLoopbackName) {
    const auto addresses = HostAddressLookup::system().resolve("localhost");
    ASSERT_TRUE(addresses);
    bool loopback = false;
    // Machines may map localhost to IPv4, IPv6 or both, so one match anywhere in the list is
    // enough.
    for (const HostAddress& a : *addresses) loopback |= a.text == "127.0.0.1" || a.text == "::1";
    EXPECT_TRUE(loopback);
}

}  // namespace

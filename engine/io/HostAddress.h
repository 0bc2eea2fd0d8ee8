#pragma once
#include <optional>
#include <string>
#include <vector>

namespace shadeon {

// One address of a host, in text form ("192.168.1.20", "fe80::1").
struct HostAddress {
    enum class Family { IPv4, IPv6 };
    Family family = Family::IPv4;
    std::string text;
};

// The device's host name and its resolution to addresses. The system's look-up is the default;
// a world may offer another as its HostAddressLookup service (tests, a device without network).
class HostAddressLookup {
public:
    virtual ~HostAddressLookup() = default;
    // Nothing when the name cannot be read.
    virtual std::optional<std::string> hostName() const;
    // The name's addresses in the system's order; nothing when the look-up fails.
    virtual std::optional<std::vector<HostAddress>> resolve(const std::string& name) const;

    // The system's look-up.
    static const HostAddressLookup& system();
};

// The text of the first IPv4 address of the device's host name; "" when the name has none or
// any step of the look-up fails.
std::string firstIpv4Address(const HostAddressLookup& lookup);

}  // namespace shadeon
